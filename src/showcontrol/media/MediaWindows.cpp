/*
 * Puts media on screen through three kinds of window. A player window wraps a platform media
 * control, whose state callback decides whether the picture is raised to the front or stays hidden
 * for audio. The output window paints the composed layers at its own size, reports its place
 * through a callback and passes keys on to the button screen. The preview draws the same
 * composition into a label and lets a sizer scale its boxes from the last recorded layout.
 */
#include "showcontrol/media/MediaWindows.h"

#include "core/libParsePath.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/ButtonScreen.h"
#include "platform/InputCodes.h"
#include "showcontrol/media/LayerOutput.h"
#include "showcontrol/media/MediaLayers.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace showcontrol {

namespace {
// A widget's palette cannot be edited in place, so a copy is changed and set back. The auto fill
// is what makes Qt paint the Window colour behind the content.
void paintBlack(QWidget& w) {
    QPalette p = w.palette();
    p.setColor(QPalette::Window, Qt::black);
    w.setPalette(p);
    w.setAutoFillBackground(true);
}
} // namespace

// ---- the players ----

MediaPlayerWindow::MediaPlayerWindow(int index, const ControlFactory& factory, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), index_(index), control_(factory(this)) {
    setWindowTitle(index == 1 ? QStringLiteral("MediapLayer1") : QStringLiteral("Mediaplayer2"));
    paintBlack(*this);
    // Both callbacks capture this, so they must not outlive the window; the destructor unhooks
    // them.
    control_->onState = [this](platform::MediaControl::State s) { playStateChanged(s); };
    control_->onEnd = [this] { ended_ = true; };
}

// control_ is destroyed only after this body has run. A state change or end it reported on the way
// down would otherwise reach a window that is already being torn down.
MediaPlayerWindow::~MediaPlayerWindow() {
    control_->onState = nullptr;
    control_->onEnd = nullptr;
}

bool MediaPlayerWindow::start(const QString& path) {
    control_->pause();
    // Cleared before the new file opens, so ended() speaks of this item and not of the one before.
    // When open fails the window is neither shown nor hidden.
    ended_ = false;
    if (!control_->open(path)) return false;
    control_->play();
    show();
    return true;
}

void MediaPlayerWindow::stopAndHide() {
    control_->stop();
    control_->setViewVisible(false);
    hide();
}

// The last three characters of the source pick the case: "Song.MP3" gives "mp3" and counts as
// audio. interfaceHidden_ drops back to false only when something that is not audio starts
// playing, so pausing an audio item keeps its picture hidden.
void MediaPlayerWindow::playStateChanged(platform::MediaControl::State state) {
    const bool nowPlaying = state == platform::MediaControl::State::playing;
    const QString kind = control_->source().right(3).toLower();
    if ((kind == QLatin1String("wav") || kind == QLatin1String("mp3")) && playing()) {
        // Both an unset callback and a null window are allowed; the player still counts as hidden
        // then.
        if (QWidget* out = outputWindow ? outputWindow() : nullptr) {
            out->setWindowTitle(libParsePath::parsePath(control_->source(), 6));
            out->showMinimized();
        }
        interfaceHidden_ = true;
    } else if (nowPlaying) {
        interfaceHidden_ = false;
    }
    if (nowPlaying) {
        // Qt hides a window when one of its flags changes, so show() has to come after this line.
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
        show();
        raise();
        control_->setViewVisible(!interfaceHidden_);
    }
}

void MediaPlayerWindow::resizeEvent(QResizeEvent*) {
    QWidget* v = control_->view();
    // The view fills the window from its top left corner; a view that already has the right size
    // is left alone.
    if (v && v->size() != size()) v->setGeometry(rect());
}

void MediaPlayerWindow::mouseDoubleClickEvent(QMouseEvent*) {
    stopAndHide();
}

// ---- the output window ----

frmMediaPlayer::frmMediaPlayer(MediaLayers& layers, const LayerOutput& output, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), layers_(layers), output_(output) {
    setObjectName(QStringLiteral("frmMediaPlayer"));
    setWindowTitle(QStringLiteral("Video Output"));
    paintBlack(*this);
    resize(720, 480);
}

// Moves and resizes both report the full geometry, since followers need position and size
// together. The callback may be unset, as it is while the constructor sizes the window.
void frmMediaPlayer::resizeEvent(QResizeEvent*) {
    if (onPlaceChanged) onPlaceChanged(geometry());
}

void frmMediaPlayer::moveEvent(QMoveEvent*) {
    if (onPlaceChanged) onPlaceChanged(geometry());
}

void frmMediaPlayer::mouseDoubleClickEvent(QMouseEvent*) {
    close();
}

void frmMediaPlayer::keyPressEvent(QKeyEvent* e) {
    services::buttonScreen().buttonScreenKey(platform::keyCodeOf(e), platform::shiftOf(e->modifiers()), true);
}

void frmMediaPlayer::keyReleaseEvent(QKeyEvent* e) {
    services::buttonScreen().buttonScreenKey(platform::keyCodeOf(e), platform::shiftOf(e->modifiers()),
                                             false);
}

void frmMediaPlayer::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The image is composed for the current size, so it is drawn at the origin without further
    // scaling.
    p.drawImage(0, 0, output_.compose(size()));
}

// A double click ends here too, through close(). The position is stored while the window still has
// its geometry, and the inputs are removed from the shared layers, not from a copy.
void frmMediaPlayer::closeEvent(QCloseEvent* e) {
    miscGlobalFunctions::saveOrRestoreFormPosition(*this, QStringLiteral("SET"));
    layers_.videoInputs.clear();
    e->accept();
}

// ---- the preview ----

frmVideoPreview::frmVideoPreview(QWidget* parent) : QWidget(parent, Qt::Tool), main_(new QLabel(this)) {
    setObjectName(QStringLiteral("frmVideoPreview"));
    setWindowTitle(QStringLiteral("Video Output Preview"));
    paintBlack(*this);
    main_->setStyleSheet(QStringLiteral("background: black; border: 1px solid #404040;"));
    main_->setProperty("Tag", QStringLiteral("Size"));
    for (QLabel*& s : sources_) {
        s = new QLabel(this);
        s->setStyleSheet(QStringLiteral("background: black; border: 1px solid #404040;"));
        s->setProperty("Tag", QStringLiteral("Size"));
    }
    // A default size that the stored position may replace; layoutFromSettings() then measures the
    // window as it stands.
    resize(480, 360);
    sizer_.GetLocation(*this);
    miscGlobalFunctions::saveOrRestoreFormPosition(*this, QStringLiteral("GET"));
    layoutFromSettings();
}

void frmVideoPreview::layoutFromSettings() {
    const QString v =
        miscGlobalFunctions::readIniValue(miscGlobalFunctions::settingsFile(), QStringLiteral("Video"),
                                          QStringLiteral("input"), QStringLiteral("0"));
    // "1" and "true" in any case, with or without blanks around them, switch the inputs on. A
    // missing setting reads as "0" and leaves them off.
    withInputs_ = v.trimmed() == QLatin1String("1") ||
                  v.trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    const int w = width(), h = height();
    if (!withInputs_) {
        for (QLabel* s : sources_)
            s->hide();
        main_->setGeometry(0, 0, w, h);
    } else {
        // At 400 by 300 the main picture becomes 390 by 210, and the sources are 102 by 75, placed
        // at y 210 with left edges 0, 102, 204 and 306.
        main_->setGeometry(0, 0, w - 10, int(h * 0.7));
        const int sw = w / 4 + 2, sh = h / 4;
        int left = main_->x();
        for (QLabel* s : sources_) {
            s->setGeometry(left, main_->height(), sw, sh);
            s->show();
            left += sw;
        }
    }
    // This layout is the design the boxes scale from.
    sizer_.GetLocation(*this);
}

void frmVideoPreview::showOutput(const LayerOutput& output) {
    // The picture fits the label's size at this moment and stays until the next call.
    main_->setPixmap(QPixmap::fromImage(output.compose(main_->size())));
}

void frmVideoPreview::resizeEvent(QResizeEvent*) {
    sizer_.ResizeControls(*this);
}

void frmVideoPreview::closeEvent(QCloseEvent* e) {
    miscGlobalFunctions::saveOrRestoreFormPosition(*this, QStringLiteral("SET"));
    e->accept();
}

} // namespace showcontrol
