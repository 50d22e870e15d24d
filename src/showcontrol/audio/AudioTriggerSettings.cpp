/*
 * Keeps the audio trigger options in step between the ini file, the ticked menu captions and the
 * slider values. The items table links each stored value to its caption and group; load goes from
 * value to caption, choose from caption to value. What was stored and what is ticked are held
 * apart, so an unknown stored text survives a save.
 */
#include "showcontrol/audio/AudioTriggerSettings.h"

#include "core/miscGlobalFunctions.h"
#include "platform/Numeric.h"

#include <algorithm>
#include <optional>

namespace showcontrol {

namespace {
const char* const kSection = "Audio Trigger";
// Indexed by group number together with kDefaults, kept and ticked, so the order here must match
// the group constants used in items().
const char* const kKeys[4] = {"Response", "Trigger Type", "Threshold", "Music Style"};
const char* const kDefaults[4] = {"highTimer", "stepTrigger", "False", "uniStyle"};

QString read(const QString& ini, const char* key, const char* def) {
    return miscGlobalFunctions::readIniValue(ini, QLatin1String(kSection), QLatin1String(key),
                                             QLatin1String(def));
}
void write(const QString& ini, const char* key, const QString& value) {
    miscGlobalFunctions::writeIniValue(ini, QLatin1String(kSection), QLatin1String(key), value);
}
// A whole number within the slider's range; nothing when the text is not a
// number or the slider would refuse it.
std::optional<int> sliderValue(const QString& text, int low, int high) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok) return std::nullopt;
    // Rounding comes before the range check: for 1 to 15, "0.6" becomes 1 and is accepted, while
    // "15.5" becomes 16 and is refused.
    const double r = platform::roundHalfEven(v);
    if (r < low || r > high) return std::nullopt;
    return int(r);
}
int captureOf(const QString& value) {
    if (value == QLatin1String("lowTimer")) return 30;
    if (value == QLatin1String("medTimer")) return 20;
    if (value == QLatin1String("highTimer")) return 15;
    if (value == QLatin1String("xtremeTimer")) return 3;
    // Zero means unknown, which load takes as a sign to leave captureMs alone.
    return 0;
}
} // namespace

// choose searches by caption across all groups, so a caption must not appear twice, not even in
// different groups.
const std::vector<AudioTriggerSettings::Item>& AudioTriggerSettings::items() {
    static const std::vector<Item> all{
        {response, "Low", "lowTimer"},
        {response, "Medium", "medTimer"},
        {response, "High", "highTimer"},
        {response, "Xtreme", "xtremeTimer"},
        {triggerType, "Step Per Trigger", "stepTrigger"},
        {triggerType, "BPM Adjust Per Trigger", "bpmAdjust"},
        {triggerType, "BPM Adjust with Averaging", "bpmWithEmulation"},
        {threshold, "Automatic adjust", "True"},
        {threshold, "Manual Adjust", "False"},
        {musicStyle, "Universal", "uniStyle"},
        {musicStyle, "Latin", "lStyle"},
        {musicStyle, "Rap", "rStyle"},
        {musicStyle, "House", "hStyle"},
        {musicStyle, "Trance", "tStyle"},
        {musicStyle, "Disco", "dStyle"},
        {musicStyle, "Country", "cStyle"},
        {musicStyle, "Rock", "rockStyle"},
    };
    return all;
}

int AudioTriggerSettings::styleStart(const QString& caption) {
    static const std::pair<const char*, int> starts[] = {{"Universal", 6}, {"Latin", 9},  {"Rap", 4},
                                                         {"House", 8},     {"Trance", 6}, {"Disco", 9},
                                                         {"Country", 5},   {"Rock", 5}};
    for (const auto& [name, start] : starts)
        if (caption == QLatin1String(name)) return start;
    return 0;
}

void AudioTriggerSettings::load(const QString& ini) {
    fellBack = false;
    for (int g = 0; g < 4; ++g) {
        // The raw text is kept even when no item matches it; the caption then stays empty.
        kept[g] = read(ini, kKeys[g], kDefaults[g]);
        ticked[g].clear();
        for (const Item& i : items())
            if (i.group == g && kept[g] == QLatin1String(i.value)) ticked[g] = QLatin1String(i.caption);
    }
    // An unknown response ticks nothing and leaves the designed interval.
    if (const int ms = captureOf(kept[response])) captureMs = ms;
    const auto r = sliderValue(read(ini, "Range", "8"), 1, 15);
    const auto f = sliderValue(read(ini, "Frequency", "6"), 1, 110);
    const auto t = sliderValue(read(ini, "ThresholdNum", "2500"), 0, 20000);
    const auto s = sliderValue(read(ini, "Sensitivity", "200"), 1, 1000);
    // All four numbers are checked before any is stored, so one bad entry rejects the set: a
    // Sensitivity of "0" brings the fallback even if Range is a valid "8". The sound card is then
    // not read either.
    if (!r || !f || !t || !s) {
        applyFallback();
        return;
    }
    range = *r;
    frequency = *f;
    thresholdNum = *t;
    sensitivity = *s;
    soundCard = read(ini, "SoundCard", "");
}

// Changes the ticks and three sliders only. The kept texts, captureMs and sensitivity stay as they
// were, so a later save writes the group values that were read, not the ones ticked here.
void AudioTriggerSettings::applyFallback() {
    fellBack = true;
    // The fallback's band lies partly outside the sliders; each slider takes
    // the nearest value it can show.
    range = std::clamp(80, 1, 15);
    frequency = std::clamp(60, 1, 110);
    thresholdNum = std::clamp(500, 0, 20000);
    ticked[response] = QStringLiteral("High");
    ticked[musicStyle] = QStringLiteral("Trance");
    ticked[triggerType] = QStringLiteral("BPM Adjust Per Trigger");
    ticked[threshold] = QStringLiteral("Automatic adjust");
}

void AudioTriggerSettings::save(const QString& ini, bool all, const QString& deviceCaption) const {
    for (int g = 0; g < 4; ++g)
        write(ini, kKeys[g], kept[g]);
    // Without all, only the four group choices are written and the stored numbers stay untouched.
    if (!all) return;
    write(ini, "Range", QString::number(range));
    write(ini, "Frequency", QString::number(frequency));
    write(ini, "ThresholdNum", QString::number(thresholdNum));
    write(ini, "Sensitivity", QString::number(sensitivity));
    // The caller's caption is stored here, not the soundCard member that load filled.
    write(ini, "SoundCard", deviceCaption);
}

// Updates tick, kept text and any dependent value together: "Rap" keeps "rStyle", sets frequency
// to 4 and returns false, while "Disco" sets 9 and returns true. An unknown caption changes
// nothing and also returns false.
bool AudioTriggerSettings::choose(const QString& caption) {
    for (const Item& i : items()) {
        if (caption != QLatin1String(i.caption)) continue;
        ticked[i.group] = caption;
        kept[i.group] = QLatin1String(i.value);
        if (i.group == response) captureMs = captureOf(kept[response]);
        // Picking a style replaces whatever frequency was set before.
        if (i.group == musicStyle) frequency = styleStart(caption);
        static const char* const atOnce[] = {"Automatic adjust", "BPM Adjust Per Trigger",
                                             "BPM Adjust with Averaging", "Disco", "Country"};
        for (const char* a : atOnce)
            if (caption == QLatin1String(a)) return true;
        return false;
    }
    return false;
}

} // namespace showcontrol
