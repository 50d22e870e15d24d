/*
 * Keeps the names and level texts of the encoder wheels and writes changed levels to the channels
 * or the media player. setAttributesFor picks a tab's names, and readLevels then fills the levels
 * from the selected fixtures, so it needs the names first. A drag or a committed entry changes a
 * level and hands it to apply, or to spreadStep for a drag with a modifier. Both of these can
 * change the shared currentPlayback, which later writes then use.
 */
#include "palettes/EncoderWheels.h"

#include "core/services/MediaPlayer.h"

#include "core/ZLC1.h"
#include "core/services/PlaybackEngine.h"
#include "core/services/PlaybackFrame.h"
#include "core/services/StagePlot.h"
#include "platform/Numeric.h"

#include <QStringList>

namespace palettes {

using namespace ZLC1;

namespace {

using Row = std::array<const char*, wheelCount>;

// The index in names is the wheel number. To match, an entry must equal a channel's trimmed
// property exactly, case included; an empty one matches nothing.
struct TabNames {
    WheelTab tab;
    Row names;
};

// Wheel 8 is never named; 9 and 10 are pan and tilt everywhere.
const TabNames tabNames[] = {
    {WheelTab::color,
     {"red", "green", "blue", "color", "color1", "white", "white1", "amber", "", "pan", "tilt"}},
    {WheelTab::gobo,
     {"gobo", "gobo1", "gobo2", "focus", "zoom", "gobo rotation", "gobo1 rotation", "gobo2 rotation", "",
      "pan", "tilt"}},
    {WheelTab::shutter,
     {"shutter", "strobe rate", "strobe intensity", "focus", "zoom", "dimmer", "", "", "", "pan", "tilt"}},
    {WheelTab::beam,
     {"dimmer", "prism", "prism rotate", "focus", "zoom", "iris", "frost", "effects wheel", "", "pan",
      "tilt"}},
    {WheelTab::function, {"control", "color function", "", "focus", "zoom", "", "", "", "", "pan", "tilt"}},
    {WheelTab::rotation,
     {"prism rotate", "effects rotate", "rotating gobo", "focus", "zoom", "gobo rotation", "gobo1 rotation",
      "gobo2 rotation", "", "pan", "tilt"}},
    {WheelTab::speed, {"mspeed", "", "", "focus", "zoom", "", "", "", "", "pan", "tilt"}},
    {WheelTab::media,
     {"bright", "contrast", "Hue", "Satur", "Rate", "width", "height", "clear", "", "pan", "tilt"}},
};

bool selected(long fixture) {
    return fixture >= 1 && fixture <= numberOfFixtures && services::stagePlot().isSelected(int(fixture));
}

QString numberText(long v) {
    return QString::number(v);
}

} // namespace

// Levels stay as they were, except on the media tab, which starts from fixed values instead of
// channels. Running readLevels after that would clear those that no selected channel matches. A
// tab absent from the table keeps the old names.
void EncoderWheels::setAttributesFor(WheelTab tab) {
    tab_ = tab;
    for (const TabNames& t : tabNames) {
        if (t.tab != tab) continue;
        for (int i = 0; i < wheelCount; ++i) {
            names_[std::size_t(i)] = QString::fromLatin1(t.names[std::size_t(i)]);
            altNames_[std::size_t(i)].clear();
        }
        if (tab == WheelTab::color) {
            altNames_[0] = QStringLiteral("cyan");
            altNames_[1] = QStringLiteral("magenta");
            altNames_[2] = QStringLiteral("yellow");
        }
        if (tab == WheelTab::media) {
            for (int i : {0, 1, 2, 3, 4, 7, 9, 10})
                levels_[std::size_t(i)] = QStringLiteral("128");
            levels_[5] = levels_[6] = QStringLiteral("255");
        }
        return;
    }
}

QString EncoderWheels::name(int wheel) const {
    if (wheel < 3 && altShown_) return altNames_[std::size_t(wheel)];
    return names_[std::size_t(wheel)];
}

// Cuts off a fraction, so a level text of 12.9 counts as 12.
long EncoderWheels::levelNumber(int wheel) const {
    return long(platform::val(levels_[std::size_t(wheel)]));
}

// Where several selected fixtures share an attribute, the last one read wins: red at 10 on fixture
// 1 and at 200 on fixture 4 shows 200. Wheels without a match lose their old level.
void EncoderWheels::readLevels() {
    std::array<bool, wheelCount> found{};
    for (long f = 1; f <= numberOfFixtures; ++f) {
        if (!selected(f)) continue;
        const long cls = fixtureLightClass(f);
        if (cls < 1 || cls > lightClasses.ubound() || !lightClasses.peek(cls)) continue;
        const long used = lightClasses.peek(cls)->ChannelsUsed;
        for (long j = 1; j <= used; ++j) {
            const long c = fixtureStartChannel(f) + j - 1;
            if (c < 1 || c > numberOfChannels) continue;
            const QString property = channelProperty(c).trimmed();
            // Unused wheels have empty names, which an empty property would otherwise match.
            if (property.isEmpty()) continue;
            for (int b = 0; b < wheelCount; ++b) {
                if (property == names_[std::size_t(b)].trimmed()) {
                    levels_[std::size_t(b)] = numberText(dmxValues(c));
                    found[std::size_t(b)] = true;
                    altShown_ = false;
                }
                if (property == altNames_[std::size_t(b)].trimmed()) {
                    levels_[std::size_t(b)] = numberText(dmxValues(c));
                    found[std::size_t(b)] = true;
                    altShown_ = true;
                }
            }
        }
    }
    for (int b = 0; b < wheelCount; ++b)
        if (!found[std::size_t(b)]) levels_[std::size_t(b)].clear();
}

void EncoderWheels::press(double y) {
    dragStartY_ = long(platform::roundHalfEven(y));
}

// Only the direction since the last move counts, so a move is worth one level at most, whatever
// its length. With a start of 100, level 128 and a last offset of 0, y 103 gives 127; the same y
// again leaves 127 but, without a modifier, still writes it; y 101 then gives 128.
bool EncoderWheels::drag(int wheel, bool leftButton, bool modifier, double y) {
    if (wheel < 0 || wheel >= wheelCount || !hasLevel(wheel) || !leftButton) return false;
    const double offset = y - double(dragStartY_);
    const long now = levelNumber(wheel);
    if (offset > double(lastDragOffset_)) {
        if (now - 1 >= 0) {
            setLevel(wheel, numberText(now - 1));
            if (modifier) spreadStep(wheel, -1);
        }
    } else if (offset < double(lastDragOffset_)) {
        if (now + 1 < 256) {
            setLevel(wheel, numberText(now + 1));
            if (modifier) spreadStep(wheel, 1);
        }
    }
    lastDragOffset_ = long(platform::roundHalfEven(offset));
    // With a modifier, apply would set the matching channels to one value and undo the spread.
    if (!modifier) apply(wheel);
    services::playbackFrame().updatePlaybacksColorMixers(currentPlayback);
    entryText_ = level(wheel);
    return true;
}

// Main and alternative names both count, whichever is shown, so wheel 0 on the color tab reaches
// red and cyan channels alike.
bool EncoderWheels::matches(long c, int wheel) const {
    const QString property = channelProperty(c).trimmed();
    if (property.isEmpty()) return false;
    const QString main = names_[std::size_t(wheel)].trimmed(), alt = altNames_[std::size_t(wheel)].trimmed();
    if (property != main && property != alt) return false;
    return selected(channelFixture(c));
}

// Leaves out wheels 7 and 8. The media tab's starting levels give
// 128:128:128:128:128:255:255:128:128.
QString EncoderWheels::mediaLevels() const {
    QStringList parts;
    for (int w : {0, 1, 2, 3, 4, 5, 6, 9, 10})
        parts << level(w);
    return parts.join(QLatin1Char(':'));
}

void EncoderWheels::applyMedia(int wheel) {
    auto& media = services::mediaPlayer();
    auto whole = [this](int w) { return int(platform::roundHalfEven(platform::val(level(w)))); };
    int v = whole(wheel);
    switch (wheel) {
    case 0:
        media.setBrightness(v, 0);
        break;
    case 1:
        media.setContrast(v, 0);
        break;
    case 2:
        media.setHue(v, 0);
        break;
    case 3:
        media.setSaturation(v, 0);
        break;
    case 4:
        media.setRate(platform::val(level(4)), 0);
        break;
    case 5:
    case 6: {
        int l = whole(9), t = whole(10), w = whole(5), h = whole(6);
        media.moveLayer(l, t, w, h, 0, 255);
        break;
    }
    case 7:
        media.clearall();
        break;
    case 9:
    case 10: {
        // A position change passes 0 for width and height, while a size change passes all four
        // levels.
        int l = whole(9), t = whole(10), w = 0, h = 0;
        media.moveLayer(l, t, w, h, 0, 255);
        break;
    }
    default:
        break;
    }
    // The first argument is true only for the clear wheel.
    if (onMediaLevels) onMediaLevels(wheel == 7, mediaLevels());
}

// A channel with an owner makes that owner the current playback, and this lasts: with playback 2
// current, channel 5 owned by 4 and channel 6 free, channel 6 goes to 4 as well if both are
// allowed. Returns the channels written, none on the media tab.
std::vector<long> EncoderWheels::apply(int wheel) {
    std::vector<long> written;
    if (wheel < 0 || wheel >= wheelCount) return written;
    if (tab_ == WheelTab::media) {
        applyMedia(wheel);
        return written;
    }
    const long value = long(platform::roundHalfEven(platform::val(level(wheel))));
    for (long c = 1; c <= numberOfChannels; ++c) {
        if (!matches(c, wheel)) continue;
        // The engine decides first, as for every live write; a channel the
        // current playback may take then follows its owner as before.
        if (!services::playbackEngine().checkPriorities(c, false)) continue;
        if (channelOwner(c) != 0)
            currentPlayback = channelOwner(c);
        else
            channelOwner(c) = qint32(currentPlayback);
        dmxValues(c) = qint32(value);
        services::playbackFrame().adjustPlayBackValuesInRealTime(currentPlayback, c, value);
        written.push_back(c);
    }
    return written;
}

// Converts only the text; the stored level is not touched. For an output 1920 wide, width level
// 128 shows 964. Wheel 9 shows twice the distance from the middle: -1920 at level 0, 8 at 128 and
// 1920 at 255.
QString EncoderWheels::shownText(int wheel) const {
    const QString& text = level(wheel);
    if (tab_ != WheelTab::media || !mediaOutputSize || text.isEmpty()) return text;
    if (wheel != 5 && wheel != 6 && wheel != 9 && wheel != 10) return text;
    double f = platform::val(text);
    if (f > 0) f /= 255;
    const QSize out = mediaOutputSize();
    const double w = out.width(), h = out.height();
    switch (wheel) {
    case 5:
        return numberText(long(platform::roundHalfEven(w * f)));
    case 6:
        return numberText(long(platform::roundHalfEven(h * f)));
    case 9:
        return QString::number((platform::roundHalfEven(w * f) - w / 2) * 2);
    default:
        return QString::number((platform::roundHalfEven(h * f) - h / 2) * 2);
    }
}

std::vector<long> EncoderWheels::spreadStep(int wheel, int direction) {
    std::vector<long> written;
    if (wheel < 0 || wheel >= wheelCount) return written;
    long k = 0;
    for (long c = 1; c <= numberOfChannels; ++c) {
        if (!matches(c, wheel)) continue;
        // Counted before the priority check, so a refused channel keeps its place in the spread.
        // Three channels at 100 go to 102, 103 and 104 on a step up, or to 98, 97 and 96 on a step
        // down.
        ++k;
        if (!services::playbackEngine().checkPriorities(c, false)) continue;
        if (channelOwner(c) != 0)
            currentPlayback = channelOwner(c);
        else
            channelOwner(c) = qint32(currentPlayback);
        long v = direction < 1 ? std::max(0L, long(dmxValues(c)) - 1 - k)
                               : std::min(255L, long(dmxValues(c)) + 1 + k);
        dmxValues(c) = qint32(v);
        services::playbackFrame().adjustPlayBackValuesInRealTime(currentPlayback, c, v);
        written.push_back(c);
    }
    return written;
}

// The pending entry is committed before the level is read, so reopening the same wheel shows its
// new value.
bool EncoderWheels::openEntry(int wheel) {
    if (wheel < 0 || wheel >= wheelCount || !hasLevel(wheel)) return false;
    if (entryWheel_ >= 0) commitEntry(entryText_);
    entryText_ = level(wheel);
    entryWheel_ = wheel;
    return true;
}

// Limits the number to 0..255 but otherwise keeps the text as typed; apply rounds half to even, so
// 12.5 is written as 12. The level has to be set before apply, which reads it back.
bool EncoderWheels::commitEntry(const QString& text) {
    const int k = entryWheel_;
    if (k < 0 || k >= wheelCount) return false;
    QString t = text;
    const double v = platform::val(t);
    if (v > 255)
        t = QStringLiteral("255");
    else if (v < 0)
        t = QStringLiteral("0");
    setLevel(k, t);
    entryText_ = t;
    // The box forgets its wheel: a later double-click on another wheel must
    // not write this text to this wheel again.
    entryWheel_ = -1;
    apply(k);
    services::playbackFrame().updatePlaybacksColorMixers(currentPlayback);
    return true;
}

} // namespace palettes
