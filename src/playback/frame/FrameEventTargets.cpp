/*
 * Carries out the commands that step events send to the frame, by finding the playback window for
 * a number and acting on it, or by handing the call to a console service. installEventTargets
 * registers the single FrameEventTargets object that receives these commands. eventEngineOf gives
 * each playback window an engine of its own, kept in a child object. A command for a playback
 * number that is not found does nothing, or answers 0 where the playback is looked up for a value.
 */
#include "playback/frame/FrameEventTargets.h"

#include "core/ZLC1.h"
#include "core/services/ButtonAutomation.h"
#include "core/services/ButtonScreen.h"
#include "core/services/MediaPlayer.h"
#include "core/services/PlaybackFrame.h"
#include "core/services/Scheduler.h"
#include "platform/ProgramFolder.h"
#include "playback/engine/PlaybackOps.h"
#include "playback/engine/frmPlayBackControl.h"
#include "playback/frame/frmPlayBackManager.h"

#include <QDir>
#include <QObject>

namespace playback {

namespace {

frmPlayBackManager& frame() {
    return frmPlayBackManager::instance();
}

// Brings two spellings of a path to one form: "Sequences\a.USF" and "Sequences/./a.USF" both
// become "Sequences/a.USF". Letter case is kept, so paths that differ in case do not match.
QString comparable(QString path) {
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::cleanPath(path);
}

class FrameEventTargets final : public EventTargets {
  public:
    void stopLoadedSequence(int16_t n) override {
        frmPlayBackControl* p = frame().findPlayback(n);
        // Clears playbacks of priority 9 or lower; one at 10 or above ignores the stop command.
        if (p && p->returnMyPlayBackPriority() < 10) opsOf(*p).cmdClear_Click();
    }
    void playLoadedSequence(int16_t n, bool fadeFrom, bool autoMode, bool fromStack) override {
        frame().playLoadedSequence(n, fadeFrom, autoMode, fromStack);
    }
    void setTimerStatus(int32_t n) override {
        if (frmPlayBackControl* p = frame().findPlayback(n)) p->setTimerStatus();
    }
    void addPlayback(int32_t n) override { frame().clkAddPlaybackControl(n, false, false, false); }
    void loadSequenceInDoc(int32_t n, const QString& file, int dimmer) override {
        int doc = n;
        frame().loadSequenceInDoc(doc, file, false, false, dimmer, 0);
    }
    int dimmerValueOf(int n) override {
        frmPlayBackControl* p = frame().findPlayback(n);
        return p ? p->getDimmerValue() : 0;
    }
    // Walks the registry slots 1 to DocumentCount and starts the matrix on every playback with
    // this number, without stopping at the first. A slot may be empty, so the pointer is tested
    // before its number is read.
    void startAudioMatrix(const QString& matrix, int front, int back, int mode, int n) override {
        frmPlayBackManager& f = frame();
        for (int i = 1; i <= f.DocumentCount; ++i)
            if (frmPlayBackControl* p = f.slot(i); p && p->myPlaybackNumber == n)
                opsOf(*p).startAudioMatrix(matrix, front, back, mode);
    }
    void setChaseMode(int n, int mode) override {
        if (frmPlayBackControl* p = frame().findPlayback(n)) opsOf(*p).setAutoTrigger(mode, false);
    }
    // Returns the number of the first playback in registry order whose timer runs and whose file
    // matches, or 0 when none does. Playbacks without a file name are passed over before the paths
    // are compared.
    int runningPlaybackWithFile(const QString& path) override {
        const QString wanted = comparable(path);
        frmPlayBackManager& f = frame();
        for (int i = 1; i <= f.DocumentCount; ++i)
            if (frmPlayBackControl* p = f.slot(i); p && p->getTimerStatus() &&
                                                   !p->theSequenceFilename.isEmpty() &&
                                                   comparable(p->theSequenceFilename) == wanted)
                return p->myPlaybackNumber;
        return 0;
    }
    // From here on the overrides keep no state and pass their arguments unchanged to a console
    // service, which is fetched again on each call.
    void updateTransperancy(const QString& file, int level) override {
        services::mediaPlayer().updateTransperancy(file, level);
    }
    void refreshPageOnly() override { services::buttonScreen().refreshPageOnly(); }
    void startSchedule(const QString& file) override { services::scheduler().startSchedule(file); }
    void loadMediaPlayer() override { services::mediaPlayer().loadMediaPlayer(); }
    void setMediaFile(const QString& media, const QString& sequence, int dimmer,
                      const QString& notes) override {
        services::mediaPlayer().setMediaFile(media, sequence, dimmer, notes);
    }
    int masterShortcutFor(const QString& file) override {
        return services::buttonAutomation().masterShortcutFor(file);
    }
    void pressMasterShortcut(int button) override {
        services::buttonAutomation().pressMasterShortcut(button);
    }
    int highestSubmasterFader() override { return services::playbackFrame().highestSubmasterFader(); }
    void setSubmasterFader(int fader, double percent) override {
        services::playbackFrame().setSubmasterFader(fader, percent);
    }
};

// Ties an engine to the life of a playback window: as a QObject child it is deleted by Qt together
// with its parent.
class EngineHolder : public QObject {
  public:
    explicit EngineHolder(frmPlayBackControl& p) : QObject(&p) {
        setObjectName(QStringLiteral("clsEventEngine"));
    }
    clsEventEngine engine;
};

} // namespace

clsEventEngine& eventEngineOf(frmPlayBackControl& playback) {
    // EngineHolder has no Q_OBJECT and so no meta-object of its own, which is why dynamic_cast has
    // to tell it from the other children.
    for (QObject* child : playback.children())
        if (auto* h = dynamic_cast<EngineHolder*>(child)) return h->engine;
    // The raw new is owned by the playback through the parent pointer. The returned reference is
    // valid as long as that window exists, so do not keep it longer.
    return (new EngineHolder(playback))->engine;
}

void installEventTargets() {
    // The executors keep working through this address, so the object must outlive the call. A
    // second call registers the same object again.
    static FrameEventTargets targets;
    setEventTargets(&targets);
}

namespace steproutes {

// Edits the running steps of one playback; a number that no playback has is dropped silently.
void adjustPlayBackValuesInRealTime(long playback, long channel, long value) {
    if (frmPlayBackControl* p = frame().findPlayback(static_cast<int>(playback)))
        opsOf(*p).adjustChaserValuesInRealTime(channel, value);
}

} // namespace steproutes

std::vector<clsLivePlayback> returnLivePlaybacks() {
    std::vector<clsLivePlayback> out;
    frmPlayBackManager& f = frame();
    for (int i = 1; i <= f.DocumentCount; ++i)
        if (frmPlayBackControl* p = f.slot(i);
            p && p->Visible() && (p->iAmLivePlayback || p->alteredPlayback))
            out.push_back(clsLivePlayback{p->myPlaybackNumber, p->livePlaybackName});
    return out;
}

} // namespace playback
