#pragma once
// A playback's sound-driven matrix: every audio spectrum is folded into one
// running level per column, and the chosen mode paints the matrix's pixels
// straight into the output levels.
#include <QString>
#include <array>
#include <functional>
#include <vector>

namespace matrix {

// The audio modes, as the sound page's list numbers them.
enum SoundMode {
    MultiColorEq = 9,
    NormalEq = 10,
    UpsideDownEq = 11,
    RandomFrequency = 12,
    ColorFrequency = 13,
    ColorFlash = 14,
    RandomColorFlash = 15,
    LevelMeter = 16
};

// The divisor the levels decay by, from the audio trigger's Sensitivity
// slider (1..1000, 200 at start).
int sensitivityDivisor(int sliderMax, int sliderValue);

class SoundToMatrix {
  public:
    void setMyPlayback(int n) { playback_ = n; }
    int myPlayback() const { return playback_; }
    void setMode(int mode) { mode_ = mode; }
    int getMode() const { return mode_; }
    // Sizes the matrix from its pixels; a matrix that has some starts from
    // zero levels.
    void setMatrixName(const QString& name);
    QString matrixName() const { return name_; }
    // Ignored in the two random-colour modes.
    void setFrontColor(int colour);
    int frontColor() const { return front_; }
    void setBackColor(int colour) { back_ = colour; }
    int backColor() const { return back_; }
    // Switching off puts every channel no playback owns to 0 (pan and tilt
    // keep their positions) and its display colour to "0".
    void setActive(bool on);
    bool isActive() const { return active_; }

    void receiveAudioData(const std::vector<float>& spectrum, int divisor);

    int matrixWidth() const { return width_; }
    int matrixHeight() const { return height_; }
    // Column x (from 1) at index x - 1.
    std::vector<long> columnLevels;
    // Uniform in [0, 1); replaceable so that tests can fix the draws.
    std::function<double()> random;

  private:
    void draw();
    void randomColourChange();
    double uniform();
    int playback_ = 0;
    int mode_ = 0;
    bool active_ = false;
    QString name_;
    int width_ = 0;
    int height_ = 0;
    int front_ = 0;
    int back_ = 0;
    int colorChangeCount_ = 0;
};

} // namespace matrix
