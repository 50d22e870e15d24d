#pragma once
// Services of the LED matrix effects: the matrix addressing window and the
// matrix window.
#include "core/Services.h"

#include <QString>
#include <vector>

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
    // Starts (active) or stops the sound-to-matrix effect of a playback;
    // stopping puts the channels no playback owns to 0 and their display
    // colour to "0".
    virtual void soundToMatrix(int playback, const QString& matrix, int mode, int front, int back,
                               bool active) {
        (void)playback, (void)matrix, (void)mode, (void)front, (void)back, (void)active;
        absent(serviceName);
    }
    virtual void soundToMatrixAudio(int playback, const std::vector<float>& spectrum) {
        (void)playback, (void)spectrum;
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
