/*
 * Writes strobe levels over the live DMX values and puts the saved ones back when a strobe stops.
 * pressButton and releaseButton decide which of the two modes runs and call strobeFunction, which
 * takes the snapshot, writes or restores levels, and starts or stops the chase timer. Each timer
 * tick moves strobeChaseIndex to the next strobe channel and writes that channel. The snapshot is
 * shared by both modes, so a running mode has to be stopped and its levels restored before the
 * other one starts.
 */
#include "effects/StrobeLogic.h"

#include "core/AppLog.h"
#include "core/ZLC1.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/PlaybackFrame.h"
#include "core/services/Scheduler.h"
#include "core/services/StagePlot.h"
#include "platform/Error.h"
#include "platform/Numeric.h"

#include <algorithm>
#include <exception>

using namespace ZLC1;

namespace effects {

namespace {
const QString section = QStringLiteral("Strobe");

QString ini(const char* key, const char* def) {
    return miscGlobalFunctions::readIniValue(miscGlobalFunctions::settingsFile(), section, QLatin1String(key),
                                             QLatin1String(def));
}
void setIni(const char* key, const QString& value) {
    miscGlobalFunctions::writeIniValue(miscGlobalFunctions::settingsFile(), section, QLatin1String(key),
                                       value);
}
QString flag(bool on) {
    return on ? QStringLiteral("True") : QStringLiteral("False");
}
// A channel outside the table counts as unmarked, here and in the two tests below.
bool isRate(long c) {
    return strobeRateChannel.inRange(c) && strobeRateChannel(c);
}
bool isIntensity(long c) {
    return strobeIntensityChannel.inRange(c) && strobeIntensityChannel(c);
}
bool isPending(long c) {
    return strobePending.inRange(c) && strobePending(c);
}
void snapshotAll() {
    for (long c = 1; c <= numberOfChannels; ++c)
        strobeSavedValues(c) = dmxValues(c);
}
} // namespace

StrobeLogic::StrobeLogic() : chaseTimer(nullptr, true) {
    // The speed counts tens of milliseconds, so the default 50 ticks every 500 ms. The tick
    // handler holds this object's address, so the object must not be copied or moved.
    chaseTimer.setInterval(chaseSpeed * 10);
    chaseTimer.onTick = [this] { chaseTick(); };
}

StrobeLogic& strobe() {
    static StrobeLogic s;
    return s;
}

// Scales the percentage into the channel's own range: with low 10, high 210 and rate 50 the result
// is 10 + 50 * 2 = 110.
long StrobeLogic::rateLevel(long c) const {
    const double low = strobeRateLow(c);
    const double span = (double(strobeRateHigh(c)) - low) / 100.0;
    return long(platform::roundHalfEven(low + rate * span));
}

long StrobeLogic::chaseRateLevel() const {
    return long(platform::roundHalfEven(2.55 * rate));
}

void StrobeLogic::takeSelection() {
    // Slot 0 stays unused so that fixture numbers index the list directly; max keeps the size
    // valid for a negative count.
    selected_.assign(size_t(std::max<int>(numberOfFixtures, 0)) + 1, false);
    anySelected_ = false;
    auto& stage = services::stagePlot();
    for (int f = 1; f <= numberOfFixtures; ++f) {
        selected_[size_t(f)] = stage.isSelected(f);
        anySelected_ = anySelected_ || selected_[size_t(f)];
    }
}

// With no fixture selected all channels take part. With a selection, a channel that belongs to no
// fixture is left out.
bool StrobeLogic::eligible(long c) const {
    if (!anySelected_) return true;
    const long f = channelFixture.inRange(c) ? channelFixture(c) : 0;
    return f >= 1 && f < long(selected_.size()) && selected_[size_t(f)];
}

bool StrobeLogic::guarded(long c) const {
    const int owner = channelOwner(c);
    return owner > 0 && services::playbackFrame().reportPlayBackPriority(owner) >= 10;
}

void StrobeLogic::strobeFunction(int function, int value) {
    for (long c = 1; c <= numberOfChannels; ++c) {
        const QString name = channelProperty(c).trimmed();
        if (name == QLatin1String("pan") || name == QLatin1String("tilt")) stepSnapshot(c) = dmxValues(c);
    }
    if (function == 1 && value == 1) {
        services::scheduler().recordEvent(QString(), QStringLiteral("Strobe All"));
        // The snapshot must come before the first write, or switching off would restore strobed
        // levels.
        snapshotAll();
        takeSelection();
        for (long c = 1; c <= numberOfChannels; ++c) {
            if (channelProperty(c) == QLatin1String("none") || !eligible(c) || guarded(c)) continue;
            bool written = true;
            // Pending channels are treated as rate channels here; the chase instead drives them to
            // the low end of their range.
            if (isPending(c) || isRate(c))
                dmxValues(c) = qint32(rateLevel(c));
            else if (isIntensity(c))
                dmxValues(c) = intensity;
            else
                written = false;
            if (written) channelLone(c) = channelSpotlight(c) = true;
        }
    } else if (function == 1 && value == 0) {
        services::scheduler().recordEvent(QString(), QStringLiteral("Strobe All Off"));
        // The selection is not asked here: it may have changed since the strobe began, and
        // channels strobed under the old one still have to come back.
        for (long c = 1; c <= numberOfChannels; ++c) {
            if (channelProperty(c) == QLatin1String("none") || guarded(c)) continue;
            if (!isPending(c) && !isRate(c) && !isIntensity(c)) continue;
            dmxValues(c) = strobeSavedValues(c);
            // A channel held in spotlight by the programmer (spotlight without
            // lone) keeps both its marks.
            if (channelSpotlight(c) && !channelLone(c)) continue;
            channelLone(c) = channelSpotlight(c) = false;
        }
    } else if (function == 0 && value == 1) {
        // Taken before the timer starts, because each tick restores the channel it leaves from
        // this snapshot.
        snapshotAll();
        strobeChaseIndex = 1;
        chaseTimer.setEnabled(true);
    } else if (function == 0 && value == 0) {
        chaseTimer.setEnabled(false);
    }
}

// Advances the chase by one channel and holds the channels that are not being chased. With strobe
// channels 5, 12 and 20 the index goes from 1 to 5, 12, 20 and back to 5.
void StrobeLogic::getnextstrobef() {
    try {
        takeSelection();
        auto candidate = [&](long c) {
            return eligible(c) && ((isIntensity(c) != isRate(c)) || isPending(c));
        };
        // Both stay 0 when no channel qualifies, and the sum test further down then skips the
        // holding loop.
        long last = 0, first = 0;
        for (long c = numberOfChannels; c >= 1; --c)
            if (candidate(c)) {
                last = c;
                break;
            }
        for (long c = 1; c <= numberOfChannels; ++c)
            if (candidate(c)) {
                first = c;
                break;
            }
        auto restore = [](long c) {
            if (c >= 1 && c <= numberOfChannels) dmxValues(c) = strobeSavedValues(c);
        };
        if (strobeChaseIndex < last) {
            long v = last;
            for (long c = strobeChaseIndex + 1; c <= last; ++c)
                if (eligible(c) && (isPending(c) || isIntensity(c) || isRate(c))) {
                    v = c;
                    break;
                }
            // The channel being left gets its saved level back before the index moves on;
            // afterwards its number would be lost.
            restore(strobeChaseIndex);
            strobeChaseIndex = qint32(v);
        } else if (strobeChaseIndex == last) {
            restore(strobeChaseIndex);
            strobeChaseIndex = qint32(first);
        }
        if (first + last >= 1) {
            for (long v = first; v <= last; ++v) {
                if (isIntensity(v)) {
                    // While the rate is chased, intensity channels are held at the fader's level;
                    // while intensity is chased, rate channels are held at theirs. The comparison
                    // limits the write and the lone mark to channels whose level differs.
                    if (strobeChaseRate && dmxValues(v) != intensity) {
                        dmxValues(v) = intensity;
                        channelLone(v) = true;
                    }
                } else if (isRate(v)) {
                    if (strobeChaseIntensity && dmxValues(v) != rateLevel(v)) {
                        dmxValues(v) = qint32(rateLevel(v));
                        channelLone(v) = true;
                    }
                } else if (isPending(v)) {
                    if (dmxValues(v) != strobeRateLow(v)) {
                        dmxValues(v) = strobeRateLow(v);
                        channelLone(v) = true;
                    }
                }
            }
        }
    } catch (const std::exception& e) {
        // Logged and swallowed here, so an error in the search does not leave the timer's tick;
        // chaseTick then goes on with the index as it stands.
        writeAppLog(QStringLiteral(" Error getting strobe: ") + QString::fromUtf8(e.what()));
    }
}

void StrobeLogic::chaseTick() {
    getnextstrobef();
    // Read after the step above, which changes it. This write comes last and so wins over the
    // level the holding loop gave the same channel.
    const long c = strobeChaseIndex;
    if (c < 1 || c > numberOfChannels) return;
    if (isPending(c)) {
        channelLone(c) = true;
        dmxValues(c) = strobeRateLow(c);
    } else if (isRate(c)) {
        channelLone(c) = true;
        dmxValues(c) = qint32(chaseRateLevel());
    } else if (isIntensity(c)) {
        channelLone(c) = true;
        dmxValues(c) = intensity;
    }
}

void StrobeLogic::fadersChanged() {
    // The chase needs no update here, since its ticks read the fader values afresh.
    if (!latched[1]) return;
    for (long c = 1; c <= numberOfChannels; ++c) {
        // A priority-10 playback keeps its channels here as in Strobe All.
        if (guarded(c)) continue;
        if (isPending(c))
            dmxValues(c) = strobeRateLow(c);
        else if (isRate(c))
            dmxValues(c) = qint32(rateLevel(c));
        else if (isIntensity(c))
            dmxValues(c) = intensity;
    }
}

void StrobeLogic::clickChaseMode() {
    const bool wasIntensity = intensityModeLit;
    intensityModeLit = !wasIntensity;
    rateModeLit = wasIntensity;
    strobeChaseIntensity = intensityModeLit;
    strobeChaseRate = rateModeLit;
    // The keys are stored crosswise: "Chase Rate" keeps the intensity button and "Chase Intensity"
    // the rate button. readSettings crosses them the same way, so change both or neither.
    setIni("Chase Rate", flag(intensityModeLit));
    setIni("Chase Intensity", flag(rateModeLit));
}

// Pressing one button while the other is latched hands over between the modes: stop, restore,
// clear the other latch, then start.
void StrobeLogic::pressButton(int index, int button) {
    bool& chase = latched[0];
    bool& all = latched[1];
    if (index == 0) {
        if (all && !chase) {
            // Stopping the chase only halts its timer; the second call restores the levels. Both
            // must come before the new start, whose snapshot would otherwise keep strobed levels
            // as the saved ones.
            strobeFunction(0, 0);
            strobeFunction(1, 0);
            all = false;
            red[1] = false;
            strobeFunction(0, 1);
        } else if (!all && chase) {
            strobeFunction(0, 0);
            strobeFunction(1, 0);
        } else if (!all && !chase) {
            strobeFunction(0, 1);
        }
        const bool wasRed = red[0];
        chase = !chase;
        // The first press latches and lights the button. A second press unlatches it but leaves it
        // red until releaseButton copies the latch into the colour.
        red[0] = !(wasRed && chase);
        return;
    }
    if (index != 1) return;
    // Remembered before the latch is cleared below, so that releaseButton can bring the chase
    // back.
    chaseWasLatched = chase;
    if (chase && !all) {
        strobeFunction(0, 0);
        strobeFunction(1, 0);
        chase = false;
        red[0] = false;
        strobeFunction(1, 1);
    } else if (!chase && all) {
        strobeFunction(1, 0);
        strobeFunction(0, 0);
    } else if (!chase && !all) {
        strobeFunction(1, 1);
    }
    const bool wasRed = red[1];
    // Only the right button latches Strobe All; with the left one it runs while the button is
    // held.
    if (button == 2) all = !all;
    red[1] = !(wasRed && all);
}

void StrobeLogic::releaseButton(int index, int button) {
    if (index == 1 && button == 1) {
        strobeFunction(1, 0);
        strobeFunction(0, 0);
        latched[1] = false;
    }
    // The interrupted chase resumes on the release of either mouse button. If the right button had
    // latched Strobe All, this press of Chase ends it first.
    if (index == 1 && chaseWasLatched) {
        pressButton(0, 1);
        latched[0] = true;
        red[0] = true;
    }
    if (index == 0 || index == 1) red[index] = latched[index];
}

void StrobeLogic::setChaseSpeed(int value) {
    // Keeps the timer between 50 and 500 ms a step.
    chaseSpeed = std::clamp(value, 5, 50);
    chaseTimer.setInterval(chaseSpeed * 10);
}

void StrobeLogic::readSettings() {
    rateModeLit =
        ini("Chase Intensity", "True").trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    intensityModeLit =
        ini("Chase Rate", "False").trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    // A stored value can be edited by hand, so the faders are rounded and brought into range: a
    // rate of 0 becomes 1, and 300 becomes 100.
    rate = std::clamp(int(platform::roundHalfEven(platform::val(ini("Rate", "100")))), 1, 100);
    intensity = std::clamp(int(platform::roundHalfEven(platform::val(ini("Intensity", "100")))), 0, 255);
    setChaseSpeed(int(platform::roundHalfEven(platform::val(ini("Chase Speed", "50")))));
}

// The mode buttons are not written here; clickChaseMode stores them at the click.
void StrobeLogic::writeFaderSettings() const {
    setIni("Intensity", QString::number(intensity));
    setIni("Chase Speed", QString::number(chaseSpeed));
    setIni("Rate", QString::number(rate));
}

} // namespace effects
