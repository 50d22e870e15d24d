#pragma once
// Show material the benchmarks and the soak run build their shows from.
#include "playback/engine/SequenceFile.h"

#include <QByteArray>
#include <QString>

namespace benchshow {

// A one-universe sequence of `steps` steps, every channel set in each to
// level(step, channel) (both from 0); each step fades in `fade` seconds and a
// release fades out in `release` seconds.
template <typename Level>
QByteArray sequenceOf(int steps, Level level, float fade = 1.0f, float release = 1.0f) {
    QByteArray out;
    zsq::SequenceRecord r;
    r.fadeFlag = -1;
    r.motionFadeFlag = -1;
    r.setPlaybackText(QStringLiteral("0"));
    for (int s = 0; s < steps; ++s) {
        for (int c = 0; c < 512; ++c)
            r.levelBytes[size_t(c)] = uint8_t(level(s, c));
        r.stepCount = steps;
        r.setSceneName(QStringLiteral("Step %1").arg(s + 1));
        r.sceneTime = 2;
        out += zsq::encode(r);
    }
    r.levelBytes.fill(0);
    r.trailerFlag = -1;
    r.fadeFlag = 0;
    r.sceneTime = fade;
    r.setSceneName(zsq::fadeDownText(release));
    r.setPlaybackText(QStringLiteral("1"));
    r.universeTotal = 1;
    out += zsq::encode(r);
    for (int s = 0; s < steps; ++s) {
        zsq::StepRecord t;
        t.fadeUpTime = t.fadeDownTime = fade;
        t.setMarker();
        t.setCommand(QString());
        out += zsq::encode(t);
    }
    r.levelBytes.fill(0);
    out += zsq::encode(r);
    return out;
}

// A one-universe sequence of `steps` steps, every channel set in each; the
// seed makes files of different levels.
inline QByteArray sequence(int steps, int seed) {
    return sequenceOf(steps, [seed](int s, int c) { return (c * 7 + s * 31 + seed) & 0xFF; });
}

} // namespace benchshow
