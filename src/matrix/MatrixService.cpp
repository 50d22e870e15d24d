/*
 * Answers the LED matrix calls of other subsystems by passing them to the layout editor, the
 * matrix window and one SoundToMatrix per playback. A playback's sound has to be switched on
 * through soundToMatrix before its spectra in soundToMatrixAudio have any effect.
 */
#include "matrix/MatrixService.h"

#include "core/Formontop.h"
#include "core/WindowNames.h"
#include "core/services/AppShell.h"
#include "core/services/BeatDetector.h"
#include "matrix/SoundToMatrix.h"
#include "matrix/frmMatrixAddressing.h"
#include "matrix/frmVeskoMatrix.h"

#include <map>

namespace matrix {

namespace {

class Service : public services::LedMatrix {
  public:
    void editMatrix(const QString& matrix) override {
        frmMatrixAddressing& editor = frmMatrixAddressing::instance();
        editor.setMatrixName(matrix);
        editor.show();
        Formontop::setFormOnTop(editor, -1);
    }
    void showFirstMatrix(const QString& layer) override {
        frmVeskoMatrix& matrix = frmVeskoMatrix::instance();
        // The matrix is picked before the window is shown.
        matrix.pickFirstMatrix(layer);
        services::appShell().showWindow(win::matrixWindow);
        Formontop::setFormOnTop(matrix, -1);
    }
    void soundToMatrix(int playback, const QString& matrix, int mode, int front, int back,
                       bool active) override {
        // Creates the entry on first use. Switching off a playback that never ran is harmless,
        // since a new entry is inactive.
        SoundToMatrix& s = sounds_[playback];
        if (!active) {
            s.setActive(false);
            return;
        }
        // The mode goes before the front colour, because setFrontColor decides by the current mode
        // whether to accept it. Naming a matrix that has pixels also resets its levels, so a
        // repeated call starts them from zero.
        s.setMatrixName(matrix);
        s.setMode(mode);
        s.setFrontColor(front);
        s.setBackColor(back);
        s.setMyPlayback(playback);
        s.setActive(true);
    }
    void soundToMatrixAudio(int playback, const std::vector<float>& spectrum) override {
        // Looked up with find, so a spectrum for an unknown playback adds no entry.
        auto it = sounds_.find(playback);
        if (it == sounds_.end()) return;
        // Read on every spectrum, so that moving the slider changes the decay at once.
        const auto [maximum, value] = services::beatDetector().sensitivitySlider();
        it->second.receiveAudioData(spectrum, sensitivityDivisor(maximum, value));
    }
    bool matrixVisible() override {
        // exists() is asked first, so a mere query does not reach for a window that is not there.
        return frmVeskoMatrix::exists() && frmVeskoMatrix::instance().isVisible();
    }
    QString matrixName() override {
        return frmVeskoMatrix::exists() ? frmVeskoMatrix::instance().myMatrixName : QString();
    }
    void drawMatrix(int x, int y, int colour, int step) override {
        frmVeskoMatrix::instance().drawMatrix(x, y, colour, step);
    }

  private:
    // Keyed by playback number; entries stay after switching off.
    std::map<int, SoundToMatrix> sounds_;
};

} // namespace

services::LedMatrix& service() {
    static Service s;
    return s;
}

} // namespace matrix
