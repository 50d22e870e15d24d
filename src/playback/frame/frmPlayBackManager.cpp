#include "playback/frame/frmPlayBackManager.h"

#include "core/AppLog.h"
#include "core/CoreSeams.h"
#include "core/ErrorReport.h"
#include "core/Main.h"
#include "core/Seams.h"
#include "core/ZLC1.h"
#include "core/libParsePath.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/AppShell.h"
#include "core/services/DmxInterfaces.h"
#include "core/services/PlaybackFrame.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/Numeric.h"
#include "platform/ProgramFolder.h"
#include "playback/engine/PlaybackOps.h"
#include "playback/engine/frmPlayBackControl.h"
#include "playback/frame/OutputSink.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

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

frmPlayBackManager::frmPlayBackManager() : mdi_(new QMdiArea(this)) {
    setObjectName(QStringLiteral("frmPlayBackManager"));
    setWindowTitle(QStringLiteral("DMX Lighting Software"));
    setCentralWidget(mdi_);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    mdi_->setBackground(Qt::black);
    PlaybackRegistry.redim(0, 0);
    HiResTimer1.setInterval(50);
    HiResTimer1.onTick = [this] { runMasterTick(); };
}

void frmPlayBackManager::installSeams() {
    auto& fr = seams::frame();
    fr.reDimAllPlaybackControls = [] { instance().reDimAllPlaybackControls(); };
    fr.slotCount = [] { return instance().DocumentCount; };
    fr.getMaxSteps = [](int p) { return instance().getMaxSteps(p); };
    fr.setTickEnabled = [](bool on) { instance().HiResTimer1.setEnabled(on); };
    fr.tickEnabled = [] { return instance().HiResTimer1.enabled(); };
    fr.setCaption = [](const QString& c) { instance().setWindowTitle(c); };
    playback::ownership::setPriorityLookup([](int n) { return instance().reportPlayBackPriority(n); });
    auto& ops = seams::frameOps();
    ops.setUpMasterTick = [] { instance().setUpMasterTick(); };
    ops.clkAddPlaybackControl = [](int n, bool fromMain, bool makeVisible, bool live) {
        instance().clkAddPlaybackControl(n, fromMain, makeVisible, live);
    };
    ops.stopDMXOutput = [] { instance().stopDMXOutput(); };
    ops.reportPlayBackPriority = [](int n) { return instance().reportPlayBackPriority(n); };
    ops.returnIfPlaybackIsBlind = [](int n) { return instance().returnIfPlaybackIsBlind(n); };
    auto& core = seams::showCore();
    // A dropped file keeps the playback's dimmer: a dimmer of 0 would play it dark.
    core.loadSequenceInDoc = [](int n, const QString& file) {
        const frmPlayBackControl* p = instance().findPlayback(n);
        instance().loadSequenceInDoc(n, file, false, false, p ? p->getDimmerValue() : 100, 0);
    };
    core.playLoadedSequence = [](int n) { instance().playLoadedSequence(n, true, true, false); };
}

namespace {

class Service final : public services::PlaybackFrame {
  public:
    bool getChaserFlag(long n) override {
        frmPlayBackControl* p = frmPlayBackManager::instance().findPlayback(static_cast<int>(n));
        return p && p->getTimerStatus();
    }
    void updatePlaybacksColorMixers(long n) override {
        frmPlayBackManager::instance().updatePlaybacksColorMixers(static_cast<int>(n));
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
    if (auto& f = seams::playbackOut().returnSequenceNameForCurrentChaser) f();
}

int frmPlayBackManager::getMaxSteps(int theDoc) const {
    frmPlayBackControl* p = findPlayback(theDoc);
    return p ? p->giveMeMaxStep() : 0;
}

void frmPlayBackManager::giveMeMaxStepsInDoc(int theDoc, int& theAmount) const {
    if (frmPlayBackControl* p = findPlayback(theDoc)) theAmount = p->giveMeMaxStep();
}

void frmPlayBackManager::cascadePlaybacks() {
    mdi_->cascadeSubWindows();
}

void frmPlayBackManager::forwardToolbarClick(int) {
    // The toolbar comes with the application shell.
}

void frmPlayBackManager::mouseWheel(int, int, int, int) {}

int frmPlayBackManager::reportPlayBackPriority(int thePlayback) const {
    frmPlayBackControl* p = findPlayback(thePlayback);
    return p ? p->returnMyPlayBackPriority() : 0;
}

void frmPlayBackManager::setBlindVal(long theChannel, int32_t theValue, int32_t theTimer) {
    playback::ownership::setBlindVal(theChannel, theValue, theTimer);
}

frmPlayBackControl* frmPlayBackManager::makePlayback() {
    auto* p = new frmPlayBackControl();
    QMdiSubWindow* sub = mdi_->addSubWindow(p);
    p->setSubWindow(sub);
    p->setVisible(false);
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
    if (auto& f = seams::playbackOut().loadAnotherFader)
        f(last->myPlaybackNumber, last->PlaybackAlias, QString::number(last->myPlaybackNumber));
}

void frmPlayBackManager::clkAddPlaybackControl(int forceNumber, bool fromMain, bool makeVisible,
                                               bool livePlayback) {
    auto newSlot = [this]() -> frmPlayBackControl* {
        ++DocumentCount;
        PlaybackRegistry.redim(0, DocumentCount);
        frmPlayBackControl* p = makePlayback();
        PlaybackRegistry(DocumentCount) = p;
        p->Tag = QString::number(DocumentCount);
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

void frmPlayBackManager::runMasterTick() {
    inTick_ = true;
    tickHadError_ = false;
    struct Done {
        bool& b;
        ~Done() { b = false; }
    } done{inTick_};

    // 1. Playbacks, in slot order, each reached through its slot's Tag.
    const int count = DocumentCount;
    runningNumbers_.clear();
    for (int i = 1; i <= count; ++i)
        if (frmPlayBackControl* p = slot(i); p && p->getTimerStatus())
            runningNumbers_.push_back(p->myPlaybackNumber);
    auto& owners = tickOwners();
    // The owners are walked again only when some channel may have changed hands.
    owners.refresh(runningNumbers_, ZLC1::numberOfChannels);
    for (int i = 1; i <= count; ++i) {
        frmPlayBackControl* s = slot(i);
        if (!s) continue;
        frmPlayBackControl* p = slot(s->Tag.toInt());
        if (!p || !p->getTimerStatus()) continue;
        try {
            if (!p->Visible()) p->setVisible(true);
            p->setOwnedChannels(owners.channelsOf(p->myPlaybackNumber));
            p->tmrPlayBackEvent_Timer();
            p->setOwnedChannels(nullptr);
        } catch (const std::exception& e) {
            p->setOwnedChannels(nullptr);
            reportTickError(QStringLiteral("Playback ") + QString::number(p->myPlaybackNumber) +
                                QStringLiteral(": ") + errorText(e),
                            false);
        }
        p->clearTookChannels();
        owners.refresh(runningNumbers_, ZLC1::numberOfChannels);
    }

    // 2. Frame send (traps its own errors).
    sendDmxFrame();

    // 3. Palette window.
    auto& out = seams::playbackOut();
    try {
        if (out.updateDMXValueDisplay) out.updateDMXValueDisplay(false);
        if (out.loadAllSelectedFixturePositions) out.loadAllSelectedFixturePositions(false);
    } catch (const std::exception& e) {
        reportTickError(QStringLiteral("Palette display: ") + errorText(e), false);
    }

    // 4 to 6: an error ends the tick.
    try {
        if (out.matrixVisible && out.matrixVisible()) drawMatrixPreview();
        ++tickCounter;
        if (tickCounter > 25) {
            if (out.showTime) out.showTime();
            if (out.checkTimers) out.checkTimers();
            tickCounter = 0;
        }
        if (out.checkDoneWithFadeDelay) out.checkDoneWithFadeDelay();
    } catch (const std::exception& e) {
        reportTickError(QStringLiteral(" Error Updating Matrix:") + errorText(e), true);
    }

    runPendingStepCommands();
    // A clean tick ends the repeat: the next error is reported again.
    if (!tickHadError_) lastTickError_.clear();
}

void frmPlayBackManager::drawMatrixPreview() {
    auto& out = seams::playbackOut();
    int theStep = 0;
    if (frmPlayBackControl* cur = findPlayback(ZLC1::currentPlayback)) theStep = cur->returnMyCurrentStep();
    const QString name = out.matrixName ? out.matrixName() : QString();
    const long fixtures = ZLC1::numberOfFixtures;
    for (long j = 1; j <= fixtures; ++j) {
        if (ZLC1::fixtureIsMatrix(j) != QLatin1String("YesMatrix") || ZLC1::fixtureMatrixName(j) != name)
            continue;
        const long redChannel = ZLC1::lightClasses(ZLC1::fixtureLightClass(j)).redChannel;
        const int colour = platform::toInt32(
            platform::val(ZLC1::channelDisplayColor(ZLC1::fixtureStartChannel(j) + redChannel)));
        if (out.drawMatrix)
            out.drawMatrix(ZLC1::fixtureMatrixColumn(j) - 1, ZLC1::fixtureMatrixRow(j) - 1, colour, theStep);
    }
}

void frmPlayBackManager::runPendingStepCommands() {
    auto& out = seams::playbackOut();
    const int count = DocumentCount;
    for (int i = 1; i <= count; ++i) {
        frmPlayBackControl* p = slot(i);
        if (!p || !p->hasStepCommands()) continue;
        for (const playback::StepCommand& c : p->takeStepCommands()) {
            try {
                if (out.readAndExecuteEventString)
                    out.readAndExecuteEventString(c.command, c.playbackNumber, c.sequenceFile);
                if (c.hasTransparency && out.updateTransperancy)
                    out.updateTransperancy(c.sequenceFile, c.transparency);
            } catch (const std::exception& e) {
                reportTickError(QStringLiteral("Error in Sequence Step, Sequence Data has an Error") +
                                    errorText(e),
                                false);
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Frame send

void frmPlayBackManager::addSink(OutputSink* sink) {
    if (sink && std::find(sinks_.begin(), sinks_.end(), sink) == sinks_.end()) sinks_.push_back(sink);
}

void frmPlayBackManager::removeSink(OutputSink* sink) {
    sinks_.erase(std::remove(sinks_.begin(), sinks_.end(), sink), sinks_.end());
}

void frmPlayBackManager::clearSinks() {
    sinks_.clear();
}

void frmPlayBackManager::sendDmxFrame() {
    auto& out = seams::playbackOut();
    if (ZLC1::currentPlayback != lastCaptionPlayback) {
        lastCaptionPlayback = ZLC1::currentPlayback;
        try {
            if (out.returnSequenceNameForCurrentChaser) {
                const QString caption = out.returnSequenceNameForCurrentChaser();
                if (out.setAllPlaybacksCaption) out.setAllPlaybacksCaption(caption);
            }
        } catch (const std::exception& e) {
            reportTickError(QStringLiteral("sendDmxFrame: ") + errorText(e), false);
        }
    }

    auto& io = services::dmxInterfaces();
    // An interface is open, or Art-Net is on (then every universe goes out
    // over Art-Net, with or without an interface).
    const bool dongle = Main::DMXDongle || Main::artNetEnabled;
    const long channels = ZLC1::numberOfChannels;
    if (dongle) {
        sendList_.clear();
        for (OutputSink* s : io.outputSinks())
            sendList_.push_back(s);
        sendList_.insert(sendList_.end(), sinks_.begin(), sinks_.end());

        // Owners in blind mode, asked once per send rather than per channel.
        blindOwners_.clear();
        const int count = DocumentCount;
        for (int i = 1; i <= count; ++i) {
            frmPlayBackControl* p = slot(i);
            if (!p || p->myPlaybackNumber == 0 || !p->getBlindMode()) continue;
            if (findPlayback(p->myPlaybackNumber) == p) blindOwners_.push_back(p->myPlaybackNumber);
        }

        // The shared arrays always span the show; never read past them if not.
        const long arraysTop = std::min({ZLC1::dmxValues.ubound(), ZLC1::channelInvert.ubound(),
                                         ZLC1::channelOwner.ubound(), ZLC1::blindValues.ubound()});
        const size_t sinkCount = sendList_.size();
        for (size_t k = 0; k < sinkCount; ++k) {
            OutputSink* sink = sendList_[k];
            if (!sink || sink->followsInterfaces() || !sink->inOutputMode()) continue;
            const long u = sink->universeNumber();
            if (u < 1 || channels < u * 512 || arraysTop < u * 512) continue;
            const long base = (u - 1) * 512;
            auto* frame = ZLC1::frameBuffer.ptr(1);
            std::memcpy(frame, ZLC1::dmxValues.ptr(base + 1), 512 * sizeof(*frame));
            const auto* invert = std::as_const(ZLC1::channelInvert).ptr(base + 1);
            for (int i = 0; i < 512; ++i) {
                long v = frame[i];
                if (invert[i]) v = std::labs(v - 255);
                if (!blindOwners_.empty()) {
                    const int owner = std::as_const(ZLC1::channelOwner)(base + 1 + i);
                    if (owner != 0 &&
                        std::find(blindOwners_.begin(), blindOwners_.end(), owner) != blindOwners_.end())
                        v = ZLC1::blindValues(base + 1 + i);
                }
                // A level outside 0..255 is clamped for its channel only.
                v = std::clamp<long>(v, 0, 255);
                frame[i] = static_cast<std::remove_reference_t<decltype(frame[i])>>(v);
                frameBytes[static_cast<size_t>(i)] = static_cast<uint8_t>(v);
            }
            // One sink's failure never keeps the frame from the others.
            try {
                sink->sendDmxData(frameBytes.data());
            } catch (const std::exception& e) {
                reportTickError(QStringLiteral("sendDmxFrame ") + sink->sinkName() + QStringLiteral(": ") +
                                    errorText(e),
                                false);
            }
            for (size_t f = 0; f < sinkCount; ++f) {
                OutputSink* follower = sendList_[f];
                if (!follower || !follower->followsInterfaces() || !follower->inOutputMode()) continue;
                const long fu = follower->universeNumber();
                if (fu != 0 && fu != u) continue;
                try {
                    follower->sendUniverse(static_cast<int>(u), frameBytes.data());
                } catch (const std::exception& e) {
                    reportTickError(QStringLiteral("sendDmxFrame ") + follower->sinkName() +
                                        QStringLiteral(": ") + errorText(e),
                                    false);
                }
            }
        }
    }

    const long top = std::min({channels, ZLC1::dmxValues.ubound(), ZLC1::lastSentValues.ubound()});
    if (top >= 1)
        std::memcpy(ZLC1::lastSentValues.ptr(1), ZLC1::dmxValues.ptr(1),
                    static_cast<size_t>(top) * sizeof(*ZLC1::dmxValues.ptr(1)));
    io.afterFrameSend();
}

void frmPlayBackManager::stopDMXOutput() {
    Main::DMXDongle = false;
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
    if (auto& f = seams::playbackOut().closeProgram) {
        e->ignore();
        f();
        return;
    }
    QMainWindow::closeEvent(e);
}
