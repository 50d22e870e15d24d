#include "showcontrol/media/MediaService.h"

#include "core/miscGlobalFunctions.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>

namespace showcontrol {

namespace {
QString setting(const char* section, const char* key, const char* def) {
    return miscGlobalFunctions::readIniValue(miscGlobalFunctions::settingsFile(), QLatin1String(section),
                                             QLatin1String(key), QLatin1String(def));
}
} // namespace

MediaService::MediaService() : factory_([](QWidget* parent) { return platform::makeMediaControl(parent); }) {
    layers_.stopPlayer = [this](int n) {
        if (hasPlayer(n)) player(n).stopAndHide();
    };
}

MediaService& MediaService::service() {
    static MediaService s;
    return s;
}

frmMediaPlayer& MediaService::outputWindow() {
    if (!output_) {
        output_ = std::make_unique<frmMediaPlayer>(layers_);
        output_->onPlaceChanged = [this](const QRect& place) {
            for (auto& p : players_)
                if (p) p->setGeometry(place);
        };
    }
    return *output_;
}

MediaPlayerWindow& MediaService::player(int n) {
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
    const QString root = QFileInfo(platform::programFolder()).canonicalFilePath();
    const QString real = info.canonicalFilePath();
    return !root.isEmpty() && real.startsWith(root + QLatin1Char('/'));
}

void MediaService::loadMediaPlayer() {
    outputWindow();
}

void MediaService::setMediaFile(const QString& media, const QString& sequence, int dimmer,
                                const QString& notes) {
    layers_.setFileName(media, sequence, dimmer, notes, 0);
}

void MediaService::mediaDoneWithFade(const QString& file) {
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
    } else if (preview_) {
        preview_->close();
        preview_.reset();
    }
}

void MediaService::setLayerPicture(int kind, int value, int layer) {
    switch (kind) {
    case 0:
        layers_.setBrightness(value, layer);
        break;
    case 1:
        layers_.setContrast(value, layer);
        break;
    case 2:
        layers_.setHue(value, layer);
        break;
    default:
        layers_.setSaturation(value, layer);
        break;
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

void MediaService::placeOutputOnMonitor(const QRect& monitor) {
    frmMediaPlayer& w = outputWindow();
    if (w.isMaximized()) w.showNormal();
    const QSize size = w.size();
    w.move(monitor.left() + (monitor.width() - size.width()) / 2,
           monitor.top() + (monitor.height() - size.height()) / 2);
    miscGlobalFunctions::saveOrRestoreFormPosition(w, QStringLiteral("Save"));
}

void MediaService::setControlFactory(MediaPlayerWindow::ControlFactory factory) {
    reset();
    factory_ = std::move(factory);
}

void MediaService::reset() {
    for (auto& p : players_)
        p.reset();
    preview_.reset();
    output_.reset();
    layers_.forget();
}

} // namespace showcontrol
