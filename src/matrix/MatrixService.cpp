#include "matrix/MatrixService.h"

#include "core/Formontop.h"
#include "matrix/SoundToMatrix.h"
#include "matrix/frmMatrixAddressing.h"
#include "matrix/frmVeskoMatrix.h"

#include <map>

namespace matrix {

namespace {

// The audio trigger window's Sensitivity slider is not built; its start
// value (200 of 1000) sets the decay.
constexpr int defaultDivisor = 15;

class Service : public services::LedMatrix {
  public:
    void editMatrix(const QString& matrix) override {
        frmMatrixAddressing& editor = frmMatrixAddressing::instance();
        editor.setMatrixName(matrix);
        editor.show();
        Formontop::setFormOnTop(editor, -1);
    }
    void soundToMatrix(int playback, const QString& matrix, int mode, int front, int back,
                       bool active) override {
        SoundToMatrix& s = sounds_[playback];
        if (!active) {
            s.setActive(false);
            return;
        }
        s.setMatrixName(matrix);
        s.setMode(mode);
        s.setFrontColor(front);
        s.setBackColor(back);
        s.setMyPlayback(playback);
        s.setActive(true);
    }
    void soundToMatrixAudio(int playback, const std::vector<float>& spectrum) override {
        auto it = sounds_.find(playback);
        if (it != sounds_.end()) it->second.receiveAudioData(spectrum, defaultDivisor);
    }
    bool matrixVisible() override {
        return frmVeskoMatrix::exists() && frmVeskoMatrix::instance().isVisible();
    }
    QString matrixName() override {
        return frmVeskoMatrix::exists() ? frmVeskoMatrix::instance().myMatrixName : QString();
    }
    void drawMatrix(int x, int y, int colour, int step) override {
        frmVeskoMatrix::instance().drawMatrix(x, y, colour, step);
    }

  private:
    std::map<int, SoundToMatrix> sounds_;
};

} // namespace

services::LedMatrix& service() {
    static Service s;
    return s;
}

} // namespace matrix
