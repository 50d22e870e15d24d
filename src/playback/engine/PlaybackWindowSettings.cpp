/*
 * Translates between a playback window's view number, its two size flags and its stored mode text,
 * and moves the window's settings to and from the settings file. The views table drives the
 * lookups by number and by flags, while viewFromMode carries its own copies of the mode texts, so
 * the two must agree. saveSection and readSection both build the section name with sectionName, so
 * a playback finds its settings again under the same number.
 */
#include "playback/engine/PlaybackWindowSettings.h"

#include "core/miscGlobalFunctions.h"
#include "platform/Numeric.h"

namespace playback::window {

namespace {

// Row v - 1 describes view v, so the rows must stay in the order of the View enum: CompactView is
// 3 and takes the third row.
const ViewSpec views[4] = {
    {false, false, "both", 3950, 5500},
    {true, false, "ViewAll", 11600, 5500},
    {false, true, "Compact", 3950, 2685},
    {true, true, "Micro", 3950, 1250},
};

QString flag(bool on) {
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

const ViewSpec& viewSpec(int v) {
    return views[(v >= 1 && v <= 4 ? v : 1) - 1];
}

int viewOf(bool wideView, bool shortView) {
    for (int v = 1; v <= 4; ++v)
        if (views[v - 1].wideView == wideView && views[v - 1].shortView == shortView) return v;
    // The table holds all four combinations of the two flags, so the loop above finds a row for
    // every input.
    return DefaultView;
}

int viewFromMode(const QString& mode, int current) {
    if (mode == QLatin1String("Compact")) return CompactView;
    if (mode == QLatin1String("both")) return DefaultView;
    if (mode == QLatin1String("ViewAll")) return SequenceView;
    if (mode == QLatin1String("Micro")) return MicroView;
    return current;
}

QString sectionName(int playbackNumber) {
    return QStringLiteral("PlayBack ") + QString::number(playbackNumber);
}

void saveSection(int playbackNumber, const WindowSection& s) {
    const QString file = miscGlobalFunctions::settingsFile();
    const QString section = sectionName(playbackNumber);
    auto put = [&](const char* key, const QString& value) {
        miscGlobalFunctions::writeIniValue(file, section, QLatin1String(key), value);
    };
    put("test", QStringLiteral("1"));
    put("Mode", s.mode);
    put("X", QString::number(s.top));
    put("Y", QString::number(s.left));
    put("Visible", flag(s.visible));
    put("ShowShortcuts", flag(s.showShortcuts));
    put("Name", s.name);
}

WindowSection readSection(int playbackNumber) {
    const QString file = miscGlobalFunctions::settingsFile();
    const QString section = sectionName(playbackNumber);
    auto get = [&](const char* key, const QString& def) {
        return miscGlobalFunctions::readIniValue(file, section, QLatin1String(key), def);
    };
    WindowSection s;
    s.mode = get("Mode", QStringLiteral("Compact"));
    // Settings never fail visibly: a number that does not fit reads as 0.
    auto number = [](const QString& text) {
        try {
            // A stored priority that does not fit becomes 0 here, not 5; the 5 stands in only for
            // a missing key.
            return int(platform::toInt32(platform::val(text)));
        } catch (const std::exception&) {
            return 0;
        }
    };
    s.top = number(get("X", QStringLiteral("0")));
    s.left = number(get("Y", QStringLiteral("0")));
    s.priority = number(get("PlayBack Priority", QStringLiteral("5")));
    // Only the exact text "True", as flag writes it, counts; "true" or "1" reads as false.
    s.showShortcuts = get("ShowShortcuts", QStringLiteral("True")) == QLatin1String("True");
    s.name = get("Name", QStringLiteral("Playback") + QString::number(playbackNumber));
    s.visible = get("Visible", QStringLiteral("False")) == QLatin1String("True");
    return s;
}

} // namespace playback::window
