/*
 * Ties the layer records, the mixer, the windows and the players together behind one shared
 * object. A request for media checks the file, sets the output size if there is none yet, lets
 * layers_ choose and load a layer, and shows the output window if that worked. Changes come back
 * from the mixer through outputChanged(), which gathers them into one repaint. Windows and players
 * are made on demand and dropped by reset(), so their pointers may be null at any time between
 * calls.
 */
#include "showcontrol/media/MediaService.h"

#include "core/libParsePath.h"
#include "core/miscGlobalFunctions.h"
#include "palettes/PaletteFolders.h"
#include "platform/ImageFile.h"
#include "platform/ProgramFolder.h"
#include "platform/VideoSource.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace showcontrol {

namespace {
QString setting(const char* section, const char* key, const char* def) {
    return miscGlobalFunctions::readIniValue(miscGlobalFunctions::settingsFile(), QLatin1String(section),
                                             QLatin1String(key), QLatin1String(def));
}
} // namespace

// layers_ keeps a reference to mixer_, so mixer_ must stay declared before it: it is then built
// first and destroyed last.
MediaService::MediaService()
    : mixer_([] { return platform::makeVideoSource(); }),
      factory_([](QWidget* parent) { return platform::makeMediaControl(parent); }) {
    mixer_.onChanged = [this] { outputChanged(); };
    layers_.stopPlayer = [this](int n) {
        // The check keeps a stop request from creating a player just to stop it.
        if (hasPlayer(n)) player(n).stopAndHide();
    };
}

MediaService::~MediaService() {
    // The members are destroyed after this body, so a change reported during that time must no
    // longer reach outputChanged().
    mixer_.onChanged = nullptr;
}

void MediaService::outputChanged() {
    // Frames of several layers arrive together: one repaint takes them all.
    if (repaintQueued_) return;
    repaintQueued_ = true;
    QTimer::singleShot(0, [this] {
        // Cleared before drawing, so a change reported while drawing queues another repaint.
        repaintQueued_ = false;
        if (output_) output_->update();
        // A hidden preview is skipped; showPreviewWindow() draws it again when it is shown.
        if (preview_ && preview_->isVisible()) preview_->showOutput(mixer_);
    });
}

MediaService& MediaService::service() {
    static MediaService s;
    return s;
}

frmMediaPlayer& MediaService::outputWindow() {
    if (!output_) {
        output_ = std::make_unique<frmMediaPlayer>(layers_, mixer_);
        // Players that already exist follow each move of the output window; no player is made for
        // it.
        output_->onPlaceChanged = [this](const QRect& place) {
            for (auto& p : players_)
                if (p) p->setGeometry(place);
        };
    }
    return *output_;
}

MediaPlayerWindow& MediaService::player(int n) {
    // Any number other than 2 means player 1, as in hasPlayer().
    auto& p = players_[n == 2 ? 1 : 0];
    if (!p) {
        p = std::make_unique<MediaPlayerWindow>(n == 2 ? 2 : 1, factory_);
        p->outputWindow = [this]() -> QWidget* { return &outputWindow(); };
        // The audio player starts where the output window is; the movie
        // player follows it from its next move.
        if (n != 2) p->setGeometry(outputWindow().geometry());
    }
    return *p;
}

bool MediaService::playableFile(const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile()) return false;
    // Canonical paths have links and dot segments resolved, so a link in the program folder that
    // leads out of it is refused. An empty root, from a folder that does not exist, refuses every
    // file.
    const QString root = QFileInfo(platform::programFolder()).canonicalFilePath();
    const QString real = info.canonicalFilePath();
    // The added slash makes the match end at a folder name: root /show accepts /show/a.avi but not
    // /shows/a.avi.
    return !root.isEmpty() && real.startsWith(root + QLatin1Char('/'));
}

void MediaService::loadMediaPlayer() {
    outputWindow();
}

void MediaService::setMediaFile(const QString& media, const QString& sequence, int dimmer,
                                const QString& notes) {
    if (!playableFile(media)) return;
    // The layer starts at the playback's level; its fades move it from there.
    const int alpha = std::clamp(int(std::lround(dimmer * 2.55)), 0, 255);
    // Width 0 means that no resolution has been chosen, as after reset(); moveLayer() needs one
    // for its mapping.
    if (layers_.outputWidth == 0) switchToHD();
    if (layers_.setFileName(media, sequence, dimmer, notes, alpha)) outputWindow().show();
}

void MediaService::setPresetMedia(const QString& media, const QString& sequence, int alpha) {
    if (!playableFile(media)) return;
    if (layers_.outputWidth == 0) switchToHD();
    if (layers_.setTopLayerFile(media, sequence, std::clamp(alpha, 0, 255))) outputWindow().show();
}

void MediaService::returnPreview(const QString& videoFileName) {
    const QString folder = palettes::showPaletteFolder();
    if (folder.isEmpty() || videoFileName.isEmpty()) return;
    const QString source = folder + QStringLiteral("/Misc3/") + libParsePath::parsePath(videoFileName, 6);
    if (!playableFile(source)) return;
    // Only the last extension is replaced, so intro.v2.mp4 gets the thumbnail intro.v2.bmp.
    const QString bitmap = folder + QStringLiteral("/Misc3/VideoThumbnails/") +
                           QFileInfo(source).completeBaseName() + QStringLiteral(".bmp");
    // The bitmap path is captured by value, so the callback does not depend on this call's locals.
    platform::grabVideoFrame(source, 5000, [this, bitmap](const QImage& frame) {
        bool written = false;
        if (!frame.isNull() && QDir().mkpath(QFileInfo(bitmap).path()))
            written = platform::saveImageAtomically(
                frame.convertToFormat(QImage::Format_RGB32)
                    .scaled(47, 47, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                bitmap, "BMP");
        // A null frame, a folder that cannot be made and a failed save all report written as
        // false. The early returns above report nothing.
        if (onPreviewDone) onPreviewDone(bitmap, written);
    });
}

QImage MediaService::mediaPicture(const QString& name) {
    if (layers_.returnMediaFile(name) == 0) return {};
    // The picture fits in 360 x 240 with its shape kept: 720 x 480 gives 360 x 240, and 1920 x
    // 1080 gives 360 x 202.
    return mixer_.compose(mixer_.outputSize().scaled(360, 240, Qt::KeepAspectRatio));
}

void MediaService::mediaDoneWithFade(const QString& file) {
    // The argument is compared with each layer's sequence, although it is called file here.
    layers_.doneWithFade(file);
}

void MediaService::updateTransperancy(const QString& file, int value) {
    layers_.updateTransperancy(file, value);
}

void MediaService::switchToHD() {
    layers_.switchToHD(setting("VideoOutput", "HD", "0"));
}

void MediaService::showPreviewWindow() {
    if (setting("VideoPreview", "State", "1").trimmed() == QLatin1String("1")) {
        if (!preview_) preview_ = std::make_unique<frmVideoPreview>();
        preview_->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        preview_->show();
        // Draws the current mix at once, since the next change may be a long time coming.
        preview_->showOutput(mixer_);
    } else if (preview_) {
        preview_->close();
        preview_.reset();
    }
}

QRect MediaService::outputPlacement() {
    return outputWindow().geometry();
}

void MediaService::placeOutput(const QRect& place) {
    frmMediaPlayer& w = outputWindow();
    w.setGeometry(place);
    miscGlobalFunctions::saveOrRestoreFormPosition(w, QStringLiteral("Save"));
}

void MediaService::clkVideoOptions_Click() {
    if (!chooseMonitor) return;
    QRect monitor;
    if (!chooseMonitor(&outputWindow(), monitor)) return;
    placeOutputOnMonitor(monitor);
}

void MediaService::placeOutputOnMonitor(const QRect& monitor) {
    frmMediaPlayer& w = outputWindow();
    // A maximized window is restored first, so that the size read below is its normal one.
    if (w.isMaximized()) w.showNormal();
    const QSize size = w.size();
    // Centres the window: on a 1920 wide monitor starting at x 1920, a 720 wide window goes to
    // 1920 + 600 = 2520.
    w.move(monitor.left() + (monitor.width() - size.width()) / 2,
           monitor.top() + (monitor.height() - size.height()) / 2);
    // Changing a window flag hides the window in Qt, so its visibility is read before and restored
    // afterwards.
    const bool shown = w.isVisible();
    if (fullScreen_) {
        // The whole monitor, no caption.
        w.setWindowFlag(Qt::FramelessWindowHint, true);
        w.setGeometry(monitor);
    } else {
        w.setWindowFlag(Qt::FramelessWindowHint, false);
    }
    if (shown) w.show();
    miscGlobalFunctions::saveOrRestoreFormPosition(w, QStringLiteral("Save"));
}

void MediaService::setControlFactory(MediaPlayerWindow::ControlFactory factory) {
    // Existing players were built with the old factory; dropping them makes the next use build new
    // ones with the new factory.
    reset();
    factory_ = std::move(factory);
}

void MediaService::reset() {
    // The windows go before the mixer and the records are emptied, because the output window was
    // built on both. The full screen choice and the control factory are kept.
    for (auto& p : players_)
        p.reset();
    preview_.reset();
    output_.reset();
    mixer_.emptyAll();
    layers_.forget();
}

} // namespace showcontrol
