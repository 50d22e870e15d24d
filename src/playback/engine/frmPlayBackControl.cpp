#include "playback/engine/frmPlayBackControl.h"
#include "playback/engine/PlaybackShortcutFrame.h"

#include "core/ErrorReport.h"
#include "core/Main.h"
#include "core/ZLC1.h"
#include "core/libParsePath.h"
#include "core/services/ButtonScreen.h"
#include "core/services/PlaybackEditors.h"
#include "core/services/Programmer.h"
#include "platform/Colour.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/InputCodes.h"
#include "platform/Numeric.h"
#include "platform/Twips.h"
#include "platform/WidgetLook.h"
#include "platform/WindowWork.h"
#include "playback/engine/CueListModel.h"
#include "playback/engine/PanelMirror.h"
#include "playback/engine/PlaybackOps.h"
#include "playback/engine/PlaybackWindowSettings.h"
#include "playback/engine/ProgressDrag.h"
#include "playback/frame/PlaybackRouting.h"
#include "playback/frame/frmPlayBackManager.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QTableView>

namespace win = playback::window;

namespace {

void popup(QMenu* m) {
    if (frmPlayBackControl::popupMenu)
        frmPlayBackControl::popupMenu(m);
    else
        m->exec(QCursor::pos());
}

int shiftState(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
           (m & Qt::AltModifier ? 4 : 0);
}

} // namespace

frmPlayBackControl::frmPlayBackControl(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmPlayBackControl"));
    setWindowTitle(QStringLiteral(" "));
    cueList_ = new playback::CueListModel(*this, this);
    buildControls();
    buildMenus();
    host.hideWindow = [this] { setVisible(false); };
    // A step the tick took shows once its frame is out.
    host.stepLabel = [this](const QString& t) {
        platform::WindowWork::later(this, 1, [this, t] { lblStepNumber->setText(t); });
    };
    host.priorityChanged = [this](int level) {
        for (int i = 1; i <= 10; ++i)
            priorityEntry[size_t(i)]->setChecked(i == level);
    };
    // Load: sized for 10 steps by the engine; steps follow by their times,
    // each step's own times, motion fade on, cleared, priority 5.
    autoAdvance = true;
    useSequenceFadeTime = true;
    useMotionfade = true;
    cmdClear_Click();
    setPriority(5);
    setBackColour(0x404040);
}

frmPlayBackControl::~frmPlayBackControl() {
    // The engine part is gone before the controls are: none of them may
    // call back into it while they are taken down.
    for (QObject* child : findChildren<QObject*>())
        child->blockSignals(true);
}

void frmPlayBackControl::setVisible(bool on) {
    visible_ = on;
    wasIVisible = on;
    // Shown by the frame (a new playback, a running one brought back by the
    // tick) the window leaves the keys with the window the operator works in:
    // a bump key's release or Delete meant for the blackout would reach this
    // window instead. showPlaybackWindow gives it the focus when it is opened.
    QWidget* top = window();
    QPointer<QWidget> had = top->focusWidget();
    QMdiArea* area = sub_ ? sub_->mdiArea() : nullptr;
    QPointer<QMdiSubWindow> active = area ? area->activeSubWindow() : nullptr;
    // Parked, a playback is visible to the console and out of the operator's
    // sight: its title bar would be all there is to see of it. The sub-window
    // shows itself whenever its widget is shown, so it is set after it.
    QWidget::setVisible(on);
    if (sub_) sub_->setVisible(on && !parked_);
    if (!on || (had && isAncestorOf(had))) return;
    if (area && active && active != sub_ && area->activeSubWindow() != active)
        area->setActiveSubWindow(active);
    if (had && top->focusWidget() != had) had->setFocus();
}

void frmPlayBackControl::closeEvent(QCloseEvent* e) {
    // The operator's close only takes the window out of sight: the playback
    // runs on (its button still shows it running, and the master tick must
    // not bring it back), and "Hide Playback Control" is what stops and
    // clears it. Opening it again brings it back as it was.
    e->ignore();
    if (sub_) sub_->hide();
}

void frmPlayBackControl::setCaption(const QString& theCaption) {
    setWindowTitle(theCaption);
    originalHeading = theCaption;
}

void frmPlayBackControl::setMyPlayBackNumber(int number) {
    PlaybackEngine::setMyPlayBackNumber(number);
    playback::opsOf(*this).fadeTimeSlider = 1000;
    restoreWindowSettings();
}

void frmPlayBackControl::unload() {
    if (unloaded_) return;
    unloaded_ = true;
    if (onUnload) onUnload(this);
    timerRunning = false;
    // The owned channels go dark and the dimmer returns to 100, as Clear does.
    try {
        cmdClear_Click();
    } catch (const platform::Error&) {
        // Unloading goes on: the arrays no longer match the show.
    }
    setVisible(false);
    if (sub_)
        sub_->deleteLater();
    else
        deleteLater();
}

frmPlayBackControl::SequenceReader& frmPlayBackControl::sequenceReader() {
    static SequenceReader r = playback::readSequenceIntoPlayback;
    return r;
}

void frmPlayBackControl::loadSeqenceIntoMemory(const QString& fileNameSeq, bool crossFade) {
    if (!sequenceReader()) platform::raise(platform::ErrFileNotFound, fileNameSeq);
    sequenceReader()(*this, fileNameSeq, crossFade);
}

void frmPlayBackControl::cmdGo_Click() {
    PlaybackEngine::cmdGo_Click();
}

void frmPlayBackControl::fadeFromCurrent(int& stepToFadeTo, bool realFade, int theCurrentStep) {
    PlaybackEngine::fadeFromCurrent(stepToFadeTo, realFade, theCurrentStep);
}

void frmPlayBackControl::setTheSliderValue(int value, bool proportional) {
    playback::opsOf(*this).setTheSliderValue(value, proportional);
    refreshControls();
}

void frmPlayBackControl::setFadeTimeSliderValue(int value) {
    playback::opsOf(*this).setFadeTimeSliderValue(value);
    refreshControls();
}

int frmPlayBackControl::getFadeTimeSliderValue() {
    return playback::opsOf(*this).fadeTimeSlider;
}

void frmPlayBackControl::saveUseSequenceFadetime() {
    playback::opsOf(*this).saveUseSequenceFadetime();
}

// ---------------------------------------------------------------------------
// The console's panel

void frmPlayBackControl::showFadetimeOnMain() {
    if (myPlaybackNumber != ZLC1::currentPlayback) return;
    platform::WindowWork::later(this, 0, [this] {
        // Still the current one when its frame is out.
        if (myPlaybackNumber != ZLC1::currentPlayback) return;
        try {
            const services::PlaybackPanel panel = playback::panelOf(*this, lblBPM->text(), gridCurrentStep());
            lblStepNumber->setText(panel.stepText);
            services::programmer().showPlaybackOnPanel(panel);
        } catch (const std::exception&) {
            // The panel keeps what was already written.
        }
    });
}

// ---------------------------------------------------------------------------
// Window state

void frmPlayBackControl::setPriority(int32_t level) {
    PlaybackEngine::setPriority(level);
}

void frmPlayBackControl::showMenu() {
    popup(clkRemoteMenu);
}

void frmPlayBackControl::chkUseMotionfade_Click() {
    useMotionfade = chkUseMotionfade->isChecked();
    // The console's current playback takes the same flag, maybe another one.
    frame::routes().setUseMotionfade(ZLC1::currentPlayback, useMotionfade);
}

void frmPlayBackControl::setWindowSize(int widthTwips, int heightTwips) {
    const QSize size(platform::twipsToPixels(widthTwips), platform::twipsToPixels(heightTwips));
    // Its wrapper in the frame is its size and the title bar's.
    if (sub_) sub_->resize(size.grownBy(sub_->contentsMargins()));
    resize(size);
}

void frmPlayBackControl::setBackColour(int colour) {
    // Every activation colours all the playback windows again: only a colour
    // that differs may reach the palette, or each press would leave the style
    // new pixmaps to cache for the same look.
    const QColor c = platform::toQColor(colour);
    platform::setPaletteColorIfChanged(this, QPalette::Window, c);
    setAutoFillBackground(true);
    for (QWidget* w : {static_cast<QWidget*>(frmShorstcuts), static_cast<QWidget*>(msfgSequenceDetail)}) {
        QPalette q = w->palette();
        q.setColor(QPalette::Window, c);
        q.setColor(QPalette::Base, c);
        platform::setPaletteIfChanged(w, q);
        w->setAutoFillBackground(true);
    }
}

int frmPlayBackControl::viewMode() const {
    return win::viewOf(wideView, shortView);
}

void frmPlayBackControl::setViewMode(int view) {
    const win::ViewSpec& v = win::viewSpec(view);
    wideView = v.wideView;
    shortView = v.shortView;
    applyViewLayout();
}

void frmPlayBackControl::applyViewLayout() {
    if (isMinimized() || (sub_ && sub_->isMinimized())) {
        setVisible(false);
        return;
    }
    const int view = viewMode();
    const win::ViewSpec& v = win::viewSpec(view);
    int width = v.widthTwips;
    QAction* entries[4] = {clkDefaultView, clkDisplaySequence, clkCompactView, clkMicroViewMode};
    for (int i = 0; i < 4; ++i)
        entries[i]->setChecked(i == view - 1);
    frmShorstcuts->setVisible(false);
    msfgSequenceDetail->setVisible(view == win::SequenceView);
    if (showPlaybackShortcuts) {
        clkDisplaySequence->setChecked(false);
        services::playbackEditors().loadShortcutsOnFrame(myPlaybackNumber, frmShorstcuts);
        frmShorstcuts->setVisible(true);
        width = win::widthWithShortcuts;
        msfgSequenceDetail->setVisible(view != win::SequenceView);
        // The frame is seen instead of the grid.
        frmShorstcuts->raise();
    }
    setWindowSize(width, v.heightTwips);
    parked_ = false;
    saveWindowSettings();
    setVisible(false);
}

void frmPlayBackControl::clkDisplaySequence_Click() {
    if (clkDisplaySequence->isChecked()) {
        clkShowShortcuts->setChecked(true);
        clkDisplaySequence->setChecked(false);
        showPlaybackShortcuts = true;
    } else {
        clkShowShortcuts->setChecked(false);
        clkDisplaySequence->setChecked(true);
        showPlaybackShortcuts = false;
        services::playbackEditors().loadShortcutsOnFrame(myPlaybackNumber, frmShorstcuts);
    }
    setViewMode(win::SequenceView);
}

void frmPlayBackControl::clkShowShortcuts_Click() {
    if (clkShowShortcuts->isChecked()) {
        clkShowShortcuts->setChecked(false);
        clkDisplaySequence->setChecked(true);
        showPlaybackShortcuts = false;
    } else {
        clkShowShortcuts->setChecked(true);
        clkDisplaySequence->setChecked(false);
        showPlaybackShortcuts = true;
        services::playbackEditors().loadShortcutsOnFrame(myPlaybackNumber, frmShorstcuts);
    }
    applyViewLayout();
}

void frmPlayBackControl::saveWindowSettings() {
    win::WindowSection s;
    s.mode = QLatin1String(win::viewSpec(viewMode()).mode);
    QWidget* w = sub_ ? static_cast<QWidget*>(sub_) : this;
    s.top = platform::pixelsToTwips(w->y());
    s.left = platform::pixelsToTwips(w->x());
    s.visible = wasIVisible;
    s.showShortcuts = showPlaybackShortcuts;
    s.name = PlaybackAlias;
    win::saveSection(myPlaybackNumber, s);
}

void frmPlayBackControl::restoreWindowSettings() {
    const win::WindowSection s = win::readSection(myPlaybackNumber);
    QWidget* w = sub_ ? static_cast<QWidget*>(sub_) : this;
    w->move(platform::twipsToPixels(s.left), platform::twipsToPixels(s.top));
    setPriority(s.priority);
    showPlaybackShortcuts = s.showShortcuts;
    clkShowShortcuts->setChecked(s.showShortcuts);
    PlaybackAlias = s.name;
    wasIVisible = s.visible;
    if (!wasIVisible && playbackPriority < 11) {
        visible_ = false;
        if (sub_) sub_->setVisible(false);
        QWidget::setVisible(false);
    }
    const win::ViewSpec& v = win::viewSpec(win::viewFromMode(s.mode, viewMode()));
    wideView = v.wideView;
    shortView = v.shortView;
    // Parked until the operator opens it.
    setWindowSize(platform::pixelsToTwips(1), platform::pixelsToTwips(1));
    w->move(w->x(), 0);
    parked_ = true;
    if (sub_) sub_->setVisible(false);
}

void frmPlayBackControl::showPlaybackWindow() {
    if (parked_) {
        const bool was = wasIVisible;
        applyViewLayout();
        wasIVisible = was;
    }
    setVisible(true);
    if (sub_) {
        if (QMdiArea* area = sub_->mdiArea()) area->setActiveSubWindow(sub_);
        sub_->raise();
    }
    setFocus();
    Form_Activate();
}

void frmPlayBackControl::Form_Activate() {
    ZLC1::currentPlayback = static_cast<decltype(ZLC1::currentPlayback)>(myPlaybackNumber);
    services::Programmer& console = services::programmer();
    if (const std::optional<QString> name = console.returnSequenceNameForCurrentChaser())
        console.setAllPlaybacksCaption(*name);
    frmPlayBackManager& frame = frmPlayBackManager::instance();
    for (int i = 1; i <= frame.DocumentCount; ++i)
        if (frmPlayBackControl* p = frame.slot(i); p && p != this) p->setBackColour(0x404040);
    setBackColour(0x40C0);
    setWindowTitle(originalHeading + QStringLiteral(" : ") + libParsePath::parsePath(theSequenceFilename, 4));
    refreshControls();
    showFadetimeOnMain();
}

void frmPlayBackControl::clkClosePlaybackControl_Click() {
    timerRunning = false;
    releaseMyChannels();
    playback::opsOf(*this).cmdClear_Click();
    wasIVisible = false;
    setVisible(false);
}

void frmPlayBackControl::clkView_Click() {
    if (!Main::exists()) return;
    Main& console = Main::instance();
    console.updateLoadedPlaybackCollection();
    const auto& list = console.loadedPlaybacks;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i >= mlstPlayback.size()) {
            QAction* a = clkshowPlaybacks->addAction(QString());
            const int slot = int(i) + 1;
            connect(a, &QAction::triggered, this, [slot] {
                if (frmPlayBackControl* p = frmPlayBackManager::instance().slot(slot))
                    p->showPlaybackWindow();
            });
            mlstPlayback.push_back(a);
        }
        mlstPlayback[i]->setText(list[i].second);
    }
}

// ---------------------------------------------------------------------------
// Controls and their mirror of the engine

void frmPlayBackControl::refreshControls() {
    if (refreshing_) return;
    refreshing_ = true;
    playback::PlaybackOps& ops = playback::opsOf(*this);
    if (ops.optMode >= 0 && ops.optMode < 3) optMode[size_t(ops.optMode)]->setChecked(true);
    sliderDimmer->setValue(dimmerSliderValue);
    vsliderFadeTime->setValue(ops.fadeTimeSlider);
    lblBPM->setText(ops.lblBPM);
    ckForceFadeTime->setChecked(useSequenceFadeTime);
    chkUseMotionfade->setChecked(useMotionfade);
    lblStepNumber->setText(QString::number(currentStep) + QLatin1Char(':') + QString::number(maxSteps));
    refreshing_ = false;
    showProgress();
}

void frmPlayBackControl::showProgress() {
    if (!visible_) return;
    // A window nobody sees (hidden, or parked at 1 x 1 until the operator
    // opens it) costs the tick nothing; it is brought up to date when it is
    // shown or opened.
    if (!isVisible() || parked_) {
        progressShown_ = false;
        return;
    }
    auto top = [](float ticks) { return std::max(0, int(platform::roundHalfEven(double(ticks)))); };
    const std::array<int32_t, 8> now{top(fadeUpTicks),  fadeUpCount,  top(fadeDownTicks),  fadeDownCount,
                                     top(delayUpTicks), delayUpCount, top(delayDownTicks), delayDownCount};
    if (progressShown_ && now == lastProgress_) return;
    bool held = false;
    auto show = [&held](QSlider* s, int maximum, int32_t count) {
        if (s->maximum() != maximum) s->setMaximum(maximum);
        if (s->isSliderDown())
            held = true; // the operator's drag shows its own value
        else if (s->value() != count)
            s->setValue(count);
    };
    show(pbFadeIn, now[0], now[1]);
    show(pbFadeOut, now[2], now[3]);
    show(pbDelayIn, now[4], now[5]);
    show(pbDelayOut, now[6], now[7]);
    lastProgress_ = now;
    progressShown_ = !held;
}

void frmPlayBackControl::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    progressShown_ = false;
    showProgress();
}

void frmPlayBackControl::progressChanged(int bar, int value) {
    if (ZLC1::currentPlayback != myPlaybackNumber || !Main::exists()) return;
    QProgressBar* b = Main::instance().pBar[size_t(bar)];
    if (!b) return;
    // A value beyond the bar raises its maximum; the value waits for the next change.
    if (value > b->maximum() || value < b->minimum())
        b->setMaximum(value + 1);
    else
        Main::instance().setProgressValue(bar, value);
}

void frmPlayBackControl::dragFade(bool up, int value) {
    if (playback::moveFadeToProgress(*this, up, value)) updateColorMixers();
}

void frmPlayBackControl::pbFadeIn_Scroll(int position) {
    dragFade(true, position);
}

void frmPlayBackControl::pbFadeOut_Scroll(int position) {
    dragFade(false, position);
}

void frmPlayBackControl::pbDelayIn_Scroll(int position) {
    timerRunning = false;
    delayUpCount = position;
}

void frmPlayBackControl::pbDelayOut_Scroll(int position) {
    timerRunning = false;
    delayDownCount = position;
}

// ---------------------------------------------------------------------------
// The cue-list grid

int frmPlayBackControl::gridCurrentStep() const {
    const QModelIndex i = msfgSequenceDetail->currentIndex();
    return i.isValid() ? i.row() + 1 : 0;
}

void frmPlayBackControl::displaySequenceData() {
    try {
        const int remembered = gridCurrentStep();
        cueList_->displaySequenceData();
        if (remembered >= 1 && remembered <= maxSteps) {
            msfgSequenceDetail->setCurrentIndex(
                cueList_->index(remembered - 1, playback::CueListModel::Command));
            msfgSequenceDetail->selectRow(remembered - 1);
        }
    } catch (const std::exception& e) {
        platform::msgBox(QStringLiteral("Error displaying Sequence Data ") + errorText(e));
    }
}

void frmPlayBackControl::msfgSequenceDetail_Click() {
    const QModelIndex i = msfgSequenceDetail->currentIndex();
    const int step = i.isValid() ? i.row() + 1 : 0;
    if (step >= 1 && step <= maxSteps) {
        const QPoint at = QCursor::pos();
        switch (i.column()) {
        case playback::CueListModel::SceneName: {
            const QRect cell = msfgSequenceDetail->visualRect(i);
            const QPoint topLeft = msfgSequenceDetail->viewport()->mapTo(this, cell.topLeft());
            txtSceneName->setText(cueList_->cell(step, playback::CueListModel::SceneName));
            txtSceneName->setGeometry(topLeft.x(), topLeft.y(), cell.width(), cell.height());
            txtSceneName->raise();
            txtSceneName->show();
            break;
        }
        case playback::CueListModel::Command:
            services::playbackEditors().openCommandBuilder(myPlaybackNumber, at);
            break;
        case playback::CueListModel::Step:
            break;
        default:
            txtSceneName->hide();
            services::playbackEditors().openTimeKeypad(myPlaybackNumber, step, i.column(), at);
        }
    }
    gridClicked = true;
}

void frmPlayBackControl::setGridCell(int step, int column, const QString& text) {
    cueList_->setData(cueList_->index(step - 1, column), text, Qt::EditRole);
}

void frmPlayBackControl::updateValuesForRow(int& step) {
    cueList_->updateValuesForRow(step);
}

// ---------------------------------------------------------------------------
// Events

void frmPlayBackControl::mousePressEvent(QMouseEvent* e) {
    QWidget::mousePressEvent(e);
    if (e->button() == Qt::LeftButton)
        popup(clkMenu);
    else if (e->button() == Qt::RightButton)
        popup(clkWindowMenu);
}

void frmPlayBackControl::keyPressEvent(QKeyEvent* e) {
    // The button screen acts on its own keys and hands the rest to the console.
    services::buttonScreen().buttonScreenKey(platform::keyCodeOf(e), shiftState(e->modifiers()), true);
    QWidget::keyPressEvent(e);
}

void frmPlayBackControl::keyReleaseEvent(QKeyEvent* e) {
    const int shift = shiftState(e->modifiers());
    services::programmer().keyshortcutsup(platform::keyCodeOf(e), shift);
    services::buttonScreen().buttonScreenKey(platform::keyCodeOf(e), shift, false);
    QWidget::keyReleaseEvent(e);
}

void frmPlayBackControl::paintEvent(QPaintEvent* e) {
    wasIVisible = true;
    QWidget::paintEvent(e);
}

void frmPlayBackControl::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The shortcut frame lays its buttons out by its size in twips.
    const int frameLeft = frmShorstcuts->x();
    PlaybackShortcutFrame::of(*this).setSizeTwips(
        platform::pixelsToTwips(std::max(0, width() - frameLeft - platform::twipsToPixels(100))),
        platform::pixelsToTwips(std::max(0, height() - platform::twipsToPixels(400))));
}

bool frmPlayBackControl::eventFilter(QObject* watched, QEvent* e) {
    if (watched == cmbBeatSync &&
        (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease ||
         e->type() == QEvent::MouseButtonDblClick) &&
        static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
        if (e->type() == QEvent::MouseButtonRelease)
            playback::opsOf(*this).cmbBeatSync_RightUp();
        else
            playback::opsOf(*this).cmbBeatSync_RightDown();
        refreshControls();
        showFadetimeOnMain();
        return true;
    }
    if (e->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(e);
        if (watched == pbFadeIn || watched == pbFadeOut) timerRunning = false;
        if (watched == msfgSequenceDetail->viewport() && m->button() == Qt::LeftButton) {
            const QModelIndex i = msfgSequenceDetail->indexAt(m->pos());
            if (i.isValid()) msfgSequenceDetail->setCurrentIndex(i);
        }
    }
    return QWidget::eventFilter(watched, e);
}
