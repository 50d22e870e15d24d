#include "playback/frame/frmPlayBackManager.h"

#include "platform/PromptCount.h"
#include "platform/TickPump.h"

#include "core/AppLog.h"
#include "core/ErrorReport.h"
#include "core/Main.h"
#include "core/WindowNames.h"
#include "core/ZLC1.h"
#include "core/libParsePath.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/AppShell.h"
#include "core/services/ButtonAutomation.h"
#include "core/services/ButtonScreen.h"
#include "core/services/DmxInterfaces.h"
#include "core/services/LedMatrix.h"
#include "core/services/PaletteWindow.h"
#include "core/services/PlaybackFrame.h"
#include "core/services/Programmer.h"
#include "platform/Colour.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/Numeric.h"
#include "platform/ProgramFolder.h"
#include "platform/WindowWork.h"
#include "playback/engine/PlaybackOps.h"
#include "playback/engine/PlaybackShortcutFrame.h"
#include "playback/engine/frmPlayBackControl.h"
#include "playback/frame/FrameEventTargets.h"
#include "playback/frame/MastersSeams.h"
#include "playback/frame/OutputSink.h"
#include "playback/frame/OutputThread.h"
#include "playback/frame/PlaybackRouting.h"
#include "playback/frame/frmPageSubmasters.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QMdiSubWindow>
#include <QPixmap>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif
#include <memory>
#include <utility>

namespace {

// The title of a playback window behind another: a grey its black letters
// stand out on.
constexpr int kInactiveTitle = 0x808080;

playback::OwnerIndex& tickOwners() {
    static playback::OwnerIndex index;
    return index;
}

} // namespace

frmPlayBackManager& frmPlayBackManager::instance() {
    static frmPlayBackManager* w = [] {
        auto* f = new frmPlayBackManager();
        installSeams();
        return f;
    }();
    return *w;
}

frmPlayBackManager::frmPlayBackManager() : HiResTimer1(playback::outputThread()), mdi_(new QMdiArea(this)) {
    setObjectName(QStringLiteral("frmPlayBackManager"));
    setWindowTitle(QStringLiteral("DMX Lighting Software"));
    setCentralWidget(mdi_);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    mdi_->setBackground(Qt::black);
    PlaybackRegistry.redim(0, 0);
    HiResTimer1.setInterval(50);
    HiResTimer1.setHandler([this](playback::TickKind kind) { runMasterTick(kind); });
    tickSources.add(playback::tickorder::playbacks, playbacksSource_);
    tickSources.add(playback::tickorder::frameSend, sendSource_);
    tickSources.add(playback::tickorder::windows, windowsSource_);
    tickSources.add(playback::tickorder::paletteDisplay, paletteSource_);
    tickSources.add(playback::tickorder::pollers, pollersSource_);
    tickSources.add(playback::tickorder::stepCommands, stepCommandsSource_);
}

frmPlayBackManager::~frmPlayBackManager() = default;

void frmPlayBackManager::installSeams() {
    playback::ownership::setPriorityLookup([](int n) { return instance().reportPlayBackPriority(n); });
    playback::installEventTargets();
}

namespace {

class Service final : public services::PlaybackFrame {
  public:
    bool saveSequenceCopy(int playback, const QString& file) override {
        frmPlayBackControl* p = frmPlayBackManager::instance().findPlayback(playback);
        if (!p) return false;
        playback::opsOf(*p).writeSequenceCopy(file);
        return true;
    }
    QString sequenceFileOf(int playback) override {
        frmPlayBackControl* p = frmPlayBackManager::instance().findPlayback(playback);
        return p ? playback::opsOf(*p).e.theSequenceFilename : QString();
    }
    void setSequenceFileOf(int playback, const QString& file) override {
        frmPlayBackControl* p = frmPlayBackManager::instance().findPlayback(playback);
        if (!p) return;
        playback::opsOf(*p).e.theSequenceFilename = file;
        p->setWindowTitle(p->originalHeading + QStringLiteral(" : ") + QFileInfo(file).completeBaseName());
    }
    void moveSequencesToFolder(const QString& from, const QString& to) override {
        frmPlayBackManager& f = frmPlayBackManager::instance();
        const QString fromDir = QDir::cleanPath(from) + QLatin1Char('/');
        for (int i = 1; i <= f.DocumentCount; ++i) {
            frmPlayBackControl* p = f.slot(i);
            if (!p) continue;
            QString& file = playback::opsOf(*p).e.theSequenceFilename;
            const QString clean = QDir::cleanPath(file);
            // Found without regard to case, as the folder was.
            if (!clean.startsWith(fromDir, Qt::CaseInsensitive)) continue;
            const QString moved = QDir::cleanPath(to) + QLatin1Char('/') + clean.mid(fromDir.size());
            if (QFileInfo(moved).isFile()) file = moved;
        }
    }
    bool getChaserFlag(long n) override {
        frmPlayBackControl* p = frmPlayBackManager::instance().findPlayback(static_cast<int>(n));
        return p && p->getTimerStatus();
    }
    void updatePlaybacksColorMixers(long n) override {
        frmPlayBackManager::instance().updatePlaybacksColorMixers(static_cast<int>(n));
    }
    void adjustPlayBackValuesInRealTime(long playback, long channel, long value) override {
        playback::steproutes::adjustPlayBackValuesInRealTime(playback, channel, value);
    }
    long getChaserValueTotal(long channel, long playback, long firstStep) override {
        return frame::routes().getChaserValueTotal(channel, playback, firstStep);
    }
    int sendChaserValueFromPlayback(long channel, long step, long playback) override {
        return int(frame::routes().sendChaserValueFromPlayback(channel, step, playback));
    }
    void recieveChaserValueData(long channel, long step, int value, long playback, bool fromPreset) override {
        frame::routes().recieveChaserValueData(channel, step, value, playback, fromPreset);
    }
    int thecurrentStep(int playback) override { return frame::routes().thecurrentStep(playback); }
    bool getRecordPlusLast(int playback) override { return frame::routes().getRecordPlusLast(playback); }
    void sendEventToPlayback(int playback, const playback::clsEvent& event) override {
        frame::routes().sendEventToPlayback(playback, event);
    }
    void refreshShortcuts(int playback, bool all) override {
        PlaybackShortcutFrame::refreshShortcuts(playback, all);
    }
    void setTickInterval(int ms) override { frmPlayBackManager::instance().HiResTimer1.setInterval(ms); }
    int tickInterval() override { return frmPlayBackManager::instance().HiResTimer1.interval(); }
    void clkAddPlaybackControl(int n, bool fromMain, bool makeVisible, bool live) override {
        frmPlayBackManager::instance().clkAddPlaybackControl(n, fromMain, makeVisible, live);
    }
    // A dropped file keeps the playback's dimmer: a dimmer of 0 would play it dark.
    void loadSequenceInDoc(int n, const QString& file) override {
        frmPlayBackManager& frame = frmPlayBackManager::instance();
        const frmPlayBackControl* p = frame.findPlayback(n);
        frame.loadSequenceInDoc(n, file, false, false, p ? p->getDimmerValue() : 100, 0);
    }
    void playLoadedSequence(int n) override {
        frmPlayBackManager::instance().playLoadedSequence(n, true, true, false);
    }
    void playLoadedSequenceWith(int n, bool fadeFrom, bool autoMode, bool reload) override {
        frmPlayBackManager::instance().playLoadedSequence(n, fadeFrom, autoMode, reload);
    }
    void setMaxStepsValue(int n, int steps) override { frame::routes().setMaxStepsValue(n, steps); }
    void SendMefadeTimeFromMain(int n, bool all) override { frame::routes().SendMefadeTimeFromMain(n, all); }
    void updateDisplayData(int n) override { frame::routes().updateDisplayData(n); }
    bool valueBeneath(long channel, int me, int32_t& value, int& dimmer) override {
        const frmPlayBackManager& f = frmPlayBackManager::instance();
        for (int i = f.DocumentCount; i >= 1; --i) {
            frmPlayBackControl* p = f.slot(i);
            if (!p || p->myPlaybackNumber == me || !p->Visible()) continue;
            const int32_t v = p->returnValueOfStep1(channel);
            if (v < 0) continue;
            value = v;
            dimmer = p->getDimmerValue();
            return true;
        }
        return false;
    }
    bool fadeTimesOf(int number, long step, float t[5]) override {
        frmPlayBackControl* p = frmPlayBackManager::instance().findPlayback(number);
        if (!p) return false;
        p->giveMeFadeTimes(step, t[0], t[1], t[2], t[3], t[4]);
        return true;
    }
    void setClipboardSource(int number, int step) override {
        frmPlayBackManager& f = frmPlayBackManager::instance();
        f.sceneMemoryBelongsToPlayBackNumber = static_cast<int16_t>(number);
        f.sceneCopiedFrom = step;
    }
    void clipboardSource(int& number, int& step) override {
        const frmPlayBackManager& f = frmPlayBackManager::instance();
        number = f.sceneMemoryBelongsToPlayBackNumber;
        step = f.sceneCopiedFrom;
    }
    bool submastersRecieveMidiNote(const QString& n, const QString& c, const QString& v) override {
        return frmPageSubmasters::instance().recieveMidiNote(n, c, v);
    }
    void submastersRecieveMidiGO(const QString& n, const QString& c, const QString& v) override {
        frmPageSubmasters::instance().recieveMidiGO(n, c, v);
    }
    void reDimAllPlaybackControls() override { frmPlayBackManager::instance().reDimAllPlaybackControls(); }
    int documentCount() override { return frmPlayBackManager::instance().DocumentCount; }
    int getMaxSteps(int p) override { return frmPlayBackManager::instance().getMaxSteps(p); }
    void setTickEnabled(bool on) override { frmPlayBackManager::instance().HiResTimer1.setEnabled(on); }
    bool tickEnabled() override { return frmPlayBackManager::instance().HiResTimer1.enabled(); }
    bool afterNextTick(std::function<void()> then) override {
        return frmPlayBackManager::instance().afterNextTick(std::move(then));
    }
    void setCaption(const QString& c) override { frmPlayBackManager::instance().setWindowTitle(c); }
    void setUpMasterTick() override { frmPlayBackManager::instance().setUpMasterTick(); }
    void stopDMXOutput() override { frmPlayBackManager::instance().stopDMXOutput(); }
    int reportPlayBackPriority(int n) override {
        return frmPlayBackManager::instance().reportPlayBackPriority(n);
    }
    bool returnIfPlaybackIsBlind(int n) override {
        return frmPlayBackManager::instance().returnIfPlaybackIsBlind(n);
    }
    void blackOutPlaybacks(bool blackOut) override { frame::masters::blackOutPlaybacks(blackOut); }
    void setPageBlackoutButton(int colour, const QString& caption) override {
        frame::masters::setPageBlackoutButton(colour, caption);
    }
    void submasterValueMem(const int32_t* levels, long count) override {
        frame::masters::submasterValueMem(levels, count);
    }
    void masterFaderValueMem(const int32_t* levels, long count) override {
        frame::masters::masterFaderValueMem(levels, count);
    }
    void loadAnotherFader(int n, const QString& alias, const QString& text) override {
        frame::masters::loadAnotherFader(n, alias, text);
    }
    int grandMaster() override { return frame::masters::grandMaster(); }
    // The console's list of loaded playbacks walks the registry.
    bool slotVisible(int i) override {
        const frmPlayBackControl* p = frmPlayBackManager::instance().slot(i);
        return p && p->Visible();
    }
    int slotPlaybackNumber(int i) override {
        const frmPlayBackControl* p = frmPlayBackManager::instance().slot(i);
        return p ? p->myPlaybackNumber : 0;
    }
    QString slotCaption(int i) override {
        const frmPlayBackControl* p = frmPlayBackManager::instance().slot(i);
        return p ? p->Caption() : QString();
    }
    int returnNumberOfPlaybacksActive() override {
        return frmPlayBackManager::instance().returnNumberOfPlaybacksActive();
    }
    QStringList saveMultiSequences(const QString& autoPlay, const QString& name) override {
        return frame::routes().saveMultiSequences(autoPlay, name);
    }
    void resizeMyArrays() override { frame::routes().resizeMyArrays(); }
    void saveTheSequence(int n, bool doNotAskMe) override { frame::routes().saveTheSequence(n, doNotAskMe); }
    void clearSequenceInChaser(int n) override { frame::routes().clearSequenceInChaser(n); }
    void hidePlayback(int n) override { frame::routes().hidePlayback(n); }
    // Console mode: the frame loses its border and caption bar.
    void setFrameFrameless(bool frameless) override {
        frmPlayBackManager& f = frmPlayBackManager::instance();
        const bool shown = f.isVisible();
        f.setWindowFlag(Qt::FramelessWindowHint, frameless);
        if (shown) f.show();
    }
    int highestSubmasterFader() override { return frame::masters::highestSubmasterFader(); }
    void setSubmasterFader(int fader, double percent) override {
        frame::masters::setSubmasterFader(fader, percent);
    }
};

} // namespace

services::PlaybackFrame& frmPlayBackManager::service() {
    static Service s;
    return s;
}

// ---------------------------------------------------------------------------
// Registry

frmPlayBackControl* frmPlayBackManager::slot(int i) const {
    if (!PlaybackRegistry.inRange(i)) return nullptr;
    return PlaybackRegistry(i).data();
}

frmPlayBackControl* frmPlayBackManager::findPlayback(int n) const {
    const int count = DocumentCount;
    for (int i = 1; i <= count; ++i) {
        frmPlayBackControl* p = slot(i);
        if (p && p->myPlaybackNumber == n) return p;
    }
    return nullptr;
}

int frmPlayBackManager::returnNumberOfPlaybacksActive() const {
    int n = 0;
    const int count = DocumentCount;
    for (int i = 1; i <= count; ++i)
        if (frmPlayBackControl* p = slot(i); p && p->Visible()) ++n;
    return n;
}

bool frmPlayBackManager::returnIfPlaybackIsBlind(int theplayback) const {
    frmPlayBackControl* p = findPlayback(theplayback);
    return p && p->getBlindMode();
}

void frmPlayBackManager::setBlind(int theplayback, bool blindBool) {
    if (frmPlayBackControl* p = findPlayback(theplayback)) p->setBlindMode(blindBool);
}

// A playback started while the operator programs: they are told that what
// they set now mixes with it.
void frmPlayBackManager::warnWhileProgramming() {
    if (services::appShell().programingMode()) services::appShell().showWindow(win::programWarning);
}

bool frmPlayBackManager::playBackRunning() const {
    const int count = DocumentCount;
    for (int i = 1; i <= count; ++i)
        if (frmPlayBackControl* p = slot(i); p && !p->returnCurrentSequence(false).isEmpty()) return true;
    return false;
}

int frmPlayBackManager::returnFirstPlayback() const {
    const int count = DocumentCount;
    for (int i = 1; i <= count; ++i) {
        frmPlayBackControl* p = slot(i);
        if (p && p->Visible()) return p->myPlaybackNumber == 0 ? 1 : p->myPlaybackNumber;
    }
    return 1;
}

void frmPlayBackManager::updatePlaybacksColorMixers(int thePlaybackNumber) {
    const int count = DocumentCount;
    for (int i = 1; i <= count; ++i)
        if (frmPlayBackControl* p = slot(i); p && p->myPlaybackNumber == thePlaybackNumber)
            p->updateColorMixers();
}

void frmPlayBackManager::saveUseFadetime(int thePlaybackNumber) {
    const int count = DocumentCount;
    for (int i = 1; i <= count; ++i)
        if (frmPlayBackControl* p = slot(i); p && p->myPlaybackNumber == thePlaybackNumber)
            p->saveUseSequenceFadetime();
}

void frmPlayBackManager::setDimmerValue(int theValue, int theplayback, bool fromProportionalMidi) {
    if (frmPlayBackControl* p = findPlayback(theplayback))
        p->setTheSliderValue(theValue, fromProportionalMidi);
}

void frmPlayBackManager::UpdateMainDisplay(int) {
    const int count = DocumentCount;
    for (int i = 1; i <= count; ++i)
        if (frmPlayBackControl* p = slot(i)) p->showFadetimeOnMain();
    (void)services::programmer().returnSequenceNameForCurrentChaser();
}

int frmPlayBackManager::getMaxSteps(int theDoc) const {
    frmPlayBackControl* p = findPlayback(theDoc);
    return p ? p->giveMeMaxStep() : 0;
}

void frmPlayBackManager::giveMeMaxStepsInDoc(int theDoc, int& theAmount) const {
    if (frmPlayBackControl* p = findPlayback(theDoc)) theAmount = p->giveMeMaxStep();
}

// The frame's toolbar buttons are the console's.
void frmPlayBackManager::forwardToolbarClick(int button) {
    Main::instance().Toolbar1_ButtonClick(button);
}

void frmPlayBackManager::mouseWheel(int, int, int, int) {}

int frmPlayBackManager::reportPlayBackPriority(int thePlayback) const {
    frmPlayBackControl* p = findPlayback(thePlayback);
    if (!p) return 0;
    return p->myPlaybackNumber == 0 ? 5 : p->returnMyPlayBackPriority();
}

void frmPlayBackManager::setBlindVal(long theChannel, int32_t theValue, int32_t theTimer) {
    playback::ownership::setBlindVal(theChannel, theValue, theTimer);
}

frmPlayBackControl* frmPlayBackManager::makePlayback() {
    auto* p = new frmPlayBackControl();
    // A title bar with a close box, and nothing else of a frame, so the
    // operator can move the window off what it covers and close it.
    QMdiSubWindow* sub = mdi_->addSubWindow(p, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    // A sub-window takes its colours from the frame's black area, and the
    // style fills an inactive title with the window colour and writes it in
    // black: every window behind another would show a black strip.
    QPalette title = sub->palette();
    title.setColor(QPalette::Inactive, QPalette::Window, platform::toQColor(kInactiveTitle));
    sub->setPalette(title);
    // No toolkit's logo in the corner of the title bar.
    QPixmap blank(16, 16);
    blank.fill(Qt::transparent);
    sub->setWindowIcon(QIcon(blank));
    sub->setMinimumSize(1, 1);
    p->setSubWindow(sub);
    p->setVisible(false);
    // The tick that first runs the playback shows its window: polished here
    // (its frame, its controls' style and fonts), that tick and the first
    // press's frame do not wait for it.
    sub->ensurePolished();
    connect(mdi_, &QMdiArea::subWindowActivated, p, [p](QMdiSubWindow* w) {
        if (w && w == p->subWindow()) p->Form_Activate();
    });
    p->host.tickIntervalMs = [this] { return HiResTimer1.interval(); };
    p->host.firstVisiblePlayback = [this] { return returnFirstPlayback(); };
    // A command reached outside a tick (GO from a window) runs from the event
    // loop, still never inside whatever reached it.
    p->host.stepCommandQueued = [this] {
        if (!inTick_)
            QMetaObject::invokeMethod(
                this, [this] { runPendingStepCommands(); }, Qt::QueuedConnection);
    };
    p->onUnload = [this](frmPlayBackControl*) {
        if (DocumentCount > 0) --DocumentCount;
    };
    return p;
}

void frmPlayBackManager::applyLiveSettings(frmPlayBackControl& p, bool livePlayback, bool heading) {
    if (livePlayback) {
        p.iAmLivePlayback = true;
        p.livePlaybackName = QStringLiteral("Use Presets to Create");
        if (heading)
            p.originalHeading = QStringLiteral("LIVE Playback:") + QString::number(p.myPlaybackNumber);
    } else {
        p.iAmLivePlayback = false;
    }
}

void frmPlayBackManager::addFader() {
    frmPlayBackControl* last = slot(DocumentCount);
    if (!last) return;
    services::playbackFrame().loadAnotherFader(last->myPlaybackNumber, last->PlaybackAlias,
                                               QString::number(last->myPlaybackNumber));
}

void frmPlayBackManager::clkAddPlaybackControl(int forceNumber, bool fromMain, bool makeVisible,
                                               bool livePlayback) {
    auto newSlot = [this]() -> frmPlayBackControl* {
        ++DocumentCount;
        PlaybackRegistry.redim(0, DocumentCount);
        frmPlayBackControl* p = makePlayback();
        PlaybackRegistry(DocumentCount) = p;
        p->setTag(DocumentCount);
        return p;
    };

    if (forceNumber == 0) {
        frmPlayBackControl* hidden = nullptr;
        const int count = DocumentCount;
        for (int i = 1; i <= count && !hidden; ++i)
            if (frmPlayBackControl* p = slot(i); p && !p->Visible()) hidden = p;
        if (hidden) {
            if (makeVisible) {
                hidden->setVisible(true);
                ZLC1::currentPlayback =
                    static_cast<decltype(ZLC1::currentPlayback)>(hidden->myPlaybackNumber);
                hidden->clearLoadedSequence();
                applyLiveSettings(*hidden, livePlayback, true);
            }
        } else if (!fromMain || DocumentCount == 0) {
            frmPlayBackControl* p = newSlot();
            p->originalHeading = QStringLiteral("  Playback #: ") + QString::number(DocumentCount);
            p->setMyPlayBackNumber(DocumentCount);
            if (makeVisible) {
                p->setVisible(true);
                ZLC1::currentPlayback = static_cast<decltype(ZLC1::currentPlayback)>(DocumentCount);
            }
            applyLiveSettings(*p, livePlayback, true);
        }
    } else if (forceNumber > 0) {
        // A forced number never replaces the window of an existing slot: the
        // playbacks with that number are taken, or a new slot is made.
        bool found = false;
        const int count = DocumentCount;
        for (int i = 1; i <= count; ++i) {
            frmPlayBackControl* p = slot(i);
            if (!p || p->myPlaybackNumber != forceNumber) continue;
            found = true;
            if (makeVisible) p->setVisible(true);
            if (livePlayback) {
                p->iAmLivePlayback = true;
                p->livePlaybackName = QStringLiteral("Use Presets to Create");
            } else {
                p->iAmLivePlayback = false;
            }
        }
        if (!found) {
            frmPlayBackControl* p = newSlot();
            p->originalHeading = QStringLiteral("  Playback #: ") + QString::number(forceNumber);
            p->setMyPlayBackNumber(forceNumber);
            if (makeVisible) {
                p->setVisible(true);
                ZLC1::currentPlayback = static_cast<decltype(ZLC1::currentPlayback)>(forceNumber);
            }
            applyLiveSettings(*p, livePlayback, true);
        }
    }
    addFader();
}

int frmPlayBackManager::loadSequenceInDoc(int& doc, const QString& sequenceName, bool doNotFadeCurrent,
                                          bool crossFade, int sentDimmerValue, int sentSpeedValue) {
    // A load that would overlap the next tick lets that tick run first: its
    // frame is on time, and the press shows at the tick after, as it would
    // have behind a late tick. The tick's lead holds a millisecond over its
    // own work, so a load that ends by the tick's aim, or a little after it,
    // still leaves its frame on time.
    platform::TickPump::keepTheNextTick(loadCostMs_);
    struct Cost {
        double& kept;
        int asked = platform::promptsAsked();
        double from = platform::nowMsF();
        // The longest recent load, forgotten slowly. A load that waited for
        // an answer (its error's message) timed the operator, not itself.
        ~Cost() {
            if (platform::promptsAsked() == asked) kept = std::max(platform::nowMsF() - from, kept * 0.9);
        }
    } cost{loadCostMs_};
    bool beyond = false;
    const int first = loadSequenceOnce(doc, sequenceName, doNotFadeCurrent, crossFade, sentDimmerValue,
                                       sentSpeedValue, beyond);
    if (!beyond) return first;
    // Every playback was busy and one of them hidden, so the add found that
    // one and made no slot: add a visible playback and try once more.
    clkAddPlaybackControl(DocumentCount + 1, false, true, false);
    doc = 0;
    bool again = false;
    return loadSequenceOnce(doc, sequenceName, doNotFadeCurrent, crossFade, sentDimmerValue, sentSpeedValue,
                            again);
}

int frmPlayBackManager::loadSequenceOnce(int& doc, const QString& sequenceName, bool doNotFadeCurrent,
                                         bool crossFade, int sentDimmerValue, int sentSpeedValue,
                                         bool& beyondRegistry) {
    beyondRegistry = false;
    bool chosen = doc != 0;
    try {
        if (doc == 0) {
            const int count = DocumentCount;
            for (int i = 1; i <= count && doc == 0; ++i) {
                frmPlayBackControl* p = slot(i);
                if (p && !p->getTimerStatus() && p->returnCurrentSequence(false).isEmpty()) {
                    doc = p->myPlaybackNumber;
                    chosen = true;
                }
            }
            if (!chosen) {
                const int next = DocumentCount + 1;
                clkAddPlaybackControl(0, false, false, false);
                frmPlayBackControl* p = slot(next);
                if (!p || next > DocumentCount) {
                    beyondRegistry = true;
                    return 0;
                }
                doc = p->myPlaybackNumber;
                chosen = true;
            }
        }
        const int count = DocumentCount;
        for (int i = 1; i <= count; ++i) {
            frmPlayBackControl* p = slot(i);
            if (!p || p->myPlaybackNumber != doc) continue;
            p->loadSeqenceIntoMemory(sequenceName, crossFade);
            // A file the playback did not take (unreadable, or for universes
            // the show lacks) is not played: its empty cue list, started,
            // would run as the current playback and hold it over the
            // programmer's writes.
            if (p->theSequenceFilename != sequenceName) continue;
            QString caption = libParsePath::parsePath(sequenceName, 4) + QStringLiteral("  (") +
                              QStringLiteral(" Playback") + QLatin1Char(' ') + QString::number(doc) +
                              QLatin1Char(')');
            if (doc >= 1 && doc < 9 && ZLC1::playbackLabels.inRange(doc))
                caption += QLatin1Char('\'') + ZLC1::playbackLabels(doc) + QLatin1Char('\'');
            p->setWindowTitle(caption);
            if (!doNotFadeCurrent) {
                const bool overRide = p->overRideCrossFadeTimes;
                const bool fromCurrent = p->fadeFromCurrentScene;
                setDimmerValue(sentDimmerValue, doc, false);
                int one = 1;
                if (fromCurrent && !overRide) {
                    p->fadeFromCurrent(one, true, 0);
                } else {
                    p->fadeFromCurrent(one, false, 0);
                    p->cmdGo_Click();
                }
                if (sentSpeedValue > 0) p->setFadeTimeSliderValue(sentSpeedValue);
            }
        }
        warnWhileProgramming();
        if (!inTick_) runPendingStepCommands();
        return doc;
    } catch (const std::exception& e) {
        reportError(QStringLiteral("loadSequenceInDoc"), e);
        return chosen ? doc : 0;
    }
}

void frmPlayBackManager::playLoadedSequence(int playBackNumber, bool fadeFrom, bool autoMode,
                                            bool fromStack) {
    frmPlayBackControl* p = findPlayback(playBackNumber);
    if (!p) {
        clkAddPlaybackControl(ZLC1::currentPlayback, false, false, false);
        p = findPlayback(ZLC1::currentPlayback);
        if (!p) return;
        fadeFrom = false;
        fromStack = false;
    }
    playback::PlaybackOps& ops = playback::opsOf(*p);
    if (fromStack)
        p->loadSeqenceIntoMemory(p->theSequenceFilename, false);
    else
        p->releaseMyLoneChannels();
    ops.setFadeTimesFromMainDesk(false);
    p->cmdGo_Click();
    if (autoMode) ops.setAutoTrigger(2, false);
    if (fadeFrom) {
        int step = p->returnMyCurrentStep();
        p->fadeFromCurrent(step, true, 0);
    }
    warnWhileProgramming();
    if (!inTick_) runPendingStepCommands();
}

void frmPlayBackManager::reDimAllPlaybackControls() {
    const int count = DocumentCount;
    for (int i = 1; i <= count; ++i)
        if (frmPlayBackControl* p = slot(i)) p->unload();
    DocumentCount = 0;
    PlaybackRegistry.redim(0, 0);
    PlaybackRegistry(0) = nullptr;
}

// ---------------------------------------------------------------------------
// Master tick

void frmPlayBackManager::setUpMasterTick() {
    namespace mgf = miscGlobalFunctions;
    const QString v =
        mgf::readIniValue(mgf::settingsFile(), QLatin1String(mgf::refreshRateSection),
                          QLatin1String(mgf::refreshRateKey), QLatin1String(mgf::refreshRateDefault));
    const double ms = platform::val(v);
    // Outside the usable range the timer keeps the interval it has (50 at start).
    if (mgf::refreshRateUsable(ms)) HiResTimer1.setInterval(static_cast<int>(ms));
}

void frmPlayBackManager::reportTickError(const QString& text, bool box) {
    // Reached from a timer: never block, and say it once while it repeats.
    tickHadError_ = true;
    if (text == lastTickError_) return;
    lastTickError_ = text;
    if (box)
        platform::notify(text);
    else
        writeAppLog(text);
}

void frmPlayBackManager::runMasterTick(playback::TickKind kind) {
    using playback::TickKind;
    // What is queued while this tick runs waits for the next one; a pumped
    // tick or a catch-up step leaves it all for the next full tick.
    std::vector<std::function<void()>> due;
    if (kind == TickKind::full) due.swap(afterTick_);
    inTick_ = true;
    tickKind_ = kind;
    tickHadError_ = false;
    struct Done {
        bool& b;
        playback::TickKind& k;
        ~Done() {
            b = false;
            k = playback::TickKind::full;
            platform::WindowWork::setHolding(false);
        }
    } done{inTick_, tickKind_};
    // The windows the engine moves wait for the frame (sendDmxFrame ends it).
    platform::WindowWork::setHolding(true);
    toShow_.clear();
    playback::TickBuffers frame{ZLC1::dmxValues, ZLC1::lastSentValues};
    const int last = kind == TickKind::full     ? std::numeric_limits<int>::max()
                     : kind == TickKind::pumped ? playback::tickorder::frameSend
                                                : playback::tickorder::frameSend - 1;
    tickSources.run(frame, last);
    // A clean tick ends the repeat: the next error is reported again.
    if (!tickHadError_) lastTickError_.clear();
    for (const auto& then : due)
        then();
}

bool frmPlayBackManager::afterNextTick(std::function<void()> then) {
    if (!HiResTimer1.enabled()) return false;
    afterTick_.push_back(std::move(then));
    return true;
}

// Playbacks, in slot order, each reached through its slot's Tag.
void frmPlayBackManager::runPlaybacks() {
    const int count = DocumentCount;
    runningNumbers_.clear();
    for (int i = 1; i <= count; ++i)
        if (frmPlayBackControl* p = slot(i); p && p->getTimerStatus())
            runningNumbers_.push_back(p->myPlaybackNumber);
    auto& owners = tickOwners();
    // The owners are walked again only when some channel may have changed hands.
    owners.refresh(runningNumbers_, ZLC1::numberOfChannels);
    // The colours of the heads nobody owns wait for the last playback; a
    // playback not numbered yet counts the unowned channels as its own, so
    // with one running they are coloured as each asks.
    struct ColourTick {
        bool on;
        ~ColourTick() {
            if (on) playback::colourMixers::endTick();
        }
    } colourTick{std::find(runningNumbers_.begin(), runningNumbers_.end(), 0) == runningNumbers_.end()};
    if (colourTick.on) playback::colourMixers::beginTick();
    // The passes write only channels their playback owns; the universes
    // those lie in are marked before and after each pass, as a pass may take
    // channels. A channel changing hands otherwise, or a playback not known
    // to the index, leaves the send to compare every universe.
    const uint64_t ownersAtStart = std::as_const(ZLC1::channelOwner).generation();
    passesOnly_ =
        colourTick.on && sendKnown_ && std::as_const(ZLC1::dmxValues).generation() == levelsAfterSend_;
    passUniverses_.assign(static_cast<size_t>((std::max<long>(0, ZLC1::numberOfChannels) + 511) / 512), 0);
    auto markOwned = [&](const std::vector<int32_t>* owned) {
        if (!passesOnly_) return;
        if (!owned) {
            passesOnly_ = false;
            return;
        }
        // Ascending: one search per universe touched.
        for (auto it = owned->begin(); it != owned->end();) {
            const long u = (long(*it) - 1) / 512;
            if (u < 0 || u >= long(passUniverses_.size())) {
                passesOnly_ = false;
                return;
            }
            passUniverses_[static_cast<size_t>(u)] = 1;
            it = std::lower_bound(it, owned->end(), static_cast<int32_t>((u + 1) * 512 + 1));
        }
    };
    for (int i = 1; i <= count; ++i) {
        frmPlayBackControl* s = slot(i);
        if (!s) continue;
        frmPlayBackControl* p = slot(s->tagSlot());
        if (!p || !p->getTimerStatus()) continue;
        const std::vector<int32_t>* owned = owners.channelsOf(p->myPlaybackNumber);
        markOwned(owned);
        try {
            // Shown once the frame is out: a window's first show can take
            // longer than the lead the tick was aimed with.
            if (!p->Visible() && tickKind_ == playback::TickKind::full) toShow_.emplace_back(p);
            p->setOwnedChannels(owned, owners.version());
            p->tmrPlayBackEvent_Timer();
            p->setOwnedChannels(nullptr);
            if (tickKind_ != playback::TickKind::catchUp) p->showProgress();
        } catch (const std::exception& e) {
            p->setOwnedChannels(nullptr);
            reportTickError(QStringLiteral("Playback ") + QString::number(p->myPlaybackNumber) +
                                QStringLiteral(": ") + errorText(e),
                            false);
        }
        p->clearTookChannels();
        if (owners.refresh(runningNumbers_, ZLC1::numberOfChannels))
            markOwned(owners.channelsOf(p->myPlaybackNumber));
    }
    if (std::as_const(ZLC1::channelOwner).generation() != ownersAtStart) passesOnly_ = false;
    levelsAfterPasses_ = std::as_const(ZLC1::dmxValues).generation();
}

// The hidden playbacks that ran this tick, and the window work the engine
// asked for, now that their frame is out.
void frmPlayBackManager::showRunningWindows() {
    std::vector<QPointer<frmPlayBackControl>> show;
    show.swap(toShow_);
    for (const QPointer<frmPlayBackControl>& p : show) {
        // A pass that ended the playback (a fade-out done) hid it on purpose.
        if (!p || p->Visible() || !p->getTimerStatus()) continue;
        try {
            p->setVisible(true);
            p->showProgress();
        } catch (const std::exception& e) {
            reportTickError(QStringLiteral("Playback ") + QString::number(p->myPlaybackNumber) +
                                QStringLiteral(": ") + errorText(e),
                            false);
        }
    }
    try {
        platform::WindowWork::run();
    } catch (const std::exception& e) {
        reportTickError(errorText(e), false);
    }
}

// The palette window's display of what went out.
void frmPlayBackManager::runPaletteDisplay() {
    auto& palettes = services::paletteWindow();
    try {
        palettes.updateDMXValueDisplay(false);
        palettes.loadAllSelectedFixturePositions(false);
    } catch (const std::exception& e) {
        reportTickError(QStringLiteral("Palette display: ") + errorText(e), false);
    }
}

// Matrix preview, the clock and timers, the fade-delay check: an error ends
// the tick.
void frmPlayBackManager::runPollers() {
    try {
        if (services::ledMatrix().matrixVisible()) drawMatrixPreview();
        ++tickCounter;
        if (tickCounter > 25) {
            services::appShell().showTime();
            services::buttonAutomation().checkTimers();
            tickCounter = 0;
        }
        services::buttonScreen().checkDoneWithFadeDelay();
    } catch (const std::exception& e) {
        reportTickError(QStringLiteral(" Error Updating Matrix:") + errorText(e), true);
    }
}

void frmPlayBackManager::drawMatrixPreview() {
    auto& matrix = services::ledMatrix();
    int theStep = 0;
    if (frmPlayBackControl* cur = findPlayback(ZLC1::currentPlayback)) theStep = cur->returnMyCurrentStep();
    const QString name = matrix.matrixName();
    const long fixtures = ZLC1::numberOfFixtures;
    for (long j = 1; j <= fixtures; ++j) {
        if (ZLC1::fixtureIsMatrix(j) != QLatin1String("YesMatrix") || ZLC1::fixtureMatrixName(j) != name)
            continue;
        const long redChannel = ZLC1::lightClasses(ZLC1::fixtureLightClass(j)).redChannel;
        const int colour =
            std::as_const(ZLC1::channelDisplayColor)(ZLC1::fixtureStartChannel(j) + redChannel);
        matrix.drawMatrix(ZLC1::fixtureMatrixColumn(j) - 1, ZLC1::fixtureMatrixRow(j) - 1, colour, theStep);
    }
}

void frmPlayBackManager::runPendingStepCommands() {
    // Commands started by commands (a load whose first step has a command of
    // its own) join the end of this queue instead of running inside the one
    // that caused them.
    if (runningCommands_) return;
    runningCommands_ = true;
    struct Done {
        bool& b;
        ~Done() { b = false; }
    } done{runningCommands_};

    struct Pending {
        QPointer<frmPlayBackControl> from;
        playback::StepCommand command;
        int depth;
        std::shared_ptr<QSet<QString>> chain; // the sequences whose commands led here
    };
    std::deque<Pending> queue;
    auto same = [](const playback::StepCommand& a, const playback::StepCommand& b) {
        return a.playbackNumber == b.playbackNumber && a.step == b.step && a.command == b.command &&
               a.sequenceFile == b.sequenceFile;
    };
    auto gather = [&](int depth, const std::shared_ptr<QSet<QString>>& chain) {
        const int count = DocumentCount;
        for (int i = 1; i <= count; ++i)
            if (frmPlayBackControl* p = slot(i); p && p->hasStepCommands())
                for (playback::StepCommand& c : p->takeStepCommands()) {
                    // A step reached twice before its command ran (a load's fade into
                    // step 1 and the GO after it) runs its command once.
                    const bool waiting = std::any_of(queue.begin(), queue.end(), [&](const Pending& q) {
                        return q.from == p && same(q.command, c);
                    });
                    if (waiting) continue;
                    auto files = chain ? chain : std::make_shared<QSet<QString>>();
                    files->insert(c.sequenceFile);
                    queue.push_back(Pending{p, std::move(c), depth, std::move(files)});
                }
    };
    gather(0, nullptr);
    while (!queue.empty()) {
        Pending next = std::move(queue.front());
        queue.pop_front();
        if (!next.from) continue;
        const playback::StepCommand& c = next.command;
        if (next.depth >= playback::clsEventEngine::maxChainDepth) {
            // A sequence that loads itself, or two that load each other.
            // Said once for the sequences involved, whichever of them began it.
            QStringList files = next.chain->values();
            files.sort();
            const QString key = files.join(QLatin1Char('|'));
            if (!endlessChains_.contains(key)) {
                endlessChains_.insert(key);
                writeAppLog(QStringLiteral("Step commands of playback ") + QString::number(c.playbackNumber) +
                            QStringLiteral(" (") + c.sequenceFile +
                            QStringLiteral(") keep starting each other; the chain was stopped after ") +
                            QString::number(playback::clsEventEngine::maxChainDepth) +
                            QStringLiteral(" commands"));
            }
            continue;
        }
        playback::eventEngineOf(*next.from)
            .readAndExecuteEventString(c.command, c.playbackNumber, c.sequenceFile, c.step);
        if (c.hasTransparency) playback::eventTargets().updateTransperancy(c.sequenceFile, c.transparency);
        gather(next.depth + 1, next.chain);
    }
}

// ---------------------------------------------------------------------------
// Frame send

void frmPlayBackManager::addSink(OutputSink* sink) {
    if (sink && std::find(sinks_.begin(), sinks_.end(), sink) == sinks_.end()) sinks_.push_back(sink);
}

void frmPlayBackManager::removeSink(OutputSink* sink) {
    playback::outputThread().forgetSinks();
    sinks_.erase(std::remove(sinks_.begin(), sinks_.end(), sink), sinks_.end());
}

void frmPlayBackManager::clearSinks() {
    playback::outputThread().forgetSinks();
    sinks_.clear();
}

namespace {

// 512 levels into the universe's bytes, an inverted one as 255 - v, which
// for a byte is an exclusive or with 255; false, with the bytes unfinished,
// when some level is not a byte.
#if defined(__x86_64__) && defined(__GNUC__)
// The same, 32 levels at a time, on the machines that have the instructions.
__attribute__((target("avx2"))) bool packBytesAvx2(const qint32* levels, const uint8_t* flags,
                                                   uint8_t* bytes) {
    const __m256i invert = _mm256_set1_epi8(playback::channelFlags::Invert);
    // The 256-bit packs work per 128-bit half: this puts the groups of four
    // back in channel order.
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    __m256i any = _mm256_setzero_si256();
    for (int i = 0; i < 512; i += 32) {
        const auto* in = reinterpret_cast<const __m256i*>(levels + i);
        const __m256i a = _mm256_loadu_si256(in), b = _mm256_loadu_si256(in + 1);
        const __m256i c = _mm256_loadu_si256(in + 2), d = _mm256_loadu_si256(in + 3);
        any = _mm256_or_si256(any, _mm256_or_si256(_mm256_or_si256(a, b), _mm256_or_si256(c, d)));
        const __m256i packed = _mm256_permutevar8x32_epi32(
            _mm256_packus_epi16(_mm256_packs_epi32(a, b), _mm256_packs_epi32(c, d)), order);
        const __m256i f = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(flags + i));
        const __m256i flip = _mm256_cmpeq_epi8(_mm256_and_si256(f, invert), invert);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(bytes + i), _mm256_xor_si256(packed, flip));
    }
    return _mm256_testz_si256(any, _mm256_set1_epi32(~0xFF)) != 0;
}

bool packHasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

bool packBytes(const qint32* levels, const uint8_t* flags, uint8_t* bytes) {
    static_assert(playback::channelFlags::Invert == 1 << 5);
#if defined(__x86_64__) && defined(__GNUC__)
    if (packHasAvx2()) return packBytesAvx2(levels, flags, bytes);
#endif
#if defined(__SSE2__)
    const __m128i invert = _mm_set1_epi8(playback::channelFlags::Invert);
    __m128i any = _mm_setzero_si128();
    for (int i = 0; i < 512; i += 16) {
        const auto* in = reinterpret_cast<const __m128i*>(levels + i);
        const __m128i a = _mm_loadu_si128(in), b = _mm_loadu_si128(in + 1);
        const __m128i c = _mm_loadu_si128(in + 2), d = _mm_loadu_si128(in + 3);
        any = _mm_or_si128(any, _mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d)));
        // Levels in 0..255 pass both saturating packs unchanged.
        const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, d));
        const __m128i f = _mm_loadu_si128(reinterpret_cast<const __m128i*>(flags + i));
        const __m128i flip = _mm_cmpeq_epi8(_mm_and_si128(f, invert), invert);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes + i), _mm_xor_si128(packed, flip));
    }
    return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(any, 8), _mm_setzero_si128())) == 0xFFFF;
#else
    uint32_t outside = 0;
    for (int i = 0; i < 512; ++i)
        outside |= static_cast<uint32_t>(levels[i]) & ~0xFFu;
    if (outside != 0) return false;
    for (int i = 0; i < 512; ++i)
        bytes[i] = static_cast<uint8_t>(levels[i] ^ (((flags[i] >> 5) & 1) * 0xFF));
    return true;
#endif
}

} // namespace

void frmPlayBackManager::sendDmxFrame() {
    platform::WindowWork::setHolding(false);
    auto& io = services::dmxInterfaces();
    // An interface is open, or Art-Net is on (then every universe goes out
    // over Art-Net, with or without an interface).
    const bool dongle = Main::DMXDongle || Main::artNetEnabled;
    const long channels = ZLC1::numberOfChannels;
    playback::OutputThread& out = playback::outputThread();
    playback::WireFrame& wire = out.back();
    wire.clear();
    if (dongle) {
        // A universe the show drops gets dark frames: a node holds the last
        // frame it was sent, and would keep the earlier show's dimmers lit.
        if (channels < sentChannels_) {
            droppedChannels_ = std::max(droppedChannels_, sentChannels_);
            darkSendsLeft_ = 3;
        }
        sentChannels_ = channels;
        const long darkTop = darkSendsLeft_ > 0 ? droppedChannels_ : 0;
        if (darkSendsLeft_ > 0 && --darkSendsLeft_ == 0) droppedChannels_ = 0;
        sendList_.clear();
        for (OutputSink* s : io.outputSinks())
            sendList_.push_back(s);
        sendList_.insert(sendList_.end(), sinks_.begin(), sinks_.end());
        // The sinks that repeat the interfaces' universes, in the send's order.
        followers_.clear();
        for (OutputSink* s : sendList_)
            if (s && s->followsInterfaces() && s->inOutputMode()) followers_.push_back(s);

        // Owners in blind mode, asked once per send rather than per channel.
        blindOwners_.clear();
        const int count = DocumentCount;
        for (int i = 1; i <= count; ++i) {
            frmPlayBackControl* p = slot(i);
            if (!p || p->myPlaybackNumber == 0 || !p->getBlindMode()) continue;
            if (findPlayback(p->myPlaybackNumber) == p) blindOwners_.push_back(p->myPlaybackNumber);
        }
        // Only a blind owner's channels read the blind store.
        if (!blindOwners_.empty()) playback::ownership::syncBlindValues();

        // The shared arrays always span the show; never read past them if not.
        const long arraysTop = std::min({ZLC1::dmxValues.ubound(), ZLC1::channelInvert.ubound(),
                                         ZLC1::channelOwner.ubound(), ZLC1::blindValues.ubound()});
        const size_t sinkCount = sendList_.size();
        const uint8_t* allFlags = playback::channelFlags::of(channels);
        for (size_t k = 0; k < sinkCount; ++k) {
            OutputSink* sink = sendList_[k];
            if (!sink || sink->followsInterfaces() || !sink->inOutputMode()) continue;
            const long u = sink->universeNumber();
            if (u < 1) continue;
            if (channels < u * 512 || arraysTop < u * 512) {
                if (channels < u * 512 && u * 512 <= darkTop) {
                    const int dark = wire.addUniverse();
                    wire.universes[static_cast<size_t>(dark)].fill(0);
                    wire.packets.push_back({sink, static_cast<int>(u), false, dark});
                    for (OutputSink* follower : followers_)
                        if (const long fu = follower->universeNumber(); fu == 0 || fu == u)
                            wire.packets.push_back({follower, static_cast<int>(u), true, dark});
                }
                continue;
            }
            const long base = (u - 1) * 512;
            const auto* levelsIn = std::as_const(ZLC1::dmxValues).ptr(base + 1);
            const uint8_t* flags = allFlags + base;
            const auto* owner = std::as_const(ZLC1::channelOwner).ptr(base + 1);
            const auto* blind = std::as_const(ZLC1::blindValues).ptr(base + 1);
            const int* blindBegin = blindOwners_.data();
            const int* blindEnd = blindBegin + blindOwners_.size();
            const bool anyBlind = blindBegin != blindEnd;
            const int levels = wire.addUniverse();
            uint8_t* bytes = wire.universes[static_cast<size_t>(levels)].data();
            if (anyBlind || !packBytes(levelsIn, flags, bytes)) {
                for (int i = 0; i < 512; ++i) {
                    long v = levelsIn[i];
                    if (flags[i] & playback::channelFlags::Invert) v = std::labs(v - 255);
                    const int o = owner[i];
                    if (o != 0 && std::find(blindBegin, blindEnd, o) != blindEnd) v = blind[i];
                    bytes[i] = static_cast<uint8_t>(std::clamp<long>(v, 0, 255));
                }
            }
            wire.packets.push_back({sink, static_cast<int>(u), false, levels});
            for (OutputSink* follower : followers_) {
                const long fu = follower->universeNumber();
                if (fu != 0 && fu != u) continue;
                wire.packets.push_back({follower, static_cast<int>(u), true, levels});
            }
        }
    }
    // The wire sends it at its deadline (at once while the tick is stepped by
    // hand), from which the tick aims its next; what failed since the last
    // frame is reported here, on the tick.
    HiResTimer1.framePublished(out.publish());
    for (const QString& failure : out.takeErrors())
        reportTickError(failure, false);

    // Only the universes that changed since the last send are copied: a show
    // of many universes with few moving pays for those few. When only the
    // passes wrote levels since, only the universes they may have written
    // are compared.
    const long top = std::min({channels, ZLC1::dmxValues.ubound(), ZLC1::lastSentValues.ubound()});
    const bool onlyPasses = passesOnly_ &&
                            std::as_const(ZLC1::dmxValues).generation() == levelsAfterPasses_ &&
                            std::as_const(ZLC1::lastSentValues).generation() == sentAfterSend_;
    if (top >= 1) {
        const auto* from = std::as_const(ZLC1::dmxValues).ptr(1);
        const auto* sent = std::as_const(ZLC1::lastSentValues).ptr(1);
        qint32* into = nullptr;
        for (long at = 0; at < top; at += 512) {
            const size_t u = static_cast<size_t>(at / 512);
            if (onlyPasses && u < passUniverses_.size() && !passUniverses_[u]) continue;
            const size_t bytes = static_cast<size_t>(std::min<long>(512, top - at)) * sizeof(*from);
            if (std::memcmp(sent + at, from + at, bytes) == 0) continue;
            if (!into) into = ZLC1::lastSentValues.ptr(1);
            std::memcpy(into + at, from + at, bytes);
        }
    }
    levelsAfterSend_ = std::as_const(ZLC1::dmxValues).generation();
    sentAfterSend_ = std::as_const(ZLC1::lastSentValues).generation();
    sendKnown_ = true;
    io.afterFrameSend();
    // The console's captions follow the current playback once the frame is
    // out: a press that changed it must not wait for them.
    if (ZLC1::currentPlayback != lastCaptionPlayback) {
        lastCaptionPlayback = ZLC1::currentPlayback;
        try {
            auto& console = services::programmer();
            if (const auto caption = console.returnSequenceNameForCurrentChaser())
                console.setAllPlaybacksCaption(*caption);
        } catch (const std::exception& e) {
            reportTickError(QStringLiteral("sendDmxFrame: ") + errorText(e), false);
        }
    }
}

void frmPlayBackManager::stopDMXOutput() {
    Main::DMXDongle = false;
    playback::outputThread().forgetSinks();
    if (!services::appShell().oneConsole())
        setWindowTitle(QStringLiteral("Dmx to USB Interface Disconected, Please Check USB Cable"));
}

// ---------------------------------------------------------------------------
// Window events

void frmPlayBackManager::Form_Load() {
    miscGlobalFunctions::saveOrRestoreFormPosition(*this, QStringLiteral("GET"));
}

void frmPlayBackManager::Form_Unload() {
    miscGlobalFunctions::saveOrRestoreFormPosition(*this, QStringLiteral("SET"));
    for (int i = 1; i <= DocumentCount; ++i)
        PlaybackRegistry(i) = nullptr;
}

void frmPlayBackManager::closeEvent(QCloseEvent* e) {
    // Closing the frame is the console's shutdown, which unloads the windows.
    if (services::programmer().closeProgram()) {
        e->ignore();
        return;
    }
    QMainWindow::closeEvent(e);
}
