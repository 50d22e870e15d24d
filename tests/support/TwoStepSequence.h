#pragma once
// A small sequence file built record by record, for tests that load and play
// one: shared by the engine's and the shell's tests.
#include "playback/engine/SequenceFile.h"

#include <QByteArray>
#include <QString>

namespace testsupport {

inline // A one-universe file of two steps setting channel 10; fadeFromCurrent asks
       // for a fade from the live output of `seconds`.
    QByteArray
    twoSteps(int first, int second, bool fadeFromCurrent, float seconds,
             const QString& firstCommand = QString()) {
    QByteArray out;
    zsq::SequenceRecord r;
    r.fadeFlag = -1;
    r.motionFadeFlag = -1;
    r.setPlaybackText(QStringLiteral("0"));
    for (int v : {first, second}) {
        r.levelBytes.fill(0);
        r.levelBytes[9] = uint8_t(v);
        r.stepCount = 2;
        r.setSceneName(QStringLiteral("S"));
        r.sceneTime = 1;
        out += zsq::encode(r);
    }
    r.levelBytes.fill(0);
    r.trailerFlag = -1;
    r.fadeFlag = fadeFromCurrent ? -1 : 0;
    r.sceneTime = seconds;
    r.setSceneName(zsq::fadeDownText(seconds));
    r.setPlaybackText(QStringLiteral("1"));
    r.universeTotal = 1;
    out += zsq::encode(r);
    for (int s = 0; s < 2; ++s) {
        zsq::StepRecord t;
        t.fadeUpTime = t.fadeDownTime = 0.2f;
        t.setMarker();
        if (s == 0) t.setCommand(firstCommand);
        out += zsq::encode(t);
    }
    r.levelBytes.fill(0);
    out += zsq::encode(r);
    return out;
}

} // namespace testsupport
