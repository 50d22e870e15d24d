#pragma once
// Services of the LED matrix effects: the matrix addressing window and the
// matrix window.
#include "core/Services.h"

#include <QString>

namespace services {

class LedMatrix {
  public:
    static constexpr const char* serviceName = "LED matrix effects";
    virtual ~LedMatrix() = default;

    // Lays out and shows this matrix (frmMatrixAddressing.setMatrixName).
    virtual void editMatrix(const QString& matrix) {
        (void)matrix;
        absent(serviceName);
    }
    // The matrix window is shown.
    virtual bool matrixVisible() {
        absent(serviceName);
        return false;
    }
    // The matrix the matrix window shows.
    virtual QString matrixName() {
        absent(serviceName);
        return {};
    }
    // One pixel of the matrix window's preview (x, y from 0) at step.
    virtual void drawMatrix(int x, int y, int colour, int step) {
        (void)x;
        (void)y;
        (void)colour;
        (void)step;
        absent(serviceName);
    }
};

inline LedMatrix& ledMatrix() {
    return get<LedMatrix>();
}

} // namespace services
