#pragma once
// Services of the LED matrix effects: the matrix addressing window.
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
};

inline LedMatrix& ledMatrix() {
    return get<LedMatrix>();
}

} // namespace services
