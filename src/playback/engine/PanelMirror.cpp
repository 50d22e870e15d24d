#include "playback/engine/PanelMirror.h"

#include "platform/Numeric.h"
#include "playback/engine/CueListModel.h"
#include "playback/engine/PlaybackEngine.h"

namespace playback {

namespace {

// A step beyond the array reads as 0, false or an empty string instead of being indexed.
template <class T> T at(const platform::Arr<T>& a, long i) {
    return a.inRange(i) ? a(i) : T{};
}

} // namespace

services::PlaybackPanel panelOf(const PlaybackEngine& e, const QString& tempo, int selectedGridRow) {
    services::PlaybackPanel p;
    const int C = e.currentStep;
    const int M = e.maxSteps;
    p.stepText = QString::number(C) + QLatin1Char(':') + QString::number(M);
    // Only the playbacks with a console slot (1 to 8) show their times there.
    if (!e.recordPending && e.myPlaybackNumber == e.globalStepSlot && C > 0 && C <= M) {
        p.showTimes = true;
        p.times[0] = platform::numberTextF(at(e.fadeUpTimes, C));
        p.times[1] = platform::numberTextF(at(e.fadeDownTimes, C));
        p.times[2] = platform::numberTextF(at(e.delayUpTimes, C));
        p.times[3] = platform::numberTextF(at(e.delayDownTimes, C));
        p.times[4] = platform::numberTextF(at(e.followTimes, C));
        p.times[5] = QString::number(at(e.nextScenes, C));
        p.waitForGo = at(e.waitForGo, C);
    }
    p.priority = e.playbackPriority;
    p.command = CueListModel::stepCommandTitle(at(e.sceneCommands, C));
    if (p.command.isEmpty()) p.command = QStringLiteral("Command");
    const QString name = at(e.sceneNames, C).trimmed();
    // A name of blanks only counts as none, so step 4 then reads "Scene 4".
    p.sceneName = name.isEmpty() ? QStringLiteral("Scene ") + QString::number(C) : name;
    // With 5 steps a selection of 0 to 6 fills in the tempo.
    if (selectedGridRow <= M + 1) {
        p.showTempo = true;
        p.tempo = tempo;
    }
    return p;
}

} // namespace playback
