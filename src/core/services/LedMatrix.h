#pragma once
// Services of the LED matrix effects: the matrix addressing window and the
// matrix window.
#include "core/Services.h"

#include <QString>
#include <vector>

namespace services {

class AbsentLedMatrix;

class LedMatrix {
  public:
    using Absent = AbsentLedMatrix;
    static constexpr const char* serviceName = "LED matrix effects";
    virtual ~LedMatrix() = default;

    // Lays out and shows this matrix (frmMatrixAddressing.setMatrixName).
    virtual void editMatrix(const QString& matrix) = 0;
    // Starts (active) or stops the sound-to-matrix effect of a playback;
    // stopping puts the channels no playback owns to 0 and their display
    // colour to "0".
    virtual void soundToMatrix(int playback, const QString& matrix, int mode, int front, int back,
                               bool active) = 0;
    virtual void soundToMatrixAudio(int playback, const std::vector<float>& spectrum) = 0;
    // The matrix window is shown.
    virtual bool matrixVisible() = 0;
    // The matrix the matrix window shows.
    virtual QString matrixName() = 0;
    // The matrix window opens on the first matrix of the stage plot's layer,
    // shown and top-most.
    virtual void showFirstMatrix(const QString& layer) = 0;
    // One pixel of the matrix window's preview (x, y from 0) at step.
    virtual void drawMatrix(int x, int y, int colour, int step) = 0;
};

// The LED matrix effects absent: what the console answers before installAllSeams()
// and in tests that start below the windows.
class AbsentLedMatrix : public LedMatrix {
  public:
    void editMatrix(const QString& matrix) override { (void)matrix; }
    void soundToMatrix(int playback, const QString& matrix, int mode, int front, int back,
                       bool active) override {
        (void)playback, (void)matrix, (void)mode, (void)front, (void)back, (void)active;
    }
    void soundToMatrixAudio(int playback, const std::vector<float>& spectrum) override {
        (void)playback, (void)spectrum;
    }
    bool matrixVisible() override { return false; }
    QString matrixName() override { return {}; }
    void showFirstMatrix(const QString& layer) override { (void)layer; }
    void drawMatrix(int x, int y, int colour, int step) override {
        (void)x;
        (void)y;
        (void)colour;
        (void)step;
    }
};

inline LedMatrix& ledMatrix() {
    return get<LedMatrix>();
}

} // namespace services
