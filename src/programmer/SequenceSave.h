#pragma once
// The console's own writer of the sequence file: the current playback's steps
// and the console's step tables, laid out as the playback reads them back.
// Plain code: the caller gathers what the playback and the show hold.
#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

namespace programmer {

struct SavedStep {
    QString name;
    float time = 0;
    float fadeUp = 0, fadeDown = 0, delayUp = 0, delayDown = 0, follow = 0;
    long nextStep = 0;
    bool waitForGo = false;
};

struct SequenceSaveInput {
    long universes = 0;           // numberOfChannels / 512
    std::vector<SavedStep> steps; // step 1 first
    // The level of channel c (1..universes*512) in step s (1..steps); a
    // level outside 0..255 refuses the save.
    std::function<long(long channel, long step)> level;
    // Channel c (from 1) inverted; channels past its end count as not inverted.
    std::vector<bool> inverted;
    bool useSequenceFadeTimes = false;
    bool fadeIn = false;
    float fadeFromCurrentUp = 0;
    QString defaultPlayback; // "0", or the playback's number
    QString autoStart;       // the trailers' trigger text, cut at 30
};

// The whole file: per universe the step value records and a trailer, then the
// step timing records, then a copy of the last trailer. Raises ErrOverflow
// for a level that is no byte, before anything is returned.
QByteArray encodeSequenceSave(const SequenceSaveInput& in);

// A next step beyond the last one starts the sequence again.
long savedNextStep(long nextStep, long stepCount);

} // namespace programmer
