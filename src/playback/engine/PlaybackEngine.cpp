#include "playback/engine/PlaybackEngine.h"

#include "core/AppLog.h"
#include "core/ErrorReport.h"
#include "core/ZLC1.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/ButtonAutomation.h"
#include "core/services/ButtonScreen.h"
#include "core/services/EffectGenerators.h"
#include "core/services/MediaPlayer.h"
#include "core/services/PlaybackFrame.h"
#include "core/services/Programmer.h"
#include "platform/Error.h"
#include "platform/Numeric.h"
#include "platform/Timer.h"

#include <QTime>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__SSE__) || defined(_M_X64)
#include <xmmintrin.h>
#endif
#include <utility>

namespace playback {

namespace {

// Levels and counts become whole numbers halves to even. Adding and taking
// away 1.5 * 2^52 leaves a double rounded to a whole number in the current
// (nearest, halves to even) mode, as nearbyint does, without a library call;
// beyond 2^51 the value is whole already or out of any level's range.
// A level times a dimmer factor: far inside the range the shift rounds.
inline int32_t roundSmall(double v) {
    constexpr double shift = 6755399441055744.0;
    return static_cast<int32_t>((v + shift) - shift);
}

// Beyond the int32 range it gives the nearest end, and 0 for NaN: a
// damaged file's times must not make a count no int holds.
inline int32_t roundI(double v) {
    constexpr double shift = 6755399441055744.0;
    if (std::fabs(v) < 2147483647.0) return static_cast<int32_t>((v + shift) - shift);
    if (std::isnan(v)) return 0;
    if (v > 0) return std::numeric_limits<int32_t>::max();
    if (v < -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(std::nearbyint(v));
}

// roundI of a float: halves to even, the lowest int32 for NaN or beyond the
// range, as the conversion the processor makes in the current mode.
inline int32_t roundToInt32(float v) {
#if defined(__SSE__) || defined(_M_X64)
    return _mm_cvtss_si32(_mm_set_ss(v));
#else
    return roundI(v);
#endif
}

// The fine byte of a pan or tilt level: what lies above the whole part that
// the coarse byte carries, in 255ths; just below the next whole level it is
// 255 rather than wrapped back to 0, so read as 16 bits a move never
// reverses.
inline int32_t fineByteOf(float level) {
    const int32_t scaled = roundToInt32(level * 255.0f);
    // Below 0, NaN or beyond the range (the lowest int32): no fraction.
    if (scaled <= 0) return 0;
    const int32_t whole = static_cast<int32_t>(level); // level*255 fits an int32 here
    return std::min(scaled - whole * 255, 255);
}

// A level's whole part when it lies in -1 < v < 256 (0 .. 255), else 256 or
// more: truncating to a 64-bit integer gives a negative number, the lowest
// one for NaN or beyond the range, which as unsigned lies above 255.
inline uint64_t truncatedLevel(float v) {
#if defined(__SSE__) || defined(_M_X64)
    return static_cast<uint64_t>(_mm_cvttss_si64(_mm_set_ss(v)));
#else
    return v > -1 && v < 256 ? static_cast<uint64_t>(static_cast<int32_t>(v)) : 256;
#endif
}

// The length test first keeps the text comparison off most patched channels.
inline bool isUnpatched(const QString& property) {
    return property.size() == 4 && property == QLatin1String("none");
}

inline bool isPanOrTilt(const QString& property) {
    return property.startsWith(QLatin1String("pan")) || property.startsWith(QLatin1String("tilt"));
}

int grandMasterValue() {
    return services::playbackFrame().grandMaster();
}

// The shared per-channel arrays the engine walks must cover its channels.
void requireChannels(long n) {
    if (ZLC1::dmxValues.ubound() < n || ZLC1::channelOwner.ubound() < n ||
        ZLC1::channelProperty.ubound() < n || ZLC1::channelSpotlight.ubound() < n ||
        ZLC1::channelLone.ubound() < n || ZLC1::channelFade.ubound() < n || ZLC1::channelFadeOut.ubound() < n)
        platform::raise(platform::ErrSubscript);
}

// A held span into the blind store (channels lo..hi), as the feed of each of
// its taken channels: the store keeps a level unless its stamp is older.
void applyHeldSpan(const HeldBlindSpan& span, int32_t stamp, int32_t* values, int32_t* times, long lo,
                   long hi) {
    const long n = static_cast<long>(span.levels.size());
    for (long j = 0; j < n; ++j) {
        const long c = span.first + j;
        if (!span.taken[static_cast<size_t>(j)] || c < lo || c > hi) continue;
        if (stamp >= times[c - lo]) {
            values[c - lo] = roundToInt32(span.levels[static_cast<size_t>(j)]);
            times[c - lo] = stamp;
        }
    }
}

} // namespace

namespace {

// Every engine alive and what the blind store has been given so far.
struct BlindLedger {
    std::vector<PlaybackEngine*> engines;
    uint64_t passes = 0; // order of the passes
    uint64_t epoch = 0;  // advances when the store is wiped
    uint64_t valuesGeneration = 0, timesGeneration = 0;
    bool generationsKnown = false;
    struct Retired {
        HeldBlindSpan span; // fed before values
        std::vector<std::pair<int32_t, int32_t>> values;
        int32_t stamp;
        uint64_t pass, epoch;
    };
    std::vector<Retired> retired; // feeds of passes whose playback moved on or went

    // A write to the store that is not a feed starts afresh.
    void noticeForeignWrites() {
        const uint64_t v = std::as_const(ZLC1::blindValues).generation();
        const uint64_t t = std::as_const(ZLC1::blindValueTimes).generation();
        if (generationsKnown && v == valuesGeneration && t == timesGeneration) return;
        if (generationsKnown) wipe();
        remember();
    }
    void remember() {
        valuesGeneration = std::as_const(ZLC1::blindValues).generation();
        timesGeneration = std::as_const(ZLC1::blindValueTimes).generation();
        generationsKnown = true;
    }
    void wipe() {
        ++epoch;
        retired.clear();
    }
};

BlindLedger& blindLedger() {
    static auto* l = new BlindLedger; // outlives every engine, also at exit
    return *l;
}

} // namespace

PlaybackEngine::~PlaybackEngine() {
    BlindLedger& l = blindLedger();
    if (blindPending_) retireBlindFeed();
    l.engines.erase(std::remove(l.engines.begin(), l.engines.end(), this), l.engines.end());
}

PlaybackEngine::PlaybackEngine() {
    blindLedger().engines.push_back(this);
    n_ = std::max<long>(0, ZLC1::numberOfChannels);
    channelLevels_.redim(1, n_);
    fadeDownIncrements_.redim(1, n_);
    fadeUpIncrements_.redim(1, n_);
    fadeStartLevels_.redim(1, n_);
    channelTaken_.redim(1, n_);
    stackedChannels_.redim(1, n_);
    shutterBlackedOut.redim(1, n_);
    activeMark_.assign(static_cast<size_t>(n_ + 1), 0);
    active_.reserve(static_cast<size_t>(n_));
    work_.reserve(static_cast<size_t>(n_));
    workScratch_.reserve(static_cast<size_t>(n_));
    int steps = 10;
    reDimForStepCountNew(steps);
    // What is drawn before the first pass (the stage plot's colours) goes
    // by the dimmer and the grand master as they stand, not by a factor of 0.
    computeDimmerFactor();
}

// ---------------------------------------------------------------------------
// Sizing and the working set

void PlaybackEngine::reDimForStepCount(int& stepCount) {
    stepCount += 5;
    const long cap = stepCount;
    sceneNames.redim(0, cap);
    sceneTimes.redim(0, cap);
    sequenceFadeUpTimes.redim(0, cap);
    sequenceFadeDownTimes.redim(0, cap);
    fadeUpTimes.redim(0, cap);
    fadeDownTimes.redim(0, cap);
    delayUpTimes.redim(0, cap);
    delayDownTimes.redim(0, cap);
    followTimes.redim(0, cap);
    waitForGo.redim(0, cap);
    nextScenes.redim(0, cap);
    sceneCommands.redim(0, cap);
    stepValues_.redim(0, cap, 1, n_);
    ++stepsVersion_;
}

void PlaybackEngine::reDimForStepCountNew(int& stepCount) {
    stepCount += 5;
    const long cap = stepCount;
    sceneNames.redimFresh(0, cap);
    sceneTimes.redimFresh(0, cap);
    sequenceFadeUpTimes.redimFresh(0, cap);
    sequenceFadeDownTimes.redimFresh(0, cap);
    fadeUpTimes.redimFresh(0, cap);
    fadeDownTimes.redimFresh(0, cap);
    delayUpTimes.redimFresh(0, cap);
    delayDownTimes.redimFresh(0, cap);
    followTimes.redimFresh(0, cap);
    waitForGo.redimFresh(0, cap);
    nextScenes.redimFresh(0, cap);
    sceneCommands.redimFresh(0, cap);
    stepValues_ = platform::Arr2<int32_t>();
    stepValues_.redim(0, cap, 1, n_);
    ++stepsVersion_;
    // The channels too start afresh: a channel the old cue list had taken
    // would otherwise still answer for this playback as the look beneath
    // another's fade-out, with a 0 of the new cue list.
    holdBlindFeed();
    channelTaken_.fill(false);
    stackedChannels_.fill(false);
    shutterBlackedOut.fill(false);
    channelLevels_.fill(0.0f);
    fadeDownIncrements_.fill(0.0f);
    fadeUpIncrements_.fill(0.0f);
    fadeStartLevels_.fill(0);
    std::fill(activeMark_.begin(), activeMark_.end(), 0);
    active_.clear();
    ++activeVersion_;
}

bool PlaybackEngine::workIsSpan() const {
    return !work_.empty() && work_.front() >= 1 && work_.back() <= n_ &&
           static_cast<size_t>(work_.back() - work_.front()) + 1 == work_.size();
}

void PlaybackEngine::markActive(long c) {
    if (c < 1 || c > n_ || activeMark_[static_cast<size_t>(c)]) return;
    activeMark_[static_cast<size_t>(c)] = 1;
    if (!active_.empty() && active_.back() > c) activeSorted_ = false;
    active_.push_back(static_cast<int32_t>(c));
    ++activeVersion_;
}

bool PlaybackEngine::atRest(long c) const {
    if (channelLevels_(c) != 0 || fadeDownIncrements_(c) != 0 || fadeUpIncrements_(c) != 0 ||
        fadeStartLevels_(c) != 0 || channelTaken_(c) || stackedChannels_(c))
        return false;
    for (long s = stepValues_.lbound(1); s <= stepValues_.ubound(1); ++s)
        if (stepValues_(s, c) != 0) return false;
    return true;
}

void PlaybackEngine::pruneWorkingSet() {
    size_t kept = 0;
    for (int32_t c : active_) {
        if (atRest(c)) {
            activeMark_[static_cast<size_t>(c)] = 0;
        } else {
            active_[kept++] = c;
        }
    }
    if (kept != active_.size()) ++activeVersion_;
    active_.resize(kept);
}

void PlaybackEngine::setChaserValue(long c, long s, int32_t v) {
    stepValues_(s, c) = v;
    ++stepsVersion_;
    if (v != 0) markActive(c);
}

void PlaybackEngine::setChannelLevel(long c, float v) {
    holdBlindFeed();
    channelLevels_(c) = v;
    if (v != 0) markActive(c);
}

void PlaybackEngine::setFadeStartLevel(long c, int32_t v) {
    fadeStartLevels_(c) = v;
    if (v != 0) markActive(c);
}

void PlaybackEngine::setChannelTaken(long c, bool v) {
    holdBlindFeed();
    channelTaken_(c) = v;
    if (v) markActive(c);
}

void PlaybackEngine::setStackedChannel(long c, bool v) {
    stackedChannels_(c) = v;
    if (v) markActive(c);
}

std::vector<int32_t> PlaybackEngine::workingSet() {
    buildWorkingSet();
    return work_;
}

void PlaybackEngine::buildWorkingSet() {
    if (walkEveryChannel) {
        workValid_ = false;
        ++workBuilds_;
        work_.resize(static_cast<size_t>(n_));
        for (long c = 1; c <= n_; ++c)
            work_[static_cast<size_t>(c - 1)] = static_cast<int32_t>(c);
        return;
    }
    if (!activeSorted_) {
        std::sort(active_.begin(), active_.end());
        activeSorted_ = true;
    }
    const std::vector<int32_t>* owned = ownedHint_;
    const WorkKey key{owned, owned ? ownedHintVersion_ : std::as_const(ZLC1::channelOwner).generation(),
                      activeVersion_, n_, myPlaybackNumber};
    // A hint without a version is never known to be unchanged.
    if (workValid_ && key == workKey_ && (!owned || ownedHintVersion_ != 0)) return;
    workValid_ = false;
    if (!owned) {
        ownedScratch_.clear();
        const long top = std::min<long>(n_, ZLC1::channelOwner.ubound());
        const auto* own = std::as_const(ZLC1::channelOwner).data() - ZLC1::channelOwner.lbound();
        for (long c = 1; c <= top; ++c)
            if (own[c] == myPlaybackNumber) ownedScratch_.push_back(static_cast<int32_t>(c));
        owned = &ownedScratch_;
    }
    workScratch_.clear();
    std::set_union(active_.begin(), active_.end(), owned->begin(), owned->end(),
                   std::back_inserter(workScratch_));
    // A hint can name channels beyond this playback's arrays (the show grew).
    while (!workScratch_.empty() && workScratch_.back() > n_)
        workScratch_.pop_back();
    workKey_ = key;
    workValid_ = true;
    // A step change marks channels active that the owners already put in the
    // set: the same channels keep the increments and the move plan made for them.
    if (workScratch_ == work_) return;
    work_.swap(workScratch_);
    ++workBuilds_;
}

// ---------------------------------------------------------------------------
// Queries and setters

void PlaybackEngine::setTimerStatus() {
    int colour;
    if (timerRunning) {
        timerRunning = false;
        colour = 255;
    } else {
        timerRunning = true;
        colour = 0x808080;
    }
    services::programmer().setPauseColour(colour);
}

bool PlaybackEngine::returnCurrentAutoGO() const {
    return waitForGo.inRange(currentStep) && waitForGo(currentStep);
}

QString PlaybackEngine::returnCurrentSequence(bool overRide) const {
    if (stopAndClearAfterFadeOut && !overRide) return QString();
    return theSequenceFilename;
}

void PlaybackEngine::setMaxSequenceSteps(int& steps) {
    maxSteps = steps;
    reDimForStepCount(steps);
}

void PlaybackEngine::setMyPlayBackNumber(int number) {
    if (number >= 1 && number <= 8) {
        mirrorToGlobalSteps = true;
        globalStepSlot = static_cast<int16_t>(number);
    } else {
        globalStepSlot = 1;
    }
    myPlaybackNumber = number;
    dimmerScalesAll = false;
}

void PlaybackEngine::setCurrentStep(int32_t step) {
    currentStep = step;
}

void PlaybackEngine::setWaitForGO(bool value) {
    if (currentStep > 0) waitForGo(currentStep) = value;
}

void PlaybackEngine::giveMeFadeTimes(long forStep, float& fadeUp, float& fadeDown, float& delayDown,
                                     float& delayUp, float& follow) const {
    fadeUp = fadeUpTimes(forStep);
    fadeDown = fadeDownTimes(forStep);
    delayDown = delayDownTimes(forStep);
    delayUp = delayUpTimes(forStep);
    follow = followTimes(forStep);
}

void PlaybackEngine::setMyFadeTimes(long& forStep, float fadeUp, float fadeDown, float delayDown,
                                    float delayUp, float follow) {
    if (forStep == 0) forStep = currentStep;
    fadeUpTimes(forStep) = fadeUp;
    fadeDownTimes(forStep) = fadeDown;
    delayDownTimes(forStep) = delayDown;
    delayUpTimes(forStep) = delayUp;
    followTimes(forStep) = follow;
}

void PlaybackEngine::setSceneNameForPlayback(long& step, const QString& name) {
    if (step == 0) step = currentStep;
    if (step <= maxSteps) sceneNames(step) = name;
}

QString PlaybackEngine::getSceneNameForPlayback(long step) const {
    if (step > maxSteps) return QString();
    return sceneNames(step);
}

int32_t PlaybackEngine::returnValueOfStep1(long channel) const {
    if (!channelTaken_(channel)) return -1;
    return stepValues_(currentStep, channel);
}

void PlaybackEngine::setReverseChase(bool value) {
    if (value) {
        if (maxSteps >= 1) nextScenes(1) = maxSteps;
        for (long i = 2; i <= maxSteps; ++i)
            nextScenes(i) = static_cast<int32_t>(i - 1);
    } else {
        for (long i = 1; i <= maxSteps; ++i)
            nextScenes(i) = 0;
    }
}

void PlaybackEngine::setPriority(int32_t level) {
    playbackPriority = level;
    if (host.priorityChanged) host.priorityChanged(level);
}

int32_t PlaybackEngine::ticksPerSecondFor(int intervalMs) {
    if (intervalMs <= 0) platform::raise(platform::ErrDivisionByZero);
    return roundI(1000.0 / intervalMs);
}

bool PlaybackEngine::isCurrentPlayback() const {
    return ZLC1::currentPlayback == myPlaybackNumber;
}

void PlaybackEngine::computeDimmerFactor() {
    const double gm = platform::toInt16(grandMasterValue());
    const double dim = platform::toInt16(dimmerSliderValue);
    dimmerFactor = static_cast<float>(gm / 100 * dim / 100);
}

void PlaybackEngine::logTickError(const std::exception& e, const char* source) {
    writeAppLog(QString::number(currentStep) + QStringLiteral(" ,") + theSequenceFilename +
                QStringLiteral(",") + errorText(e) + QStringLiteral(",") +
                QString::number(dimmerSliderValue) + QStringLiteral(",") + QString::fromLatin1(source));
}

// ---------------------------------------------------------------------------
// The tick

const uint8_t* PlaybackEngine::flagsNow() {
    return tickFlags_ ? tickFlags_ : channelFlags::of(n_);
}

void PlaybackEngine::tmrPlayBackEvent_Timer() {
    if (!timerRunning || manualCrossfade) return;
    // What the tick calls writes none of the arrays the flags are made from,
    // so one look at them serves the whole tick.
    struct TickFlags {
        const uint8_t*& flags;
        ~TickFlags() { flags = nullptr; }
    } tickFlags{tickFlags_};
    tickFlags_ = channelFlags::of(n_);

    // Follow: the step is held, nothing is written.
    if (double(followTicks) > double(followCount)) {
        ++followCount;
        if (isCurrentPlayback())
            // A follow shorter than a tick is done in its first tick: 100.
            services::programmer().setProgressValue(
                4, roundI(std::min(double(followCount) / double(followTicks), 1.0) * 100));
        followDone = false;
    } else {
        followDone = true;
    }
    if (stopAndClearAfterFadeOut) followDone = true;
    if (!followDone) return;

    if (double(delayUpTicks) > double(delayUpCount)) {
        ++delayUpCount;
        delayUpDone = false;
    } else {
        delayUpDone = true;
    }
    if (double(delayDownTicks) > double(delayDownCount)) {
        ++delayDownCount;
        delayDownDone = false;
    } else {
        delayDownDone = true;
    }
    if (delayUpDone) ++fadeUpCount;
    if (delayDownDone) ++fadeDownCount;

    writeChannelLevels();

    if (double(delayDownTicks) > double(delayDownCount) || double(delayUpTicks) > double(delayUpCount) ||
        double(fadeUpTicks) > double(fadeUpCount) || double(fadeDownTicks) > double(fadeDownCount))
        return;

    if (stopAndClearAfterFadeOut) {
        tickFlags_ = nullptr; // the clear releases channels
        services::mediaPlayer().mediaDoneWithFade(theSequenceFilename);
        clearsequence();
        manualCrossfade = false;
        overRideCrossFadeTimes = false;
        stopAndClearAfterFadeOut = false;
        playbackPriority = 5;
        if (host.hideWindow) host.hideWindow();
        ZLC1::currentPlayback = static_cast<decltype(ZLC1::currentPlayback)>(
            host.firstVisiblePlayback ? host.firstVisiblePlayback() : 1);
        // Told once the sequence is let go: the screen's refresh reads the
        // button's state from this playback, which until now still fades
        // it out, and its running buttons take back the channels it freed.
        services::buttonScreen().doneWithFade(false);
        return;
    }

    advanceStep(false);
    fadeUpCount = 0;
    fadeDownCount = 0;
    delayUpCount = 0;
    delayDownCount = 0;
    if (stepByHand) timerRunning = false;
    if (currentStep > 0 && currentStep <= waitForGo.ubound() && waitForGo(currentStep)) timerRunning = false;
}

void PlaybackEngine::calculateStepFadeValues() {
    try {
        calculateStepFadeValuesUnchecked();
    } catch (const std::exception& e) {
        logTickError(e, "calculateStepFadeValues");
    }
}

void PlaybackEngine::calculateStepFadeValuesUnchecked(bool buildSet, bool reuse) {
    if (currentStep < 0) return;
    ticksPerSecond = ticksPerSecondFor(host.tickIntervalMs ? host.tickIntervalMs() : 50);
    const double tps = ticksPerSecond;
    // A fade-out runs without the step's delays, on every pass.
    if (useSequenceFadeTime && !stopAndClearAfterFadeOut) {
        fadeUpTicks = static_cast<float>(double(fadeUpTimes(currentStep)) * tps);
        fadeDownTicks = static_cast<float>(double(fadeDownTimes(currentStep)) * tps);
        delayUpTicks = static_cast<float>(double(delayUpTimes(currentStep)) * tps);
        delayDownTicks = static_cast<float>(double(delayDownTimes(currentStep)) * tps);
        followTicks = static_cast<float>(double(followTimes(currentStep)) * tps);
    } else {
        fadeUpTicks = static_cast<float>(double(fadeUpTimes(currentStep)) * tps);
        fadeDownTicks = static_cast<float>(double(fadeDownTimes(currentStep)) * tps);
        delayUpTicks = 0;
        delayDownTicks = 0;
        followTicks = useSequenceFadeTime ? static_cast<float>(double(followTimes(currentStep)) * tps) : 0;
    }
    if (fadeUpTicks == 0) fadeUpTicks = static_cast<float>(ticksPerSecond);
    if (fadeDownTicks == 0) fadeDownTicks = static_cast<float>(ticksPerSecond);

    // Channels at rest have equal values in every step and keep increments of
    // 0, so only the working set needs the difference.
    if (buildSet) buildWorkingSet();
    if (work_.empty()) return;
    requireChannels(n_);
    const int32_t* cur = stepRow(currentStep);
    const int32_t* nxt = stepRow(nextStep);
    const uint8_t* flags = flagsNow();
    // The increments follow from the two steps' values, the fade lengths, the
    // channels visited and their flags only: with all of them unchanged a
    // second computation would write the same values.
    const IncrementKey key{currentStep,   nextStep,    fadeUpTicks,
                           fadeDownTicks, workBuilds_, channelFlags::version(),
                           stepsVersion_};
    if (reuse && incrementsValid_ && key == incrementKey_) return;
    incrementsValid_ = false;
    float* up = fadeUpIncrements_.ptr(1);
    float* down = fadeDownIncrements_.ptr(1);
    const double upTicks = fadeUpTicks, downTicks = fadeDownTicks;
    size_t k = 0;
#if defined(__SSE2__)
    // A set of neighbouring channels four at a time: the same double
    // quotients, each rounded to a float.
    if (workIsSpan()) {
        using namespace channelFlags;
        const int32_t first = work_.front() - 1;
        const __m128d upT = _mm_set1_pd(upTicks), downT = _mm_set1_pd(downTicks);
        const __m128i test4 = _mm_set1_epi32(Unpatched | Fade), fade4 = _mm_set1_epi32(Fade);
        const __m128i zero = _mm_setzero_si128();
        for (; k + 4 <= work_.size(); k += 4) {
            const int32_t i = first + static_cast<int32_t>(k);
            uint32_t f4;
            std::memcpy(&f4, flags + i, sizeof f4);
            const __m128i f32 = _mm_unpacklo_epi16(
                _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int32_t>(f4)), zero), zero);
            const __m128 handled = _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(f32, test4), fade4));
            if (_mm_movemask_ps(handled) == 0) continue;
            const __m128i d = _mm_sub_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(cur + i)),
                                            _mm_loadu_si128(reinterpret_cast<const __m128i*>(nxt + i)));
            const __m128d dLo = _mm_cvtepi32_pd(d), dHi = _mm_cvtepi32_pd(_mm_shuffle_epi32(d, 0xEE));
            const __m128 upBy =
                _mm_movelh_ps(_mm_cvtpd_ps(_mm_div_pd(dLo, upT)), _mm_cvtpd_ps(_mm_div_pd(dHi, upT)));
            const __m128 downBy =
                _mm_movelh_ps(_mm_cvtpd_ps(_mm_div_pd(dLo, downT)), _mm_cvtpd_ps(_mm_div_pd(dHi, downT)));
            const __m128 rises = _mm_castsi128_ps(_mm_cmpgt_epi32(zero, d));
            const __m128 falls = _mm_castsi128_ps(_mm_cmpgt_epi32(d, zero));
            const __m128 u = _mm_and_ps(rises, upBy), dn = _mm_and_ps(falls, downBy);
            _mm_storeu_ps(up + i,
                          _mm_or_ps(_mm_and_ps(handled, u), _mm_andnot_ps(handled, _mm_loadu_ps(up + i))));
            _mm_storeu_ps(down + i,
                          _mm_or_ps(_mm_and_ps(handled, dn), _mm_andnot_ps(handled, _mm_loadu_ps(down + i))));
            const int moving = _mm_movemask_ps(_mm_and_ps(handled, _mm_or_ps(rises, falls)));
            if (moving == 0) continue;
            uint32_t marks;
            std::memcpy(&marks, activeMark_.data() + i + 1, sizeof marks);
            // No mark of the four is 0: nothing to add.
            if (((marks - 0x01010101u) & ~marks & 0x80808080u) == 0) continue;
            for (int lane = 0; lane < 4; ++lane)
                if ((moving >> lane & 1) && !((marks >> (8 * lane)) & 0xFF)) markActive(i + 1 + lane);
        }
    }
#endif
    for (; k < work_.size(); ++k) {
        const int32_t c = work_[k];
        const long i = c - 1;
        if ((flags[i] & (channelFlags::Unpatched | channelFlags::Fade)) != channelFlags::Fade) continue;
        const int32_t d = cur[i] - nxt[i];
        if (d < 0) {
            down[i] = 0;
            up[i] = static_cast<float>(d / upTicks);
            if (!activeMark_[static_cast<size_t>(c)]) markActive(c);
        } else if (d > 0) {
            up[i] = 0;
            down[i] = static_cast<float>(d / downTicks);
            if (!activeMark_[static_cast<size_t>(c)]) markActive(c);
        } else {
            up[i] = 0;
            down[i] = 0;
        }
    }
    // Marking a channel active rebuilds the set, so the next pass computes once more.
    incrementKey_ = key;
    incrementsValid_ = true;
}

// ---------------------------------------------------------------------------
// The output pass

void PlaybackEngine::writeChannelLevels() {
    try {
        writeChannelLevelsUnchecked();
    } catch (const std::exception& e) {
        logTickError(e, "writeChannelLevels");
    }
    updateColorMixers();
}

// A short gap is cheaper walked over than a new run started.
constexpr int32_t kRunGap = 4;

// A pass moves each level one increment and writes the owned ones. The two
// loops below are the same rule for a running step and for a fade-out; they
// are kept apart so the common one tests as little per channel as it can.

void PlaybackEngine::buildMovePlan() {
    const uint8_t* flags = flagsNow();
    const auto* owner = std::as_const(ZLC1::channelOwner).ptr(1);
    const float* up = fadeUpIncrements_.ptr(1);
    const float* down = fadeDownIncrements_.ptr(1);
    const bool scalesAll = dimmerScalesAll;
    const int me = myPlaybackNumber;
    using namespace channelFlags;
    const uint8_t handled = scalesAll ? 0 : Fade; // the "Fade Channel" test, unless the dimmer scales all
    holds_.clear();
    runs_.clear();
    runUsed_ = 0;
    // Each channel adds itself and at most the gap before it.
    const size_t most = work_.size() * (kRunGap + 1);
    if (runInc_.size() < most) {
        runInc_.resize(most);
        runMoves_.resize(most);
        runWrites_.resize(most);
        runScaled_.resize(most);
    }
    float* inc = runInc_.data();
    int32_t* moves = runMoves_.data();
    int32_t* writes = runWrites_.data();
    int32_t* scaled = runScaled_.data();
    // The open run is kept in locals and handed to runs_ when the next one
    // opens: the loop below runs once per working channel at every step change.
    uint32_t at = 0, runAt = 0;
    int32_t runFirst = 0;
    int32_t end = -kRunGap - 1; // one past the last channel - 1 of the open run
    bool open = false;
    const int32_t* w = work_.data();
    const size_t count = work_.size();
#if defined(__SSE2__)
    // Four neighbouring channels that continue the open run and all move take
    // their entries four at a time; any other block goes one by one.
    const bool meFits = me >= INT16_MIN && me <= INT16_MAX;
    const uint32_t needed = 0x01010101u * handled;
    const __m128 zero = _mm_setzero_ps();
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    const __m128 sign = _mm_castsi128_ps(_mm_set1_epi32(INT32_MIN));
    const __m128i me8 = _mm_set1_epi16(static_cast<int16_t>(meFits ? me : 0));
    const __m128i fadeOut4 = _mm_set1_epi32(FadeOut);
    const __m128i all4 = _mm_set1_epi32(-1);
    const __m128i scalesAll4 = scalesAll ? all4 : _mm_setzero_si128();
    static_assert(sizeof(*owner) == sizeof(int16_t));
#endif
    for (size_t k = 0; k < count;) {
        const int32_t i = w[k] - 1;
#if defined(__SSE2__)
        if (open && i == end && meFits && k + 4 <= count && w[k + 3] - w[k] == 3) {
            uint32_t f4;
            std::memcpy(&f4, flags + i, sizeof f4);
            if (!(f4 & 0x01010101u * (Unpatched | Spotlight | Lone)) && (f4 & needed) == needed) {
                const __m128 dn = _mm_loadu_ps(down + i);
                const __m128 u = _mm_and_ps(_mm_loadu_ps(up + i), magnitude);
                const __m128 falls = _mm_cmpgt_ps(dn, zero);
                const __m128 rises = _mm_and_ps(_mm_cmpeq_ps(dn, zero), _mm_cmpgt_ps(u, zero));
                if (_mm_movemask_ps(_mm_or_ps(falls, rises)) == 0xf) {
                    const __m128 by =
                        _mm_or_ps(_mm_and_ps(falls, _mm_xor_ps(dn, sign)), _mm_andnot_ps(falls, u));
                    const __m128i own16 =
                        _mm_cmpeq_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(owner + i)), me8);
                    const __m128i f32 = _mm_unpacklo_epi16(
                        _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int32_t>(f4)), _mm_setzero_si128()),
                        _mm_setzero_si128());
                    const __m128i dimmed =
                        _mm_or_si128(_mm_cmpeq_epi32(_mm_and_si128(f32, fadeOut4), fadeOut4), scalesAll4);
                    _mm_storeu_ps(inc + at, by);
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(moves + at), all4);
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(writes + at),
                                     _mm_unpacklo_epi16(own16, own16));
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(scaled + at), dimmed);
                    at += 4;
                    end += 4;
                    k += 4;
                    continue;
                }
            }
        }
#endif
        ++k;
        const uint8_t f = flags[i];
        if ((f & (Unpatched | Spotlight | Lone)) || (f & handled) != handled) continue;
        const bool owned = owner[i] == me;
        const bool dimmed = scalesAll || (f & FadeOut);
        const float dn = down[i];
        float by;
        if (dn > 0) {
            by = -dn;
        } else if (dn == 0) {
            by = std::fabs(up[i]);
            if (!(by > 0)) {
                if (owned) holds_.push_back(Move{i, 0, dimmed ? 256u : 0u});
                continue;
            }
        } else {
            continue;
        }
        if (i - end > kRunGap) {
            if (open) runs_.push_back(Run{runFirst, end - runFirst, runAt});
            open = true;
            runFirst = i;
            runAt = at;
        } else {
            for (; end < i; ++end, ++at) {
                inc[at] = 0;
                moves[at] = 0;
                writes[at] = 0;
                scaled[at] = 0;
            }
        }
        inc[at] = by;
        moves[at] = -1;
        writes[at] = -static_cast<int32_t>(owned);
        scaled[at] = -static_cast<int32_t>(dimmed);
        ++at;
        end = i + 1;
    }
    if (open) runs_.push_back(Run{runFirst, end - runFirst, runAt});
    runUsed_ = at;
}

#if defined(__x86_64__) && defined(__GNUC__)
namespace {
// The same steps as the four-wide loop in moveRuns, eight wide, on the
// machines that have the instructions; the result is the index reached.
__attribute__((target("avx2"))) int32_t moveRunAvx2(float* lv, qint32* out, const float* inc,
                                                    const int32_t* moves, const int32_t* writes,
                                                    const int32_t* scaled, int32_t count, float factor) {
    const __m256 f8 = _mm256_set1_ps(factor);
    const __m256i top = _mm256_set1_epi32(255);
    int32_t k = 0;
    for (; k + 8 <= count; k += 8) {
        const __m256 was = _mm256_loadu_ps(lv + k);
        const __m256 moved = _mm256_add_ps(was, _mm256_loadu_ps(inc + k));
        const __m256 m = _mm256_castsi256_ps(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(moves + k)));
        _mm256_storeu_ps(lv + k, _mm256_blendv_ps(was, moved, m));
        const __m256i whole = _mm256_cvttps_epi32(moved);
        // -1 < level < 256 is a whole part of 0 .. 255, unsigned no more than 255.
        const __m256i inRange = _mm256_cmpeq_epi32(_mm256_min_epu32(whole, top), whole);
        const __m256i dimmed = _mm256_cvtps_epi32(_mm256_mul_ps(_mm256_cvtepi32_ps(whole), f8));
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(scaled + k));
        const __m256i value = _mm256_blendv_epi8(whole, dimmed, s);
        const __m256i w =
            _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(writes + k)), inRange);
        auto* o = reinterpret_cast<__m256i*>(out + k);
        _mm256_storeu_si256(o, _mm256_blendv_epi8(_mm256_loadu_si256(o), value, w));
    }
    return k;
}

bool hasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
} // namespace
#endif

// Adding a fall's negated increment is the same float operation as taking the
// increment away, so the runs move every level exactly as the lists do.
void PlaybackEngine::moveRuns() {
    refreshLevelTable();
    const int32_t* table = levelTable_.data();
    auto* dmx = ZLC1::dmxValues.ptr(1);
    float* level = channelLevels_.ptr(1);
    const float factor = dimmerFactor;
    for (const Run& r : runs_) {
        float* lv = level + r.first;
        auto* out = dmx + r.first;
        const float* inc = runInc_.data() + r.at;
        const int32_t* moves = runMoves_.data() + r.at;
        const int32_t* writes = runWrites_.data() + r.at;
        const int32_t* scaled = runScaled_.data() + r.at;
        int32_t k = 0;
#if defined(__x86_64__) && defined(__GNUC__)
        if (hasAvx2()) k = moveRunAvx2(lv, out, inc, moves, writes, scaled, r.count, factor);
#endif
#if defined(__SSE2__)
        const __m128 f4 = _mm_set1_ps(factor);
        const __m128i below = _mm_set1_epi32(-1), above = _mm_set1_epi32(256);
        for (; k + 4 <= r.count; k += 4) {
            const __m128 was = _mm_loadu_ps(lv + k);
            const __m128 moved = _mm_add_ps(was, _mm_loadu_ps(inc + k));
            const __m128 m = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(moves + k)));
            _mm_storeu_ps(lv + k, _mm_or_ps(_mm_and_ps(m, moved), _mm_andnot_ps(m, was)));
            // In range (-1 < level < 256) the truncation is the whole part;
            // out of range, or NaN, it is negative or 256 and more.
            const __m128i whole = _mm_cvttps_epi32(moved);
            const __m128i inRange =
                _mm_and_si128(_mm_cmpgt_epi32(whole, below), _mm_cmplt_epi32(whole, above));
            // The whole part times the factor, a float product rounded halves
            // to even, as the level table holds it.
            const __m128i dimmed = _mm_cvtps_epi32(_mm_mul_ps(_mm_cvtepi32_ps(whole), f4));
            const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(scaled + k));
            const __m128i value = _mm_or_si128(_mm_and_si128(s, dimmed), _mm_andnot_si128(s, whole));
            const __m128i w =
                _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(writes + k)), inRange);
            auto* o = reinterpret_cast<__m128i*>(out + k);
            _mm_storeu_si128(o,
                             _mm_or_si128(_mm_and_si128(w, value), _mm_andnot_si128(w, _mm_loadu_si128(o))));
        }
#endif
        for (; k < r.count; ++k) {
            if (!moves[k]) continue;
            const float moved = lv[k] + inc[k];
            lv[k] = moved;
            const uint64_t whole = truncatedLevel(moved);
            if (writes[k] && whole < 256) out[k] = table[(scaled[k] ? 256 : 0) + whole];
        }
    }
}

// A moved level's whole part times the dimmer is a float product, rounded:
// one table per factor instead of a product per channel and tick.
void PlaybackEngine::refreshLevelTable() {
    const float factor = dimmerFactor;
    if (levelTableValid_ && std::memcmp(&factor, &levelTableFactor_, sizeof factor) == 0) return;
    for (int v = 0; v < 256; ++v) {
        levelTable_[static_cast<size_t>(v)] = v;
        levelTable_[static_cast<size_t>(256 + v)] = roundSmall(static_cast<float>(v) * factor);
    }
    levelTableFactor_ = factor;
    levelTableValid_ = true;
}

// Both fades done: each moving channel this playback writes takes its
// stored value (times the dimmer for a scaled one, a double product rounded
// halves to even); the levels stay. Four at a time while the product cannot
// leave the int32 range, the same rounding as roundI.
void PlaybackEngine::standOnStored(const int32_t* next) {
    auto* dmx = ZLC1::dmxValues.ptr(1);
    const double factorD = dimmerFactor;
#if defined(__SSE2__)
    const bool wide = factorD >= -1.0 && factorD <= 1.0;
    const __m128d f2 = _mm_set1_pd(factorD);
#endif
    for (const Run& r : runs_) {
        const int32_t* moves = runMoves_.data() + r.at;
        const int32_t* writes = runWrites_.data() + r.at;
        const int32_t* scaled = runScaled_.data() + r.at;
        const int32_t* stored = next + r.first;
        auto* out = dmx + r.first;
        int32_t k = 0;
#if defined(__SSE2__)
        if (wide) {
            for (; k + 4 <= r.count; k += 4) {
                const __m128i w =
                    _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(moves + k)),
                                  _mm_loadu_si128(reinterpret_cast<const __m128i*>(writes + k)));
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(stored + k));
                const __m128i lo = _mm_cvtpd_epi32(_mm_mul_pd(_mm_cvtepi32_pd(v), f2));
                const __m128i hi =
                    _mm_cvtpd_epi32(_mm_mul_pd(_mm_cvtepi32_pd(_mm_shuffle_epi32(v, 0xEE)), f2));
                const __m128i dimmed = _mm_unpacklo_epi64(lo, hi);
                const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(scaled + k));
                const __m128i value = _mm_or_si128(_mm_and_si128(s, dimmed), _mm_andnot_si128(s, v));
                auto* o = reinterpret_cast<__m128i*>(out + k);
                _mm_storeu_si128(
                    o, _mm_or_si128(_mm_and_si128(w, value), _mm_andnot_si128(w, _mm_loadu_si128(o))));
            }
        }
#endif
        for (; k < r.count; ++k)
            if (moves[k] && writes[k]) out[k] = scaled[k] ? roundI(double(stored[k]) * factorD) : stored[k];
    }
}

void PlaybackEngine::moveLevels() {
    // Which channels fall, rise or hold, owned or not, scaled or not, follows
    // from the increments, the flags, the owners and the dimmer's reach: the
    // plan is made again only when one of them may have changed.
    const MoveKey key{incrementKey_,           incrementsValid_,
                      channelFlags::version(), std::as_const(ZLC1::channelOwner).generation(),
                      dimmerScalesAll,         myPlaybackNumber};
    if (!movePlanValid_ || !(key == moveKey_) || !incrementsValid_) {
        buildMovePlan();
        moveKey_ = key;
        movePlanValid_ = incrementsValid_;
    }
    const int32_t* next = stepRow(nextStep);
    auto* dmx = ZLC1::dmxValues.ptr(1);
    const double factorD = dimmerFactor;
    // A stored step value times the factor is a double product.
    auto stored = [&](int32_t i, bool scaled) {
        return scaled ? roundI(double(next[i]) * factorD) : next[i];
    };
    const bool downRuns = delayDownDone && double(fadeDownTicks) > double(fadeDownCount);
    const bool upRuns = delayUpDone && double(fadeUpTicks) > double(fadeUpCount);
    if (downRuns && upRuns) {
        moveRuns();
    } else if (delayDownDone && delayUpDone && !downRuns && !upRuns) {
        // The step's last pass: every moving level stands on its stored value.
        standOnStored(next);
    } else if (delayDownDone || delayUpDone) {
        // One way at most moves; the other waits for its delay or stands on
        // its stored value. A fall's increment is negative, a rise's positive.
        refreshLevelTable();
        const int32_t* table = levelTable_.data();
        float* level = channelLevels_.ptr(1);
        for (const Run& r : runs_) {
            const float* inc = runInc_.data() + r.at;
            const int32_t* moves = runMoves_.data() + r.at;
            const int32_t* writes = runWrites_.data() + r.at;
            const int32_t* scaled = runScaled_.data() + r.at;
            for (int32_t k = 0; k < r.count; ++k) {
                if (!moves[k]) continue;
                const bool falls = inc[k] < 0;
                if (!(falls ? delayDownDone : delayUpDone)) continue;
                const int32_t i = r.first + k;
                if (falls ? downRuns : upRuns) {
                    const float moved = level[i] + inc[k];
                    level[i] = moved;
                    // Out of range: not written until the level comes back
                    // (recomputing the increments here would give the same
                    // values). In range the whole part is the truncation.
                    const uint64_t whole = truncatedLevel(moved);
                    if (writes[k] && whole < 256) dmx[i] = table[(scaled[k] ? 256 : 0) + whole];
                } else if (writes[k]) {
                    dmx[i] = stored(i, scaled[k] != 0);
                }
            }
        }
    }
    if (delayUpDone)
        for (const Move& m : holds_)
            dmx[m.i] = stored(m.i, m.table != 0);
}

void PlaybackEngine::moveFadingOut() {
    const uint8_t* flags = flagsNow();
    const int32_t* next = stepRow(nextStep);
    const auto* owner = std::as_const(ZLC1::channelOwner).ptr(1);
    auto* dmx = ZLC1::dmxValues.ptr(1);
    float* level = channelLevels_.ptr(1);
    const float* up = fadeUpIncrements_.ptr(1);
    const float* down = fadeDownIncrements_.ptr(1);
    const bool* stacked = stackedChannels_.ptr(1);
    const bool scalesAll = dimmerScalesAll;
    const bool downRuns = double(fadeDownTicks) > double(fadeDownCount);
    const bool upRuns = double(fadeUpTicks) > double(fadeUpCount);
    const int me = myPlaybackNumber;
    using namespace channelFlags;
    for (const int32_t c : work_) {
        const long i = c - 1;
        const uint8_t f = flags[i];
        if ((f & (Unpatched | Spotlight | Lone)) || !((f & Fade) || scalesAll)) continue;
        const bool owned = owner[i] == me;
        const bool moves = (f & FadeOut) || scalesAll || stacked[i];
        if (down[i] > 0) {
            if (delayDownDone) {
                if (downRuns) {
                    level[i] -= down[i];
                    if (moves && level[i] > -1 && level[i] < 256 && owned)
                        dmx[i] = static_cast<int32_t>(roundDown(level[i]));
                } else if (owned) {
                    dmx[i] = next[i];
                }
            }
        } else if (down[i] == 0 && delayUpDone) {
            if (upRuns) {
                level[i] += std::fabs(up[i]);
                if (moves && level[i] > -1 && level[i] < 256 && owned)
                    dmx[i] = static_cast<int32_t>(roundDown(level[i]));
            } else if (owned) {
                dmx[i] = next[i];
            }
        }
    }
}

void PlaybackEngine::beginBlindPass() {
    BlindLedger& l = blindLedger();
    l.noticeForeignWrites();
    if (!blindPending_) return;
    if (blindFeed_.epoch != l.epoch) {
        blindPending_ = false;
        return;
    }
    // A blind playback feeds nothing: what it fed last must survive its moves.
    if (blindMode) {
        holdBlindFeed();
        return;
    }
    // Under another stamp the pending feed can still decide a channel.
    if (blindFeed_.stamp != blindTimestamp) retireBlindFeed();
}

void PlaybackEngine::endBlindPass() {
    if (blindMode) return;
    BlindLedger& l = blindLedger();
    // Every taken channel is in the working set, so this pass feeds every
    // channel a pending one of the same stamp fed, later: it replaces it.
    blindPending_ = true;
    blindHeld_ = false;
    blindFeed_.span.clear();
    blindFeed_.values.clear();
    blindFeed_.stamp = blindTimestamp;
    blindFeed_.pass = ++l.passes;
    blindFeed_.epoch = l.epoch;
}

void PlaybackEngine::holdBlindFeed() {
    if (!blindPending_ || blindHeld_) return;
    const bool* taken = std::as_const(channelTaken_).data();
    const float* level = std::as_const(channelLevels_).data();
    // Every taken channel is in the working set: a set of neighbouring
    // channels is held as one copy of its levels and taken flags, and the
    // fine-channel entries already in the list are fed after it.
    if (workIsSpan()) {
        const size_t span = work_.size();
        const size_t from = static_cast<size_t>(work_.front() - 1);
        static_assert(sizeof(bool) == sizeof(uint8_t));
        blindFeed_.span.first = work_.front();
        blindFeed_.span.levels.assign(level + from, level + from + span);
        blindFeed_.span.taken.resize(span);
        std::memcpy(blindFeed_.span.taken.data(), taken + from, span);
        blindHeld_ = true;
        return;
    }
    // Fine-channel entries noted after the pass come last, so they win.
    std::vector<std::pair<int32_t, int32_t>> fine;
    fine.swap(blindFeed_.values);
    blindFeed_.values.reserve(work_.size() + fine.size());
    for (const int32_t c : work_)
        if (c >= 1 && c <= n_ && taken[c - 1]) blindFeed_.values.emplace_back(c, roundToInt32(level[c - 1]));
    blindFeed_.values.insert(blindFeed_.values.end(), fine.begin(), fine.end());
    blindHeld_ = true;
}

void PlaybackEngine::retireBlindFeed() {
    BlindLedger& l = blindLedger();
    if (blindPending_ && blindFeed_.epoch == l.epoch) {
        holdBlindFeed();
        l.retired.push_back(BlindLedger::Retired{std::move(blindFeed_.span), std::move(blindFeed_.values),
                                                 blindFeed_.stamp, blindFeed_.pass, blindFeed_.epoch});
    }
    blindFeed_.span.clear();
    blindFeed_.values.clear();
    blindPending_ = false;
    blindHeld_ = false;
}

void PlaybackEngine::applyBlindFeed(int32_t* values, int32_t* times, long lo, long hi) const {
    const int32_t stamp = blindFeed_.stamp;
    auto feed = [&](long c, int32_t v) {
        if (c < lo || c > hi) return;
        // The frame keeps a blind level unless its stamp is older.
        if (stamp >= times[c - lo]) {
            values[c - lo] = v;
            times[c - lo] = stamp;
        }
    };
    if (!blindHeld_) {
        const bool* taken = channelTaken_.data();
        const float* level = channelLevels_.data();
        for (const int32_t c : work_)
            if (c >= 1 && c <= n_ && taken[c - 1]) feed(c, roundI(level[c - 1]));
    }
    applyHeldSpan(blindFeed_.span, stamp, values, times, lo, hi);
    for (const auto& [c, v] : blindFeed_.values)
        feed(c, v);
}

void PlaybackEngine::writeChannelLevelsUnchecked() {
    computeDimmerFactor();
    buildWorkingSet();
    calculateStepFadeValuesUnchecked(false, true);
    if (!work_.empty()) {
        requireChannels(n_);
        if (ZLC1::blindValues.ubound() < n_ || ZLC1::blindValueTimes.ubound() < n_)
            platform::raise(platform::ErrSubscript);
        beginBlindPass();
        if (useMotionfade) {
            if (stopAndClearAfterFadeOut)
                moveFadingOut();
            else
                moveLevels();
        }
        endBlindPass();
    }

    // Fade-out progress for the button screen and linked media.
    auto& media = services::mediaPlayer();
    if (stopAndClearAfterFadeOut && double(fadeDownTicks) >= double(fadeDownCount)) {
        const double r = double(fadeDownCount) / double(fadeDownTicks);
        services::buttonScreen().updateFadeOutText(theSequenceFilename, roundI(r * 100));
        media.updateTransperancy(theSequenceFilename, roundI((255 - roundI(r * 255)) * double(dimmerFactor)));
    } else if (fadingFromCurrent && nextStep == 1 && double(fadeDownTicks) >= double(fadeDownCount)) {
        const double r = double(fadeDownCount) / double(fadeDownTicks);
        media.updateTransperancy(theSequenceFilename, roundI(roundI(r * 255) * double(dimmerFactor)));
    }

    updateFineChannels();
}

void PlaybackEngine::refreshFineFixtures() {
    const auto& owner = std::as_const(ZLC1::channelOwner);
    const auto& pan = std::as_const(ZLC1::fixturePanChannel);
    const auto& panFine = std::as_const(ZLC1::fixturePanFineChannel);
    const auto& tilt = std::as_const(ZLC1::fixtureTiltChannel);
    const auto& tiltFine = std::as_const(ZLC1::fixtureTiltFineChannel);
    const FineKey key{owner.generation(),    pan.generation(),       panFine.generation(), tilt.generation(),
                      tiltFine.generation(), ZLC1::numberOfFixtures, myPlaybackNumber};
    if (fineFixturesValid_ && key == fineKey_) return;
    fineFixturesValid_ = false;
    fineFixtures_.clear();
    // Only a fixture with both fine channels and a coarse channel this
    // playback owns can get fine values from it.
    const long fixtures = ZLC1::numberOfFixtures;
    auto mine = [&](long coarse) { return coarse >= 1 && owner(coarse) == myPlaybackNumber; };
    for (long f = 1; f <= fixtures; ++f) {
        if (panFine(f) == 0 || tiltFine(f) == 0) continue;
        if (mine(pan(f)) || mine(tilt(f)))
            fineFixtures_.push_back(
                FineFixture{static_cast<int32_t>(f), pan(f), panFine(f), tilt(f), tiltFine(f), false});
    }
    fineTop_ = -1;
    fineKey_ = key;
    fineFixturesValid_ = true;
}

void PlaybackEngine::updateFineChannels() {
    refreshFineFixtures();
    if (fineFixtures_.empty()) return;
    const auto& owner = std::as_const(ZLC1::channelOwner);
    const auto& spot = std::as_const(ZLC1::channelSpotlight);
    const auto& lone = std::as_const(ZLC1::channelLone);
    const int me = myPlaybackNumber;
    // Channels every array reaches; a fixture naming one beyond them takes
    // the checked way, which reports the fault where the rule meets it.
    const long top = std::min({n_, owner.ubound(), lone.ubound(), spot.ubound(), ZLC1::dmxValues.ubound()});
    if (top != fineTop_) {
        auto inRange = [top](long c) { return c >= 1 && c <= top; };
        for (FineFixture& x : fineFixtures_)
            x.fast = inRange(x.panFine) && inRange(x.tiltFine) && (x.pan < 1 || inRange(x.pan)) &&
                     (x.tilt < 1 || inRange(x.tilt));
        fineTop_ = top;
    }
    const uint8_t* flags = flagsNow();
    const auto* own = owner.ptr(1);
    auto* dmx = ZLC1::dmxValues.ptr(1);
    float* level = channelLevels_.ptr(1);
    const bool* taken = std::as_const(channelTaken_).ptr(1);
    uint8_t* active = activeMark_.data();
    auto takeFine = [&](long fineChannel) {
        // Written only when it changes hands, so an unchanged owner array
        // keeps the caches built from it.
        ZLC1::channelOwner(fineChannel) = platform::checkedInt16(me);
        tookChannels_ = true;
    };
    const auto levelCount = static_cast<size_t>(std::max<long>(channelLevels_.ubound(), 0));
    if (fineLastCoarse_.size() < levelCount)
        fineLastCoarse_.resize(levelCount, std::numeric_limits<float>::quiet_NaN());
    float* lastCoarse = fineLastCoarse_.data();
    // A coarse level that moved since the pass before carries its fine byte
    // every tick, 0 included (else a whole level met on the way would leave
    // the byte of the tick before: a jump of a whole coarse step). One that
    // stands on a whole level leaves the fine channel as the step wrote it:
    // a cue's own fine byte.
    auto fineFor = [](float& last, float coarseLevel, int32_t& r) {
        const bool moved = last == last && coarseLevel != last;
        last = coarseLevel;
        r = fineByteOf(coarseLevel);
        return r > 0 || moved;
    };
    auto fastFine = [&](long coarse, long fineChannel) {
        if (coarse < 1 || own[coarse - 1] != me || (flags[fineChannel - 1] & channelFlags::Lone)) return;
        if (own[fineChannel - 1] != me) takeFine(fineChannel);
        // Owned now, so this tick's advance must see it even though the
        // owner list was made before.
        if (!active[fineChannel]) {
            markActive(fineChannel);
            active = activeMark_.data();
        }
        int32_t r;
        if (!fineFor(lastCoarse[coarse - 1], level[coarse - 1], r)) return;
        // The pending feed notes the fine level as it stood before this
        // write, after what the pass fed.
        if (blindPending_ && !blindHeld_ && taken[fineChannel - 1])
            blindFeed_.values.emplace_back(static_cast<int32_t>(fineChannel), roundI(level[fineChannel - 1]));
        dmx[fineChannel - 1] = r;
        level[fineChannel - 1] = static_cast<float>(r);
    };
    auto checkedFine = [&](long coarse, long fineChannel) {
        if (coarse < 1 || owner(coarse) != me || lone(fineChannel)) return;
        if (owner(fineChannel) != me) takeFine(fineChannel);
        markActive(fineChannel);
        // The checked read reports a channel beyond the levels.
        const float coarseLevel = channelLevels_(coarse);
        int32_t r;
        if (!fineFor(lastCoarse[coarse - 1], coarseLevel, r)) return;
        ZLC1::dmxValues(fineChannel) = r;
        setChannelLevel(fineChannel, static_cast<float>(r));
    };
    const FineSteadyKey steadyKey{fineKey_, channelFlags::version(), activeVersion_, fineTop_};
    if (!fineSteadyKnown_ || !(steadyKey == fineSteadyKey_)) {
        // The pairs keep their coarse levels beside them while the steady
        // pass runs; the channels' own list has them back from it.
        if (finePairLastFresh_)
            for (size_t k = 0; k < finePairs_.size() && k < finePairLast_.size(); ++k)
                lastCoarse[finePairs_[k].coarse] = finePairLast_[k];
        finePairLastFresh_ = false;
        finePairs_.clear();
        fineSteady_ = true;
        auto pair = [&](long coarse, long fineChannel) {
            if (coarse < 1 || own[coarse - 1] != me || (flags[fineChannel - 1] & channelFlags::Lone)) return;
            if (own[fineChannel - 1] != me || !active[fineChannel]) fineSteady_ = false;
            finePairs_.push_back(
                FinePair{static_cast<int32_t>(coarse - 1), static_cast<int32_t>(fineChannel - 1)});
        };
        for (const FineFixture& x : fineFixtures_) {
            if (!x.fast) fineSteady_ = false;
            if (!fineSteady_) break;
            if (flags[x.panFine - 1] & channelFlags::Spotlight) continue;
            pair(x.pan, x.panFine);
            pair(x.tilt, x.tiltFine);
        }
        std::vector<int32_t> fines;
        fines.reserve(finePairs_.size());
        for (const FinePair& p : finePairs_)
            fines.push_back(p.fine);
        std::sort(fines.begin(), fines.end());
        fineApart_ = std::none_of(finePairs_.begin(), finePairs_.end(), [&](const FinePair& p) {
            return std::binary_search(fines.begin(), fines.end(), p.coarse);
        });
        finePairLast_.resize(finePairs_.size());
        for (size_t k = 0; k < finePairs_.size(); ++k)
            finePairLast_[k] = lastCoarse[finePairs_[k].coarse];
        fineSteadyKey_ = steadyKey;
        fineSteadyKnown_ = true;
    }
    if (fineSteady_) {
        // Nothing changes hands or joins the working set: only the levels.
        const bool feeding = blindPending_ && !blindHeld_;
        // Room for a note per pair, handed back after the loop.
        auto& notes = blindFeed_.values;
        const size_t noted = notes.size();
        if (feeding) notes.resize(noted + finePairs_.size());
        std::pair<int32_t, int32_t>* note = notes.data() + noted;
        auto write = [&](const FinePair& p, int32_t r) {
            if (feeding && taken[p.fine]) *note++ = {p.fine + 1, roundToInt32(level[p.fine])};
            dmx[p.fine] = r;
            level[p.fine] = static_cast<float>(r);
        };
        size_t j = 0;
        float* pairLast = finePairLast_.data();
        finePairLastFresh_ = true;
#if defined(__SSE2__)
        // Four pairs at a time while no write can change a coarse level read
        // in the same four: the same float product and rounding as
        // fineByteOf, less the whole part (truncated) times 255 (never above
        // 255: the level lies below its whole part plus one), and the same
        // choice as fineFor. The writes go in the pairs' order.
        if (fineApart_) {
            const __m128 k255 = _mm_set1_ps(255.0f);
            const __m128i zero = _mm_setzero_si128();
            alignas(16) int32_t rest[4];
            for (; j + 4 <= finePairs_.size(); j += 4) {
                const FinePair* q = finePairs_.data() + j;
                const __m128 lv = _mm_setr_ps(level[q[0].coarse], level[q[1].coarse], level[q[2].coarse],
                                              level[q[3].coarse]);
                const __m128 was = _mm_loadu_ps(pairLast + j);
                _mm_storeu_ps(pairLast + j, lv);
                const __m128 moved = _mm_and_ps(_mm_cmpord_ps(was, was), _mm_cmpneq_ps(lv, was));
                const __m128i scaled = _mm_cvtps_epi32(_mm_mul_ps(lv, k255));
                const __m128i whole = _mm_cvttps_epi32(lv);
                // A lane with nothing above 0 (or beyond the range) is 0.
                const __m128i r =
                    _mm_and_si128(_mm_sub_epi32(scaled, _mm_sub_epi32(_mm_slli_epi32(whole, 8), whole)),
                                  _mm_cmpgt_epi32(scaled, zero));
                const int lanes =
                    _mm_movemask_ps(_mm_or_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(r, zero)), moved));
                if (lanes == 0) continue;
                _mm_store_si128(reinterpret_cast<__m128i*>(rest), r);
                for (unsigned left = static_cast<unsigned>(lanes); left != 0; left &= left - 1) {
                    const int lane = __builtin_ctz(left);
                    write(q[lane], rest[lane]);
                }
            }
        }
#endif
        for (; j < finePairs_.size(); ++j) {
            const FinePair& p = finePairs_[j];
            int32_t r;
            if (fineFor(pairLast[j], level[p.coarse], r)) write(p, r);
        }
        if (feeding) notes.resize(static_cast<size_t>(note - notes.data()));
        return;
    }
    if (finePairLastFresh_) {
        for (size_t k = 0; k < finePairs_.size() && k < finePairLast_.size(); ++k)
            lastCoarse[finePairs_[k].coarse] = finePairLast_[k];
        finePairLastFresh_ = false;
    }
    for (const FineFixture& x : fineFixtures_) {
        if (x.fast) {
            if (flags[x.panFine - 1] & channelFlags::Spotlight) continue;
            fastFine(x.pan, x.panFine);
            fastFine(x.tilt, x.tiltFine);
        } else {
            if (spot(x.panFine)) continue;
            checkedFine(x.pan, x.panFine);
            checkedFine(x.tilt, x.tiltFine);
        }
    }
}

// ---------------------------------------------------------------------------
// The step advance

int32_t PlaybackEngine::nextSceneOf(long s) const {
    // A pointer outside the cue list counts as "the following step".
    const int32_t v = nextScenes(s);
    return (v < 0 || v > maxSteps) ? 0 : v;
}

void PlaybackEngine::advanceStep(bool skipSnap) {
    try {
        advanceStepUnchecked(skipSnap);
    } catch (const std::exception& e) {
        reportErrorToLog(QStringLiteral("Error in Sequence Step, Sequence Data has an Error"), e);
    }
}

void PlaybackEngine::advanceStepUnchecked(bool skipSnap) {
    delayDownCount = 0;
    delayUpCount = 0;
    followCount = 0;
    computeDimmerFactor();
    previousStep = currentStep;

    const int32_t M = maxSteps;
    const bool G = gridClicked;
    int32_t C = currentStep;
    int32_t X = nextStep;
    auto inOrder = [&] {
        C = C + 1;
        if (C < M) {
            const int32_t n = nextSceneOf(C);
            X = n != 0 ? n : C + 1;
        } else {
            const int32_t n = nextSceneOf(C);
            X = n > 0 ? n : 1;
        }
    };
    auto jumpTo = [&](int32_t target) {
        C = target;
        const int32_t n = nextSceneOf(C);
        X = n > 0 ? n : C + 1;
        if (C == M) X = n > 0 ? n : 1;
    };
    if (C < M) {
        const int32_t own = C >= 0 ? nextScenes(C) : 0;
        if (own > M) {
            if (!G) inOrder();
        } else if (G) {
            X = 1;
        } else if (own > 0) {
            jumpTo(own);
        } else {
            inOrder();
        }
    } else if (M == 1) {
        C = 1;
        X = 1;
    } else if (C == M && !recordPending) {
        const int32_t own = nextSceneOf(C);
        if (own == 0 && !G) {
            C = 1;
            X = 2;
        } else {
            C = own;
            const int32_t n = nextSceneOf(C);
            X = n != 0 ? n : C + 1;
            if (X > M) X = M;
        }
    }
    currentStep = C;
    nextStep = X;

    if (!recordPending && !skipSnap) {
        holdBlindFeed();
        buildWorkingSet();
        requireChannels(n_);
        const int32_t* S = stepRow(currentStep);
        const uint8_t* flags = flagsNow();
        const auto* owner = std::as_const(ZLC1::channelOwner).ptr(1);
        auto* dmx = ZLC1::dmxValues.ptr(1);
        float* level = channelLevels_.ptr(1);
        size_t k = 0;
#if defined(__SSE2__)
        // A set of neighbouring channels four at a time: the same tests, the
        // same double product rounded as roundI while it cannot leave the
        // int32 range.
        const double factorD = double(dimmerFactor);
        const int me = myPlaybackNumber;
        if (workIsSpan() && me >= INT16_MIN && me <= INT16_MAX && factorD >= -1.0 && factorD <= 1.0) {
            using namespace channelFlags;
            static_assert(sizeof(*owner) == sizeof(int16_t));
            const int32_t first = work_.front() - 1;
            const __m128d f2 = _mm_set1_pd(factorD);
            const __m128i skip4 = _mm_set1_epi32(Spotlight | Unpatched | Lone);
            const __m128i fadeOut4 = _mm_set1_epi32(FadeOut);
            const __m128i scalesAll4 = dimmerScalesAll ? _mm_set1_epi32(-1) : _mm_setzero_si128();
            const __m128i me8 = _mm_set1_epi16(static_cast<int16_t>(me));
            for (; k + 4 <= work_.size(); k += 4) {
                const int32_t i = first + static_cast<int32_t>(k);
                uint32_t f4;
                std::memcpy(&f4, flags + i, sizeof f4);
                const __m128i f32 = _mm_unpacklo_epi16(
                    _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int32_t>(f4)), _mm_setzero_si128()),
                    _mm_setzero_si128());
                const __m128i keep = _mm_cmpeq_epi32(_mm_and_si128(f32, skip4), _mm_setzero_si128());
                const __m128i own16 =
                    _mm_cmpeq_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(owner + i)), me8);
                const __m128i w = _mm_and_si128(keep, _mm_unpacklo_epi16(own16, own16));
                const __m128i scaled =
                    _mm_or_si128(_mm_cmpeq_epi32(_mm_and_si128(f32, fadeOut4), fadeOut4), scalesAll4);
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(S + i));
                const __m128i lo = _mm_cvtpd_epi32(_mm_mul_pd(_mm_cvtepi32_pd(v), f2));
                const __m128i hi =
                    _mm_cvtpd_epi32(_mm_mul_pd(_mm_cvtepi32_pd(_mm_shuffle_epi32(v, 0xEE)), f2));
                const __m128i dimmed = _mm_unpacklo_epi64(lo, hi);
                const __m128i value =
                    _mm_or_si128(_mm_and_si128(scaled, dimmed), _mm_andnot_si128(scaled, v));
                auto* o = reinterpret_cast<__m128i*>(dmx + i);
                _mm_storeu_si128(
                    o, _mm_or_si128(_mm_and_si128(w, value), _mm_andnot_si128(w, _mm_loadu_si128(o))));
                const __m128 keepPs = _mm_castsi128_ps(keep);
                const __m128 was = _mm_loadu_ps(level + i);
                _mm_storeu_ps(level + i,
                              _mm_or_ps(_mm_and_ps(keepPs, _mm_cvtepi32_ps(v)), _mm_andnot_ps(keepPs, was)));
            }
        }
#endif
        for (; k < work_.size(); ++k) {
            const int32_t c = work_[k];
            const long i = c - 1;
            const uint8_t f = flags[i];
            if (f & (channelFlags::Spotlight | channelFlags::Unpatched | channelFlags::Lone)) continue;
            if (owner[i] == myPlaybackNumber)
                dmx[i] = ((f & channelFlags::FadeOut) || dimmerScalesAll)
                             ? roundI(double(S[i]) * double(dimmerFactor))
                             : S[i];
            level[i] = static_cast<float>(S[i]);
        }
        auto& masters = services::playbackFrame();
        masters.submasterValueMem(S, n_);
        masters.masterFaderValueMem(S, n_);
    }

    if (fadingFromCurrent) {
        if (M >= fadeFromCurrentStep && currentStep >= 1) {
            if (walkEveryChannel) buildWorkingSet();
            for (int32_t c : walkEveryChannel ? work_ : active_) {
                stepValues_(fadeFromCurrentStep, c) = fadeStartLevels_(c);
                ++stepsVersion_;
                fadeStartLevels_(c) = 0;
            }
        }
        fadingFromCurrent = false;
        // The live look borrowed every patched channel. Its increments toward
        // the new pair of steps must be known before the set is pruned, or the
        // increments of the borrowed look keep every lit channel in it.
        calculateStepFadeValuesUnchecked();
        pruneWorkingSet();
    } else {
        calculateStepFadeValuesUnchecked();
    }
    if (!autoAdvance) timerRunning = false;

    const QString stepText = QString::number(currentStep) + QLatin1Char(':') + QString::number(maxSteps);
    if (isCurrentPlayback()) services::programmer().setStepNumber(stepText, 0xFF00);
    if (recordPending) {
        recordPending = false;
    } else {
        if (host.stepLabel) host.stepLabel(stepText);
        showStepOnConsole();
    }
    if (isCurrentPlayback()) {
        auto& console = services::programmer();
        console.setProgressValue(4, 0);
        console.setProgressMax(0, roundI(double(fadeDownTicks) + 1));
        console.setProgressMax(1, roundI(double(fadeUpTicks) + 1));
        console.setProgressMax(2, roundI(double(delayDownTicks) + 1));
        console.setProgressMax(3, roundI(double(delayUpTicks) + 1));
    }
    // The snap wrote the new step's levels after the pass of this tick had
    // coloured the mixers: a playback that stops here (each step waiting for
    // GO) runs no further pass, so the arrival colours them itself.
    updateColorMixers();
    gridClicked = false;

    if (timerRunning && !sceneCommands(currentStep).trimmed().isEmpty()) {
        stepCommands_.push_back(StepCommand{sceneCommands(currentStep), myPlaybackNumber, theSequenceFilename,
                                            true, roundI(255 * double(dimmerFactor)), currentStep});
        if (host.stepCommandQueued) host.stepCommandQueued();
    }
}

void PlaybackEngine::fadeFromCurrent(int& stepToFadeTo, bool realFade, int theCurrentStep) {
    try {
        if (stepToFadeTo == -1) stepToFadeTo = currentStep > 0 ? currentStep : 1;
        if (theCurrentStep > 0) {
            currentStep = theCurrentStep;
            if (overRideCrossFadeTimes && fadeFromCurrentFadeUpTime > 0) {
                fadeUpTimes(currentStep) = fadeFromCurrentFadeUpTime;
                fadeDownTimes(currentStep) = fadeFromCurrentFadeUpTime;
            }
        } else if (fadeFromCurrentFadeUpTime > 0) {
            fadeUpTimes(currentStep) = fadeFromCurrentFadeUpTime;
            fadeDownTimes(currentStep) = fadeFromCurrentFadeUpTime;
        }
        // Borrow the current step's slot for the live look, unless the shape
        // generator is changing the steps: then they are written as they are.
        if (!services::effectGenerators().shapeBeingAdjusted()) {
            computeDimmerFactor();
            requireChannels(n_);
            const long C = currentStep;
            const uint8_t* flags = flagsNow();
            const auto* live = std::as_const(ZLC1::dmxValues).ptr(1);
            auto borrow = [&](long c) {
                const uint8_t f = flags[c - 1];
                if (f & channelFlags::Unpatched) return;
                setFadeStartLevel(c, stepValues_(C, c));
                const int32_t L = live[c - 1];
                const bool scaled = (f & channelFlags::FadeOut) || dimmerScalesAll;
                if (dimmerFactor > 0) {
                    if (scaled) {
                        setChaserValue(c, C, roundI(L / double(dimmerFactor)));
                        setChannelLevel(c, static_cast<float>(L / double(dimmerFactor)));
                    } else {
                        setChaserValue(c, C, L);
                        setChannelLevel(c, static_cast<float>(L));
                    }
                } else {
                    setChaserValue(c, C, scaled ? 0 : L);
                    setChannelLevel(c, scaled ? 0.0f : static_cast<float>(L));
                }
            };
            // Every patched channel takes the live look, owned here or not:
            // a channel this playback comes to own during the fade (a step
            // value written to it, a take) then goes on from what the stage
            // showed instead of from dark. The advance puts the slot back and
            // prunes the channels that hold nothing here from the working set.
            for (long c = 1; c <= n_; ++c)
                borrow(c);
            fadingFromCurrent = true;
            fadeFromCurrentStep = currentStep;
        }
        nextStep = stepToFadeTo;
        if (!timerRunning) {
            fadeUpCount = fadeDownCount = delayUpCount = delayDownCount = 0;
        } else if (!overRideCrossFadeTimes) {
            fadeUpCount = fadeDownCount = delayUpCount = delayDownCount = 10000;
        }
        calculateStepFadeValuesUnchecked();
        if (!realFade) {
            fadeUpCount = 10000;
            fadeDownCount = 10000;
        }
        if (sceneCommands.inRange(1) && !sceneCommands(1).trimmed().isEmpty()) {
            stepCommands_.push_back(
                StepCommand{sceneCommands(1), myPlaybackNumber, theSequenceFilename, false, 0, 1});
            if (host.stepCommandQueued) host.stepCommandQueued();
        }
        timerRunning = true;
    } catch (const std::exception& e) {
        reportErrorToLog(QStringLiteral(" Fade From "), e);
    }
}

void PlaybackEngine::cmdGo_Click() {
    calculateStepFadeValues();
    if (currentStep == 0 || currentStep == maxSteps) {
        int one = 1;
        fadeFromCurrent(one, false, 0);
    }
    timerRunning = true;
    stepByHand = false;
    recordPlusLast = false;
}

void PlaybackEngine::showStepOnConsole() {
    // The panel shows the current playback only.
    if (isCurrentPlayback()) services::programmer().showFadetimeOnMain();
}

std::vector<StepCommand> PlaybackEngine::takeStepCommands() {
    std::vector<StepCommand> out;
    out.swap(stepCommands_);
    return out;
}

// ---------------------------------------------------------------------------
// Clear and release

void PlaybackEngine::clearValues() {
    requireChannels(n_);
    holdBlindFeed();
    for (long c = 1; c <= n_; ++c) {
        const QString& p = ZLC1::channelProperty(c);
        if (isUnpatched(p) || ZLC1::channelOwner(c) != myPlaybackNumber || ZLC1::channelSpotlight(c))
            continue;
        if (!isPanOrTilt(p)) {
            channelLevels_(c) = 0;
            ZLC1::dmxValues(c) = 0;
        } else if (miscGlobalFunctions::getTrackingEnabled().trimmed() == QLatin1String("0") ||
                   miscGlobalFunctions::getTrackingEnabled().trimmed().isEmpty()) {
            setChannelLevel(c, 128);
            ZLC1::dmxValues(c) = 128;
        }
        ZLC1::channelLone(c) = false;
    }
    dimmerSliderValue = 100;
}

void PlaybackEngine::cmdClear_Click() {
    timerRunning = false;
    recordPlusLast = false;
    if (host.stepLabel) host.stepLabel(QStringLiteral("0"));
    currentStep = 0;
    nextStep = 1;
    services::programmer().setStepNumber(QStringLiteral("0"), -1);
    clearValues();
    calculateStepFadeValues();
    stepByHand = false;
    updateColorMixers();
}

void PlaybackEngine::clearLoadedSequence() {
    requireChannels(n_);
    for (long s = 1; s <= maxSteps; ++s) {
        for (long c = 1; c <= n_; ++c)
            if (!std::as_const(ZLC1::channelSpotlight)(c)) stepValues_(s, c) = 0;
        ++stepsVersion_;
        sceneTimes(s) = 1;
        fadeUpTimes(s) = 1;
        fadeDownTimes(s) = 1;
        delayUpTimes(s) = 0;
        delayDownTimes(s) = 0;
        followTimes(s) = 0;
        sceneNames(s).clear();
        sceneCommands(s).clear();
        waitForGo(s) = false;
        nextScenes(s) = 0;
    }
    maxSteps = 0;
    currentStep = 0;
    setFadeStatus(false);
    theSequenceFilename.clear();
    fadingFromCurrent = false;
    notBlackedOut = true;
    recordPlusLast = false;
    setPriority(5);
    blindTimestamp = ownership::nextBlindStamp();
    alteredPlayback = false;
    iAmLivePlayback = false;
    if (host.cueListCleared) host.cueListCleared(false);
}

void PlaybackEngine::releaseMyChannels() {
    requireChannels(n_);
    const bool tracking = [] {
        const QString t = miscGlobalFunctions::getTrackingEnabled().trimmed();
        return !(t.isEmpty() || t == QLatin1String("0"));
    }();
    const long top = std::min<long>(n_, std::min(ZLC1::blindValues.ubound(), ZLC1::blindValueTimes.ubound()));
    for (long c = 1; c <= n_; ++c) {
        if (ZLC1::channelOwner(c) == myPlaybackNumber) {
            if (ZLC1::channelSpotlight(c) && ZLC1::channelBlackedOut(c) && !shutterBlackedOut(c))
                ZLC1::channelSpotlight(c) = false;
            if (!ZLC1::channelSpotlight(c)) {
                ZLC1::channelOwner(c) = 0;
                channelTaken_(c) = false;
                if (isPanOrTilt(ZLC1::channelProperty(c))) {
                    if (!tracking) ZLC1::dmxValues(c) = 128;
                } else {
                    ZLC1::dmxValues(c) = 0;
                }
            }
        }
        if (c <= top) {
            ZLC1::blindValueTimes(c) = 0;
            ZLC1::blindValues(c) = 0;
        }
    }
    // Nothing fed before the wipe may reach the store after it.
    blindLedger().noticeForeignWrites();
    blindMode = false;
    iAmLivePlayback = false;
    alteredPlayback = false;
    livePlaybackName.clear();
    originalHeading = QStringLiteral("Playback : ") + QString::number(myPlaybackNumber);
}

void PlaybackEngine::releaseMyLoneChannels() {
    for (long c = 1; c <= n_; ++c)
        if (!isUnpatched(ZLC1::channelProperty(c)) && ZLC1::channelOwner(c) == myPlaybackNumber &&
            ZLC1::channelLone(c))
            ZLC1::channelLone(c) = false;
}

void PlaybackEngine::clearsequence() {
    clearLoadedSequence();
    cmdClear_Click();
    releaseMyChannels();
    if (host.cueListCleared) host.cueListCleared(true);
}

// ---------------------------------------------------------------------------
// Owner index

bool OwnerIndex::refresh(const std::vector<int>& numbers, long channelCount) {
    const uint64_t gen = std::as_const(ZLC1::channelOwner).generation();
    if (built_ && gen == ownerGeneration_ && channelCount == channelCount_ && numbers == asked_) return false;
    rebuild(numbers, channelCount);
    return true;
}

void OwnerIndex::rebuild(const std::vector<int>& numbers, long channelCount) {
    built_ = true;
    static uint64_t walks = 0;
    version_ = ++walks;
    asked_ = numbers;
    channelCount_ = channelCount;
    ownerGeneration_ = std::as_const(ZLC1::channelOwner).generation();
    if (table_.empty()) table_.assign(65536, -1);
    for (int n : numbers_)
        if (n >= -32768 && n <= 32767) table_[static_cast<size_t>(n + 32768)] = -1;
    numbers_.clear();
    for (int n : numbers)
        if (std::find(numbers_.begin(), numbers_.end(), n) == numbers_.end()) numbers_.push_back(n);
    if (lists_.size() < numbers_.size()) lists_.resize(numbers_.size());
    for (size_t k = 0; k < numbers_.size(); ++k) {
        lists_[k].clear();
        lists_[k].reserve(static_cast<size_t>(std::max<long>(0, channelCount)));
        const int n = numbers_[k];
        if (n >= -32768 && n <= 32767) table_[static_cast<size_t>(n + 32768)] = static_cast<int16_t>(k);
    }
    if (numbers_.empty()) return;
    const long top = std::min<long>(channelCount, ZLC1::channelOwner.ubound());
    if (top < 1) return;
    const auto* own = std::as_const(ZLC1::channelOwner).ptr(1);
    for (long c = 1; c <= top; ++c) {
        const long o = own[c - 1];
        if (o < -32768 || o > 32767) continue;
        const int16_t k = table_[static_cast<size_t>(o + 32768)];
        if (k >= 0) lists_[static_cast<size_t>(k)].push_back(static_cast<int32_t>(c));
    }
}

const std::vector<int32_t>* OwnerIndex::channelsOf(int number) const {
    for (size_t k = 0; k < numbers_.size(); ++k)
        if (numbers_[k] == number) return &lists_[k];
    return nullptr;
}

// ---------------------------------------------------------------------------
// Channel flags

namespace channelFlags {

namespace {

struct Source {
    uint64_t generation = 0;
    long lo = 1, hi = 0;
    bool seen = false;
    template <typename A> bool changed(const A& a) {
        if (seen && generation == a.generation() && lo == a.lbound() && hi == a.ubound()) return false;
        seen = true;
        generation = a.generation();
        lo = a.lbound();
        hi = a.ubound();
        return true;
    }
};

struct Cache {
    std::vector<uint8_t> bytes; // [0] is channel 1
    long count = -1;
    uint64_t version = 0;
    Source property, spotlight, lone, fade, fadeOut, invert;
};

Cache& cache() {
    static Cache c;
    return c;
}

void rebuildBit(std::vector<uint8_t>& bytes, long count, uint8_t bit, const platform::Arr<bool>& a) {
    const uint8_t keep = static_cast<uint8_t>(~bit);
    for (long c = 1; c <= count; ++c)
        bytes[static_cast<size_t>(c - 1)] &= keep;
    const long top = std::min(count, a.ubound());
    for (long c = std::max(1L, a.lbound()); c <= top; ++c)
        if (a(c)) bytes[static_cast<size_t>(c - 1)] |= bit;
}

} // namespace

const uint8_t* of(long count) {
    Cache& k = cache();
    // One size for every caller (an engine made before the show grew asks for
    // fewer channels than the frame send), so callers never resize it in turn.
    count = std::max({0L, count, static_cast<long>(ZLC1::numberOfChannels), k.count});
    const bool resized = count != k.count;
    if (resized) {
        k.bytes.assign(static_cast<size_t>(count) + 1, 0);
        k.count = count;
    }
    bool rebuilt = resized;
    const auto& property = std::as_const(ZLC1::channelProperty);
    if (k.property.changed(property) || resized) {
        rebuilt = true;
        const uint8_t keep = static_cast<uint8_t>(~(Unpatched | PanOrTilt));
        const long top = std::min(count, property.ubound());
        for (long c = 1; c <= count; ++c) {
            uint8_t b = k.bytes[static_cast<size_t>(c - 1)] & keep;
            if (c >= property.lbound() && c <= top) {
                const QString& p = property(c);
                if (isUnpatched(p)) b |= Unpatched;
                if (isPanOrTilt(p)) b |= PanOrTilt;
            }
            k.bytes[static_cast<size_t>(c - 1)] = b;
        }
    }
    auto bit = [&](Source& source, uint8_t b, const platform::Arr<bool>& a) {
        if (!source.changed(a) && !resized) return;
        rebuilt = true;
        rebuildBit(k.bytes, count, b, a);
    };
    bit(k.spotlight, Spotlight, std::as_const(ZLC1::channelSpotlight));
    bit(k.lone, Lone, std::as_const(ZLC1::channelLone));
    bit(k.fade, Fade, std::as_const(ZLC1::channelFade));
    bit(k.fadeOut, FadeOut, std::as_const(ZLC1::channelFadeOut));
    bit(k.invert, Invert, std::as_const(ZLC1::channelInvert));
    if (rebuilt) ++k.version;
    return k.bytes.data();
}

uint64_t version() {
    return cache().version;
}

} // namespace channelFlags

// ---------------------------------------------------------------------------
// Ownership

namespace ownership {

namespace {
PriorityLookup& lookup() {
    static PriorityLookup l;
    return l;
}
} // namespace

void setPriorityLookup(PriorityLookup l) {
    lookup() = std::move(l);
}

int reportPlayBackPriority(int playbackNumber) {
    return lookup() ? lookup()(playbackNumber) : 0;
}

bool checkPriorities(long theChannel, bool DontSwitchPlaybacks) {
    (void)DontSwitchPlaybacks;
    const int owner = ZLC1::channelOwner(theChannel);
    return reportPlayBackPriority(ZLC1::currentPlayback) >= reportPlayBackPriority(owner);
}

uint64_t nextLoadStamp() {
    static uint64_t last = 0;
    return ++last;
}

bool loadedLaterAndPlays(int playbackNumber, uint64_t since) {
    if (playbackNumber <= 0) return false;
    for (const PlaybackEngine* e : blindLedger().engines)
        if (e->myPlaybackNumber == playbackNumber && e->maxSteps > 0 && !e->stopAndClearAfterFadeOut &&
            e->loadStamp > since)
            return true;
    return false;
}

void setBlindVal(long theChannel, int32_t theValue, int32_t theTimer) {
    // After the feeds that ran before it.
    syncBlindValues();
    if (theTimer < std::as_const(ZLC1::blindValueTimes)(theChannel)) return;
    ZLC1::blindValues(theChannel) = theValue;
    ZLC1::blindValueTimes(theChannel) = theTimer;
    blindLedger().remember();
}

void syncBlindValues() {
    BlindLedger& l = blindLedger();
    l.noticeForeignWrites();
    struct Feed {
        uint64_t pass;
        PlaybackEngine* engine;
        const BlindLedger::Retired* retired;
    };
    std::vector<Feed> feeds;
    for (PlaybackEngine* e : l.engines)
        if (e->blindPending_ && e->blindFeed_.epoch == l.epoch)
            feeds.push_back({e->blindFeed_.pass, e, nullptr});
    for (const BlindLedger::Retired& r : l.retired)
        if (r.epoch == l.epoch) feeds.push_back({r.pass, nullptr, &r});
    if (!feeds.empty()) {
        std::sort(feeds.begin(), feeds.end(), [](const Feed& a, const Feed& b) { return a.pass < b.pass; });
        const long lo = std::max(ZLC1::blindValues.lbound(), ZLC1::blindValueTimes.lbound());
        const long hi = std::min(ZLC1::blindValues.ubound(), ZLC1::blindValueTimes.ubound());
        if (hi >= lo) {
            int32_t* values = ZLC1::blindValues.ptr(lo);
            int32_t* times = ZLC1::blindValueTimes.ptr(lo);
            for (const Feed& f : feeds) {
                if (f.engine) {
                    f.engine->applyBlindFeed(values, times, lo, hi);
                } else {
                    applyHeldSpan(f.retired->span, f.retired->stamp, values, times, lo, hi);
                    for (const auto& [c, v] : f.retired->values)
                        if (c >= lo && c <= hi && f.retired->stamp >= times[c - lo]) {
                            values[c - lo] = v;
                            times[c - lo] = f.retired->stamp;
                        }
                }
            }
        }
    }
    for (PlaybackEngine* e : l.engines) {
        e->blindPending_ = false;
        e->blindHeld_ = false;
        e->blindFeed_.span.clear();
        e->blindFeed_.values.clear();
    }
    l.retired.clear();
    l.remember();
}

} // namespace ownership

} // namespace playback
