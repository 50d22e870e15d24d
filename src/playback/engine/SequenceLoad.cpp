// Reading a sequence file into a playback, the queries that read one without
// loading it, the trigger mode, and the refresh of a playback's channels.
#include "playback/engine/PlaybackOps.h"
#include "playback/engine/SequenceFile.h"

#include "core/AppLog.h"
#include "core/ErrorReport.h"
#include "core/Host.h"
#include "core/MainState.h"
#include "core/ZLC1.h"
#include "core/libParsePath.h"
#include "core/services/Programmer.h"
#include "platform/BinaryIO.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Numeric.h"
#include "platform/Timer.h"

#include <QFileInfo>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <vector>

namespace playback {

// One shared object, built on the first call and kept to the end of the program, so a reference to
// it can be held without owning it.
PlaybackWindowCalls& PlaybackWindowCalls::none() {
    static PlaybackWindowCalls c;
    return c;
}

namespace {

using OwnerT = std::remove_reference_t<decltype(ZLC1::channelOwner(1))>;

int32_t roundI(double v) {
    return static_cast<int32_t>(std::nearbyint(v));
}

// Whole universes of the show. The integer division drops a remainder: at 512 channels per
// universe, 1000 channels count as 1.
long showUniverses() {
    return ZLC1::numberOfChannels / ZLC1::channelsPerUniverse;
}

// The callers compare this with their own playback's priority. An equal priority lets the load
// take a channel, so of two equal playbacks the one loaded last gets it.
int ownerPriority(long c) {
    return ownership::reportPlayBackPriority(ZLC1::channelOwner(c));
}

// The hold test of the channel-taking rule: free, or held only by a
// playback's blackout.
bool holdAllows(long c) {
    // A spotlit channel is refused unless its blackout flag is set as well; without the spotlight
    // flag the channel passes whatever the other one says.
    return !ZLC1::channelSpotlight(c) || ZLC1::channelBlackedOut(c);
}

// The number is the shortfall, not the total: a file of 4 universes in a show of 2 asks for 2
// more.
QString missingUniverseText(long missing) {
    return QStringLiteral("This Sequence cannot be played back. Please add ") + QString::number(missing) +
           QStringLiteral(" Universes");
}

// The path as it exists on disk (names are looked up without case), or an
// empty text when there is no such file.
QString existingFile(const QString& path) {
    if (path.trimmed().isEmpty()) return QString();
    const QString found = platform::findCaseInsensitive(path);
    const QFileInfo fi(found);
    // A folder of that name does not count as a file. The result is the spelling found on disk,
    // which may differ in case from the name asked for.
    return fi.exists() && fi.isFile() ? found : QString();
}

bool grandBlackout() {
    return services::programmer().returnGrandBlackoutState();
}

// The numbers the load takes from the texts of the universe trailers, read
// and converted before the playback changes: a text that holds no number the
// console can use refuses the file as a whole.
struct TrailerNumbers {
    std::vector<float> fadeDown; // per trailer read; 0 where the load does not take it
    long trigger = 0;            // of the last trailer, when every universe is read
};

// Visits just the trailers, seeking past the step records. Entry u - 1 of fadeDown belongs to
// universe u, so the load can index it with its zero-based universe counter. With 4 universes in
// the file and 2 in the show, two entries are made and trigger stays 0; the load then returns
// before it would use the trigger.
TrailerNumbers trailerNumbers(const QByteArray& data, const zsq::Counts& c, int crossFade) {
    TrailerNumbers out;
    // The load stops at the first universe the show lacks, before any later
    // trailer and the trigger mode.
    const long read = std::min<long>(c.universes, showUniverses());
    platform::FieldReader in(data);
    for (long u = 1; u <= read; ++u) {
        in.seek(zsq::recordOffset(zsq::trailerRecord(c.steps, u)));
        const zsq::SequenceRecord t = zsq::readSequenceRecord(in);
        // The same condition under which the load uses the number. A text that goes unused is not
        // converted, so it cannot refuse the file; the 0 pushed in its place keeps the indexes in
        // step with the universes.
        out.fadeDown.push_back(crossFade == 0 && t.fadeFlag == -1 ? zsq::fadeDownFromText(t.sceneNameText())
                                                                  : 0.0f);
        if (u == c.universes) out.trigger = zsq::triggerFromText(t.playbackTextText());
    }
    return out;
}

} // namespace

// ---------------------------------------------------------------------------
// Load

void PlaybackOps::loadSeqenceIntoMemory(const QString& fileNameSeq, int crossFade) {
    // Declared outside the first try so that the checked bytes, counts and numbers outlive it. The
    // second half works from them and does not read the file again.
    QByteArray data;
    zsq::Counts counts;
    TrailerNumbers numbers;
    // Everything is read and checked first: a file that does not fit changes
    // nothing, not even the playback's file name, so no later save can write
    // a partial cue list over a good file.
    try {
        const QString path = existingFile(fileNameSeq);
        if (path.isEmpty()) {
            const QFileInfo fi(fileNameSeq);
            // The log entry is for a file missing from a folder that exists, as after a rename or
            // a move.
            if (!fileNameSeq.trimmed().isEmpty() && QFileInfo(fi.path()).isDir())
                writeAppLog(QStringLiteral(" The sequence button file named ") + fileNameSeq +
                            QStringLiteral(" has been renamed, deleted, or moved. Please redo Multi Button "
                                           "to fix this issue."));
            return; // a missing folder or a name that is no file ends the load silently
        }
        data = zsq::readFile(path);
        if (data.isEmpty()) return;
        counts = zsq::checkCounts(data, showUniverses());
        numbers = trailerNumbers(data, counts, crossFade);
    } catch (const std::exception& ex) {
        host::msgBox(QStringLiteral("Sequence Not Recognized ") + errorText(ex));
        return;
    }

    const long U = counts.universes;
    const long S = counts.steps;
    try {
        platform::FieldReader in(data);
        // The first record is read ahead for its flags. It also belongs to the first universe
        // block, which is why the reader goes back to 0 before the blocks are read.
        const zsq::SequenceRecord first = zsq::readSequenceRecord(in);

        ZLC1::currentPlayback = static_cast<decltype(ZLC1::currentPlayback)>(e.myPlaybackNumber);
        e.iAmLivePlayback = false;
        e.alteredPlayback = false;
        e.livePlaybackName.clear();
        e.stopAndClearAfterFadeOut = false;
        e.theSequenceFilename = fileNameSeq;
        e.universeCount = static_cast<int>(U);
        e.maxSteps = static_cast<int>(S);
        // A file without steps leaves the step tables at their present size.
        if (S > 0) {
            int n = static_cast<int>(S + 1);
            e.reDimForStepCountNew(n);
        }
        if ((e.myPlaybackNumber >= 1 && e.myPlaybackNumber <= 8) || e.mirrorToGlobalSteps) {
            // The global step tables must hold this cue list's steps before
            // they are mirrored into.
            const long target = std::max<long>(MainState::checkForLargestChaser(), S);
            if (ZLC1::stepFadeUpTimes.ubound(2) < target)
                MainState::reDimMyVariables(static_cast<qint32>(target));
        }
        // File flags hold -1 for true and 0 for false. This has to come before the step timing
        // loop, which tests e.useSequenceFadeTime to decide whether the stored times are used.
        setUseSequenceFadetime(first.fadeFlag == -1);
        e.useMotionfade = first.motionFadeFlag == -1;

        // Universe blocks.
        in.seek(0);
        const long n = e.channelCount();
        const int me = e.myPlaybackNumber;
        const int myPriority = e.playbackPriority;
        // Stays false for a file with no universes, which has no trailer to take a trigger from,
        // so the trigger mode is then left alone.
        bool trailerRead = false;
        for (long d = 0; d < U; ++d) {
            // Tested per universe, so those the show does have are loaded first. The early return
            // also skips the step timings, the trigger, the step events and the new stamps.
            if (showUniverses() < d + 1) {
                host::msgBox(missingUniverseText(U - showUniverses()));
                // What was read stays in the cue list, but the file is not
                // this playback's: a save must not write the partial cue
                // list over it.
                e.theSequenceFilename.clear();
                return;
            }
            for (long s = 1; s <= S; ++s) {
                const zsq::SequenceRecord r = zsq::readSequenceRecord(in);
                for (long i = 1; i <= zsq::levelCount; ++i) {
                    // Channels are numbered from 1 across universes: with d = 1 and i = 1 this is
                    // levelCount + 1. They rise with i, so the first one past n ends the record's
                    // useful part.
                    const long c = d * zsq::levelCount + i;
                    if (c > n) break;
                    const int32_t v = r.levelBytes[static_cast<size_t>(i - 1)];
                    if (ZLC1::channelProperty(c) == QLatin1String("none")) continue;
                    // A zero does not claim a channel this playback lacks. For the levels 0, 200,
                    // 0 on a free channel, step 1 stores its 0 without taking it, step 2 takes it,
                    // and step 3 then passes here as the owner. A non-zero level that the priority
                    // or hold test refuses is not stored.
                    if (v != 0 || ZLC1::channelOwner(c) == me) {
                        if (myPriority >= ownerPriority(c) && holdAllows(c)) {
                            ZLC1::channelOwner(c) = static_cast<OwnerT>(platform::checkedInt16(me));
                            e.setChannelTaken(c, true);
                            if (v != 0) ZLC1::channelLone(c) = false;
                            e.setChaserValue(c, s, v);
                        }
                    } else {
                        e.setChaserValue(c, s, 0);
                    }
                }
                e.sceneNames(s) = r.sceneNameText();
                // A time of zero or less becomes half a second. Names and times are repeated in
                // each universe block, so the last block read decides.
                e.sceneTimes(s) = r.sceneTime > 0 ? r.sceneTime : 0.5f;
            }
            const zsq::SequenceRecord t = zsq::readSequenceRecord(in);
            if (t.trailerFlag == -1) {
                for (long i = 1; i <= zsq::levelCount; ++i) {
                    const long c = d * zsq::levelCount + i;
                    if (c > n) break;
                    // A level byte of 255 in a trailer marks ownership, not brightness. It lets a
                    // playback own a channel whose level is 0 in every step, which the step loop
                    // above would not claim.
                    if (t.levelBytes[static_cast<size_t>(i - 1)] == 255 && myPriority >= ownerPriority(c)) {
                        ZLC1::channelOwner(c) = static_cast<OwnerT>(platform::checkedInt16(me));
                        e.setChannelTaken(c, true);
                    }
                }
            }
            // 0 follows the trailer's flag, 1 turns the fade from the current scene on whatever
            // the file says, and another value leaves the setting as it was. The trailers are
            // applied in turn, so the last one read stands.
            if (crossFade == 0) {
                e.fadeFromCurrentScene = t.fadeFlag == -1;
                if (e.fadeFromCurrentScene) {
                    e.fadeFromCurrentFadeUpTime = t.sceneTime;
                    e.fadeFromCurrentFadeDownTime = numbers.fadeDown[static_cast<size_t>(d)];
                    // Steps count from 1; index 0 of the fade tables holds the fade from the
                    // current scene.
                    e.fadeUpTimes(0) = e.fadeFromCurrentFadeUpTime;
                    e.fadeDownTimes(0) = e.fadeFromCurrentFadeDownTime;
                    e.overRideCrossFadeTimes = false;
                }
            } else if (crossFade == 1) {
                e.fadeFromCurrentScene = true;
            }
            trailerRead = true;
        }

        // Step timing records; one beyond the end of the file has no marker.
        const bool mirror = e.mirrorToGlobalSteps;
        const long slot = e.globalStepSlot;
        for (long s = 1; s <= S; ++s) {
            // Cleared before the record is looked at, so a step without usable timing does not
            // keep the command of the cue list loaded before.
            e.sceneCommands(s).clear();
            zsq::StepRecord r;
            if (in.remaining() >= zsq::recordSize) r = zsq::readStepRecord(in);
            for (float* t : {&r.fadeUpTime, &r.fadeDownTime, &r.delayUpTime, &r.delayDownTime, &r.followTime})
                *t = zsq::storedSeconds(*t);
            if (r.hasMarker() && e.useSequenceFadeTime) {
                // The sequence tables receive the same fade times, a second copy beside the
                // working ones.
                e.fadeUpTimes(s) = e.sequenceFadeUpTimes(s) = r.fadeUpTime;
                e.fadeDownTimes(s) = e.sequenceFadeDownTimes(s) = r.fadeDownTime;
                e.delayUpTimes(s) = r.delayUpTime;
                e.delayDownTimes(s) = r.delayDownTime;
                e.followTimes(s) = r.followTime;
                e.nextScenes(s) = r.nextScene;
                e.sceneCommands(s) = r.command();
                e.waitForGo(s) = r.waitFlag != 0;
                if (mirror) {
                    ZLC1::stepFadeUpTimes(slot, s) = r.fadeUpTime;
                    ZLC1::stepFadeDownTimes(slot, s) = r.fadeDownTime;
                    ZLC1::stepDelayDownTimes(slot, s) = r.delayDownTime;
                    ZLC1::stepDelayUpTimes(slot, s) = r.delayUpTime;
                    ZLC1::stepNextScene(slot, s) = r.nextScene;
                    ZLC1::stepFollowTimes(slot, s) = r.followTime;
                }
            }
            // Runs for steps without a marker too, so no step is left with a fade of exactly 0.
            // Delay and follow times may stay 0.
            if (e.fadeUpTimes(s) == 0) {
                e.fadeUpTimes(s) = 1;
                if (mirror) ZLC1::stepFadeUpTimes(slot, s) = 1;
            }
            if (e.fadeDownTimes(s) == 0) {
                e.fadeDownTimes(s) = 1;
                if (mirror) ZLC1::stepFadeDownTimes(slot, s) = 1;
            }
        }

        // Must follow the timing loop: trigger 2 switches e.useSequenceFadeTime off, and set
        // earlier it would make that loop pass over the file's times.
        if (trailerRead) setTriggerType(numbers.trigger);
        e.currentStep = 0;
        // Needs the ownership settled by the universe blocks, since it counts how many channels of
        // each fixture this playback already has.
        takeOverHighPriorityChannels();
        loadStepEvents(fileNameSeq);
        blackOutMyControlledShutters(true, grandBlackout(), false, false);
        e.blindTimestamp = ownership::nextBlindStamp();
        // The refresh compares this stamp with other playbacks' loads to tell which of two with
        // equal priority came later.
        e.loadStamp = ownership::nextLoadStamp();
    } catch (const std::exception& ex) {
        host::msgBox(QStringLiteral("Sequence Not Recognized ") + errorText(ex));
    }
}

void PlaybackOps::loadSequence() {
    e.timerRunning = false;
    QString chosen;
    try {
        chosen = host::openFileDialog(QStringLiteral("Load Sequence File"), showFolder(),
                                      QStringLiteral("(*.ZSQ)"));
    } catch (const std::exception& ex) {
        host::msgBox(QStringLiteral("Sequence Not Recognized ") + errorText(ex));
        return;
    }
    // Cancel loads nothing and asks nothing more.
    if (chosen.isEmpty()) return;
    ZLC1::currentFilePath = chosen;
    window->setCaption(libParsePath::parsePath(chosen, 4));
    loadSeqenceIntoMemory(chosen, 0);
    window->displaySequenceData();
    const int answer = host::msgBox(
        QStringLiteral("Would you like this Sequence Cuelist played back with Auto Trigger activated?"),
        platform::vbYesNo);
    e.timerRunning = false;
    // The answer replaces the trigger mode the load took from the file. Yes gives the pair that
    // setTriggerType(1) sets, No the pair of setTriggerType(0).
    optMode = answer == platform::vbYes ? 0 : 1;
    int one = 1;
    e.fadeFromCurrent(one, true, 0);
    e.autoAdvance = answer == platform::vbYes;
}

// For priority 10, a playback that owns more than 35 percent of a fixture's channels gets the rest
// of them, whoever holds them. With 10 channels, 4 owned (0.40) takes the fixture and 3 (0.30)
// does not.
void PlaybackOps::takeOverHighPriorityChannels() {
    if (e.playbackPriority != 10) return;
    const int me = e.myPlaybackNumber;
    for (long f = 1; f <= ZLC1::numberOfFixtures; ++f) {
        const long k = ZLC1::fixtureLightClass(f);
        if (!ZLC1::lightClasses.inRange(k)) continue;
        const long n = ZLC1::lightClasses(k).ChannelsUsed;
        if (n <= 0) continue; // no channels: no share to speak of
        const long first = ZLC1::fixtureStartChannel(f);
        // Clamped to the owner table for a fixture patched across its end. The share is still
        // measured against the full channel count n.
        const long last = std::min<long>(first + n - 1, ZLC1::channelOwner.ubound());
        long owned = 0;
        for (long c = first; c <= last; ++c)
            if (ZLC1::channelOwner(c) == me) ++owned;
        if (double(owned) / double(n) > 0.35)
            for (long c = first; c <= last; ++c)
                ZLC1::channelOwner(c) = static_cast<OwnerT>(platform::checkedInt16(me));
    }
}

// Takes the numbers stored in the file: 1 advances automatically, 0 waits for the operator, 2
// follows the BPM timer. Another number changes nothing.
void PlaybackOps::setTriggerType(long theType) {
    if (theType == 1) {
        e.autoAdvance = true;
        optMode = 0;
    } else if (theType == 0) {
        e.autoAdvance = false;
        optMode = 1;
    } else if (theType == 2) {
        e.autoAdvance = true;
        optMode = 2;
        // In this mode the fade time comes from the BPM through the slider, so the times stored
        // per step are switched off.
        e.useSequenceFadeTime = false;
        setFadeTimeSlider(bpmTimer.myBpm());
        fadeSliderFromBpm = true;
    }
}

// Not the inverse of setTriggerType: after setTriggerType(0) this returns 3. A result of 0 means
// that optMode and autoAdvance do not form one of the three pairs. The save code turns 3 back into
// "0" before writing.
long PlaybackOps::getTriggerType() const {
    long answer = 0;
    if (optMode == 0 && e.autoAdvance) answer = 1;
    if (optMode == 1 && !e.autoAdvance) answer = 3;
    if (optMode == 2 && e.autoAdvance) answer = 2;
    return answer;
}

// Returns 0 when the name is no existing .ZSQ file, with the ending matched in capitals, and
// otherwise the playback number stored in the file's first record.
long PlaybackOps::checkPlaybackNumber(const QString& fileToCheck) {
    if (!fileToCheck.endsWith(QLatin1String(".ZSQ")) || fileToCheck == QLatin1String("*.ZSQ")) return 0;
    const QString path = existingFile(fileToCheck);
    if (path.isEmpty()) return 0;
    try {
        platform::FieldReader in(zsq::readFile(path));
        const double v = platform::val(zsq::readSequenceRecord(in).playbackTextText());
        // A stored 12 gives 12, while 0 or 40000 is out of range and falls back to playback 1.
        if (v > 0 && v < 32000) return static_cast<long>(platform::roundHalfEven(v));
        return 1;
    } catch (const std::exception&) {
        return 1; // an unreadable file: the default playback
    }
}

bool PlaybackOps::getFadeStatus(bool setStatus) {
    if (e.theSequenceFilename.isEmpty()) return false;
    bool answer = false;
    try {
        const QString path = existingFile(e.theSequenceFilename.trimmed());
        if (path.isEmpty()) return false;
        platform::FieldReader in(zsq::readFile(path));
        const long S = zsq::readSequenceRecord(in).stepCount;
        // The fade flag has two meanings: on step records it says whether the sequence's fade
        // times are used, on a trailer whether to fade from the current scene. Hence the seek to
        // the first universe's trailer, placed by the file's own step count.
        in.seek(zsq::recordOffset(zsq::trailerRecord(S, 1)));
        answer = zsq::readSequenceRecord(in).fadeFlag == -1;
        if (setStatus) e.fadeFromCurrentScene = answer;
    } catch (const std::exception&) {
    }
    return answer;
}

// ---------------------------------------------------------------------------
// Refresh

void PlaybackOps::refreshPlaybackChannels() {
    // A live or altered playback holds levels its file may not have, so it is refreshed from
    // memory; reading the file would overwrite them.
    if (e.iAmLivePlayback || e.alteredPlayback)
        newRefreshPlaybackChannels();
    else
        oldrefreshPlaybackChannels();
}

void PlaybackOps::newRefreshPlaybackChannels() {
    if (e.stopAndClearAfterFadeOut || e.maxSteps == 0) return;
    const int me = e.myPlaybackNumber;
    const bool live = e.iAmLivePlayback || e.alteredPlayback;
    // The channel number indexes both the playback's tables and the show's, so the smaller size is
    // the limit.
    const long n = std::min<long>(e.channelCount(), ZLC1::numberOfChannels);
    auto take = [&](long c) {
        ZLC1::channelOwner(c) = static_cast<OwnerT>(platform::checkedInt16(me));
        e.setChannelTaken(c, true);
    };
    for (long s = 1; s <= e.maxSteps; ++s) {
        for (long c = 1; c <= n; ++c) {
            if (ZLC1::channelSpotlight(c)) continue;
            if (e.chaserValue(c, s) > 0) {
                // A live or altered playback takes the channel from whoever owns it, without
                // comparing priorities; another one takes it just when it is free.
                if (ZLC1::channelOwner(c) == 0 || live) take(c);
                ZLC1::channelLone(c) = false;
                // The output changes for the current step alone, and not while the channel is
                // fading, so that a refresh does not break into the fade.
                if (!ZLC1::channelFade(c) && s == e.currentStep)
                    ZLC1::dmxValues(c) = roundI(e.channelLevel(c));
            }
            if (e.channelLevel(c) > 0 && ZLC1::channelOwner(c) == 0) {
                take(c);
                if (!ZLC1::channelFade(c) && s == e.currentStep)
                    ZLC1::dmxValues(c) = roundI(e.channelLevel(c));
                ZLC1::channelLone(c) = false;
            }
        }
    }
}

// Compares the file with the cue list in memory and applies the differences. With no file on disk
// it falls back to the refresh from memory.
void PlaybackOps::oldrefreshPlaybackChannels() {
    if (e.stopAndClearAfterFadeOut) return;
    QByteArray data;
    zsq::Counts counts;
    try {
        const QString path = existingFile(e.theSequenceFilename);
        if (path.isEmpty()) {
            newRefreshPlaybackChannels();
            return;
        }
        data = zsq::readFile(path);
        if (data.isEmpty()) return;
        counts = zsq::checkCounts(data, showUniverses());
    } catch (const platform::Error& ex) {
        if (ex.number() != platform::ErrBadFormat) return; // file access failures end it silently
        host::msgBox(QStringLiteral("Sequence Not Recognized ") + errorText(ex) +
                     QString::number(ex.number()));
        return;
    }
    try {
        const long U = counts.universes;
        const long S = counts.steps;
        e.universeCount = static_cast<int>(U);
        // The file may have been saved with another step count since the load; the tables must fit
        // it before its levels are stored.
        if (S > 0 && S != e.maxSteps) {
            e.maxSteps = static_cast<int>(S);
            reDimKeeping(static_cast<int>(S + 1));
        }
        platform::FieldReader in(data);
        const long n = e.channelCount();
        const int me = e.myPlaybackNumber;
        const int myPriority = e.playbackPriority;
        for (long d = 0; d < U; ++d) {
            if (showUniverses() < d + 1) {
                host::msgBox(missingUniverseText(U - showUniverses()));
                return;
            }
            updateDimmerFactor();
            const double factor = e.dimmerFactor;
            // With a factor of 0.5 a level of 200 goes out as 100 if the channel is flagged to
            // fade out or the dimmer scales everything, and as 200 otherwise.
            auto scaled = [&](long c, double v) {
                return (ZLC1::channelFadeOut(c) || e.dimmerScalesAll) ? roundI(v * factor) : roundI(v);
            };
            // The file's own step count lays out its records; a file of no
            // steps has none to read and keeps the cue list's steps.
            for (long s = 1; s <= S; ++s) {
                const zsq::SequenceRecord r = zsq::readSequenceRecord(in);
                for (long i = 1; i <= zsq::levelCount; ++i) {
                    const long c = d * zsq::levelCount + i;
                    if (c > n) break;
                    const int32_t v = r.levelBytes[static_cast<size_t>(i - 1)];
                    // A level equal to the one in memory needs no work, so an unchanged file
                    // leaves the levels alone in this loop.
                    if (ZLC1::channelProperty(c) == QLatin1String("none") || v == e.chaserValue(c, s))
                        continue;
                    const bool owned = ZLC1::channelOwner(c) == me;
                    // The load's rule for taking channels, with lone channels also left out.
                    // Nothing is claimed here: ownership is restored from the trailer below.
                    if (!(v != 0 || owned) || myPriority < ownerPriority(c) || !holdAllows(c) ||
                        ZLC1::channelLone(c))
                        continue;
                    ZLC1::channelLone(c) = false;
                    // Stored levels of other steps change silently; just the current step reaches
                    // the live level, and not in the middle of a running fade.
                    if (s == e.currentStep && !(e.timerRunning && ZLC1::channelFade(c))) {
                        e.setChannelLevel(c, static_cast<float>(v));
                        if (owned && !ZLC1::channelBlackedOut(c)) ZLC1::dmxValues(c) = scaled(c, v);
                    }
                    e.setChaserValue(c, s, v);
                }
            }
            const zsq::SequenceRecord t = zsq::readSequenceRecord(in);
            if (t.trailerFlag == -1) {
                for (long i = 1; i <= zsq::levelCount; ++i) {
                    const long c = d * zsq::levelCount + i;
                    if (c > n) break;
                    // An owner of higher priority keeps its channel; an equal one goes on to the
                    // test below, and a lower one gives way.
                    if (t.levelBytes[static_cast<size_t>(i - 1)] != 255 || ownerPriority(c) > myPriority)
                        continue;
                    // A refresh takes back what this playback had, not what
                    // another one of the same priority took after it: that
                    // one still plays the channel, and this one's clear would
                    // leave it dark.
                    const int owner = ZLC1::channelOwner(c);
                    if (owner != me && ownerPriority(c) == myPriority &&
                        ownership::loadedLaterAndPlays(owner, e.loadStamp))
                        continue;
                    ZLC1::channelOwner(c) = static_cast<OwnerT>(platform::checkedInt16(me));
                    // Uses the live level, which the step records above have already brought up to
                    // date, so the trailer has to be handled after them.
                    ZLC1::dmxValues(c) = scaled(c, e.channelLevel(c));
                }
            }
        }
        loadStepEvents(e.theSequenceFilename);
        // The load stamp is left as it is: a refresh must not make this playback count as loaded
        // later than its rivals.
        e.blindTimestamp = ownership::nextBlindStamp();
        blackOutMyControlledShutters(true, grandBlackout(), false, false);
    } catch (const platform::Error& ex) {
        host::msgBox(QStringLiteral("Sequence Not Recognized ") + errorText(ex) +
                     QString::number(ex.number()));
    } catch (const std::exception& ex) {
        host::msgBox(QStringLiteral("Sequence Not Recognized ") + errorText(ex));
    }
}

void PlaybackOps::reDimKeeping(int steps) {
    e.reDimForStepCount(steps);
}

} // namespace playback
