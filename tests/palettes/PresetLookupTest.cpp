// Attribute and range lookups on patched fixtures, colour numbers and the
// fixture-list text.
#include "palettes/clsPalettePreset.h"

#include "PresetShow.h"

namespace {

using namespace presettest;
using palettes::clsMinMax;
using palettes::clsPalettePreset;
using palettes::notFound;

// One fixture of five channels whose ranges are built to collide: two Reds on one channel, a blank
// name, and a second "color" channel with a range of its own. The tests read the results both from
// return values and from the members of m.
class PresetLookupTest : public PresetShow {
  protected:
    void SetUp() override {
        PresetShow::SetUp();
        // "color" on channel 3, so its ranges are in range column 4.
        ClsFixture& p = profile(1, {QStringLiteral("pan"), QStringLiteral("tilt"), QStringLiteral("color"),
                                    QStringLiteral("gobo"), QStringLiteral("color")});
        range(p, 3, 1, QStringLiteral("White"), 0, 9);
        range(p, 3, 2, QStringLiteral("Red"), 10, 19);
        range(p, 3, 3, QStringLiteral("Red"), 20, 29);
        range(p, 3, 4, QStringLiteral("   "), 30, 39);
        range(p, 4, 1, QStringLiteral("Gobo 2.5"), 40, 49);
        range(p, 4, 2, QStringLiteral("Red/Blue"), 50, 59);
        range(p, 4, 3, QStringLiteral("images\\Star.bmp"), 60, 69);
        range(p, 5, 1, QStringLiteral("Blue"), 70, 79);
        // Patched at 21, so profile channel c sits on DMX channel 20 + c: the first "color" on 23
        // and "gobo" on 24.
        fixture = patch(1, 21);
    }
    clsPalettePreset m;
    int fixture = 0;
};

// A hit returns the upper end of the range, puts the lower end in lastValue and the DMX channel in
// lastChannel, and adds the fixture to matchedFixtureList. "Red" is 10 to 19, so 19 comes back
// with 10 in lastValue.
TEST_F(PresetLookupTest, ARangeIsFoundByItsKeyOnTheFirstChannelOfTheAttribute) {
    struct Case {
        const char* range;
        const char* attribute;
        long result, lastValue, lastChannel;
        bool listed;
    };
    const Case cases[] = {
        {" red ", "COLOR", 19, 10, 23, true},             // trimmed, any case; the first of two Reds
        {"Blue", "color", notFound, notFound, 23, false}, // only on the second "color" channel
        {"Red", "zoom", notFound, notFound, 0, false},    // the profile has no such channel
        {"", "color", notFound, notFound, 23, false},     // empty names match nothing
        {"  ", "color", notFound, notFound, 23, false},   // nor do blank ones
        {"gobo 2", "gobo", 49, 40, 24, true},             // the key drops the text after the last dot
        {"Red/Blue", "gobo", 59, 50, 24, true},           // a slash is part of the name
        {"star", "gobo", 69, 60, 24, true},               // the key is the name after its last backslash
    };
    for (const Case& c : cases) {
        // Matches are appended to this list, so it is emptied to judge each case alone.
        m.matchedFixtureList.clear();
        // -1 is no result of the lookup, so a 0 afterwards shows that the lookup itself wrote "no
        // such channel".
        m.lastChannel = -1;
        const long result = m.returnAValueForAPropertyName(fixture, QString::fromLatin1(c.range),
                                                           QString::fromLatin1(c.attribute));
        EXPECT_EQ(result, c.result) << c.range << " on " << c.attribute;
        EXPECT_EQ(m.lastValue, c.lastValue) << c.range;
        // When the attribute exists but the range does not, the channel is still reported: 23 for
        // "Blue", against 0 for "zoom".
        EXPECT_EQ(m.lastChannel, c.lastChannel) << c.range;
        EXPECT_EQ(m.matchedFixtureList, c.listed ? QStringLiteral(" 1,") : QString()) << c.range;
    }
}

TEST_F(PresetLookupTest, BoundsAndTheOtherLookups) {
    clsMinMax bounds;
    // Values that belong to no range, so the 10 and 19 below must come from the call.
    bounds.min = bounds.MAX = 7;
    EXPECT_EQ(m.returnMaxandMinValuesForAPropertyName(fixture, QStringLiteral("RED"), QStringLiteral("color"),
                                                      bounds),
              0);
    EXPECT_EQ(bounds.min, 10);
    EXPECT_EQ(bounds.MAX, 19);
    // A stale value the failed lookup has to replace. The bounds keep their old numbers in that
    // case, so a caller must test lastValue before using them.
    m.lastValue = 5;
    m.returnMaxandMinValuesForAPropertyName(fixture, QStringLiteral("Green"), QStringLiteral("color"),
                                            bounds);
    EXPECT_EQ(bounds.MAX, 19) << "not touched without a match";
    EXPECT_EQ(m.lastValue, notFound);

    // The attribute on channel 37 is never looked at; "none" is a name like any other.
    ClsFixture& wide = profile(2, {QStringLiteral("dimmer"), QStringLiteral("none")});
    // profile() has set ChannelsUsed to 2, and setting an attribute directly does not raise it.
    wide.setChannel_prop(37, QStringLiteral("iris"));
    EXPECT_EQ(clsPalettePreset::returnAChannelForAPropertyName(QStringLiteral("iris"), 2), 0);
    // This lookup takes a light-class slot and answers with the channel inside the profile, not
    // with a DMX channel.
    EXPECT_EQ(clsPalettePreset::returnAChannelForAPropertyName(QStringLiteral("none"), 2), 2);

    // The range holding a value, first match wins; blanks kept.
    for (auto [value, name] : std::vector<std::pair<long, QString>>{{15, QStringLiteral("Red")},
                                                                    {10, QStringLiteral("Red")},
                                                                    {9, QStringLiteral("White")},
                                                                    {35, QStringLiteral("   ")},
                                                                    {300, QString()}})
        EXPECT_EQ(clsPalettePreset::returnAPropertiesNameForAValue(value, fixture, 23), name) << value;

    // Here the answer is the DMX channel, 21 + 4 - 1 = 24, with 0 standing for an attribute the
    // fixture does not have.
    EXPECT_EQ(clsPalettePreset::returnAChannelNumberForAChannelName(QStringLiteral("GOBO"), fixture), 24);
    EXPECT_EQ(clsPalettePreset::returnAChannelNumberForAChannelName(QStringLiteral("iris"), fixture), 0);
}

TEST(PresetColourTest, ColourNumbersAndFixtureLists) {
    // Red is the lowest byte and blue the highest: 16711680 is 255 * 65536, which is pure blue.
    // The text lists red first.
    EXPECT_EQ(clsPalettePreset::colortorgb(16711680), QStringLiteral("0,0,255"));
    EXPECT_EQ(clsPalettePreset::colortorgb(255), QStringLiteral("255,0,0"));
    EXPECT_EQ(clsPalettePreset::colortorgb(8421504), QStringLiteral("128,128,128"));
    EXPECT_EQ(clsPalettePreset::rgbtocolor(0, 0, 255), 16711680);
    EXPECT_EQ(clsPalettePreset::rgbtocolor(255, 255, 255), 16777215);

    QString list = QStringLiteral(" 3, 12,");
    EXPECT_TRUE(clsPalettePreset::isFixtureInList(list, QStringLiteral(" 12")));
    // The number has to match as a whole, so 1 is not found in 12, nor in the 15 below.
    EXPECT_FALSE(clsPalettePreset::isFixtureInList(list, QStringLiteral(" 1")));
    QString fifteen = QStringLiteral(" 15,");
    EXPECT_FALSE(clsPalettePreset::isFixtureInList(fifteen, QStringLiteral("1")));
    QString leading = QStringLiteral(",3,");
    EXPECT_TRUE(clsPalettePreset::isFixtureInList(leading, QStringLiteral(" 3")));
    // The call changes its argument: the leading comma has become a blank. The list is taken by
    // reference for this, so a caller who needs the original text must pass a copy.
    EXPECT_EQ(leading, QStringLiteral(" 3,"));
    QString none;
    EXPECT_FALSE(clsPalettePreset::isFixtureInList(none, QStringLiteral("0")));

    // The comparison is exact, so "Red" with a capital is not accepted, although the attribute
    // lookups ignore case.
    EXPECT_TRUE(clsPalettePreset::isColorAttribute(QStringLiteral("white1")));
    EXPECT_FALSE(clsPalettePreset::isColorAttribute(QStringLiteral("white2")));
    EXPECT_FALSE(clsPalettePreset::isColorAttribute(QStringLiteral("Red")));
}

} // namespace
