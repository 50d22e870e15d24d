// The preset file's layout, its readers' limits and the show's palette folders.
#include "palettes/PresetFile.h"
#include "palettes/PaletteFolders.h"
#include "palettes/PresetRenumber.h"

#include "PresetShow.h"
#include "platform/Error.h"

#include <QtEndian>

namespace {

using namespace presettest;
namespace usf = palettes::usf;

// Each entry can be checked from its index: entry 3 holds fixture 3, value 30 and DMX channel 103.
// With zero entries the encoded preset is a trailer alone.
usf::Preset presetOf(int entries) {
    usf::Preset p;
    p.name = QStringLiteral("Red");
    p.fixtureList = QStringLiteral(" 1, 2,");
    p.representation = QStringLiteral("255");
    for (int i = 1; i <= entries; ++i) {
        usf::Entry e;
        // 200 characters against a field of 128: the round trip shows that encode cuts the name
        // instead of letting it run into the bytes behind it.
        e.fixtureName = QString(200, QLatin1Char('x')); // longer than its field
        e.fixtureNumber = i;
        e.value = 10 * i;
        e.dmxChannel = 100 + i;
        // Odd entries get a range name and even ones get none. Here i starts at 1 but the decoded
        // vector starts at 0, so the names turn up at even indexes there.
        e.rangeName = i % 2 ? QStringLiteral("Red") : QString();
        e.channelName = QStringLiteral("color");
        p.entries.push_back(e);
    }
    return p;
}

// An entry takes 526 bytes and the trailer 2911, with no header in front. The trailer is therefore
// found by counting back from the end: two entries give 1052 + 2911 = 3963 bytes.
TEST(PresetFileLayoutTest, EntriesThenTheTrailerRoundTrip) {
    for (int n : {0, 1, 2, 7}) {
        const QByteArray bytes = usf::encode(presetOf(n));
        ASSERT_EQ(bytes.size(), 526 * n + 2911) << n;
        const qsizetype trailer = bytes.size() - 2911;
        EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + trailer + 16), 0x462D9C66u);
        // Within the trailer the name begins at offset 20, this count at 148 and the fixture list
        // at 152.
        EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + trailer + 148), n);
        const usf::Preset back = usf::decode(bytes, usf::Count::exact);
        ASSERT_EQ(back.entries.size(), size_t(n));
        EXPECT_EQ(back.name.trimmed(), QStringLiteral("Red"));
        EXPECT_EQ(back.fixtureList.trimmed(), QStringLiteral("1, 2,"));
        for (int i = 0; i < n; ++i) {
            const usf::Entry& e = back.entries[size_t(i)];
            EXPECT_EQ(e.fixtureName, QString(128, QLatin1Char('x')));
            EXPECT_EQ(e.fixtureNumber, i + 1);
            EXPECT_EQ(e.value, 10 * (i + 1));
            EXPECT_EQ(e.dmxChannel, 101 + i);
            // Decoding hands the padding back as part of the text, so a caller that compares names
            // has to trim them first.
            EXPECT_EQ(e.channelName.trimmed(), QStringLiteral("color"));
            EXPECT_EQ(e.channelName.size(), 128);
            // A range name is padded with blanks; none at all is zero bytes.
            if (i % 2 == 0) {
                EXPECT_EQ(e.rangeName, QStringLiteral("Red") + QString(125, QLatin1Char(' ')));
            } else {
                EXPECT_TRUE(e.rangeName.isEmpty());
                // The range name fills bytes 140 to 267 of an entry. Zeros here, not blanks, keep
                // an entry without a range apart from one whose range name is blank.
                EXPECT_EQ(bytes.mid(526 * i + 140, 128), QByteArray(128, '\0'));
            }
            // The channel name ends at 268 + 128 = 396, and the rest of the 526 bytes is written
            // as zeros.
            EXPECT_EQ(bytes.mid(526 * i + 396, 130), QByteArray(130, '\0'));
        }
    }
    EXPECT_EQ(usf::encode(presetOf(2)).mid(1052 + 20, 3), QByteArray("Red")) << "the trailer starts at 1052";
}

// The claimed count is checked against the room in front of the trailer. With three entries there,
// exact refuses a claim of 4, while whatFits cuts a claim of 5 down to 3.
TEST(PresetFileLayoutTest, ACountTheFileCannotHoldIsRefusedOrCutBeforeAnythingIsAllocated) {
    QByteArray bytes = usf::encode(presetOf(3));
    // One offset serves all the claims, because a claim overwrites the count in a copy and leaves
    // the length alone.
    const qsizetype countAt = bytes.size() - 2911 + 148;
    auto claim = [&](qint32 n) {
        QByteArray b = bytes;
        qToLittleEndian<qint32>(n, b.data() + countAt);
        return b;
    };
    // 4 is one entry too many. 2147483647 times 526 does not fit in 32 bits, so a size check
    // worked out in int would overflow.
    for (qint32 n : {4, 1000000, 2147483647})
        EXPECT_EQ(testsupport::errorNumberOf([&] { usf::decode(claim(n), usf::Count::exact); }),
                  platform::ErrBadFormat)
            << n;
    EXPECT_EQ(usf::decode(claim(5), usf::Count::whatFits).entries.size(), 3u);
    EXPECT_EQ(usf::decode(claim(1000000), usf::Count::whatFits).entries.size(), 3u);
    // A count below the room is taken as it stands, so the third entry is left out.
    EXPECT_EQ(usf::decode(claim(2), usf::Count::whatFits).entries.size(), 2u);
    // A negative count is refused even in the lenient mode, which only lowers counts that are too
    // high.
    EXPECT_EQ(testsupport::errorNumberOf([&] { usf::decode(claim(-1), usf::Count::whatFits); }),
              platform::ErrBadFormat);
    // One byte less than a trailer, so there is no complete trailer to take a count from.
    EXPECT_EQ(testsupport::errorNumberOf([&] { usf::decode(bytes.left(2910), usf::Count::whatFits); }),
              platform::ErrBadFormat);
}

class PaletteFoldersTest : public PresetShow {};

TEST_F(PaletteFoldersTest, TheFourteenCategoryFoldersAndTheirOneSpelling) {
    // Without a show name there is no show folder to put the categories in, so the call has to
    // make none.
    showFileName.clear();
    palettes::makeFolders();
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("Palettes/Club"))));

    // The show's folder name is the file name without its extension, here Club.
    showFileName = QStringLiteral("Club.ZCF");
    // A show folder already there in another letter case is the show's folder.
    QDir().mkpath(file(QStringLiteral("palettes/CLUB/color")));
    palettes::makeFolders();
    const QStringList made =
        QDir(file(QStringLiteral("palettes/CLUB"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // The existing "color" counts as the Color category, so 13 folders are added to it. A second
    // folder spelt "Color" would make 15.
    EXPECT_EQ(made.size(), 14);
    for (const QString& c : palettes::categoryFolders())
        EXPECT_TRUE(made.contains(c) ||
                    (c == QLatin1String("Color") && made.contains(QStringLiteral("color"))))
            << c.toStdString();
    // This needs a file system that tells letter case apart; elsewhere "Palettes" would be found
    // as "palettes".
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("Palettes"))));
    writeFile(QStringLiteral("palettes/CLUB/color/red.usf"), "x");
    // A file already on disk is returned in its own spelling, so saving Red again replaces red.usf
    // and does not put a second file beside it.
    EXPECT_EQ(palettes::presetFile(QStringLiteral("Color"), QStringLiteral("Red")),
              file(QStringLiteral("palettes/CLUB/color/red.usf")));

    // The pictures of ranges and presets are base names in the images folder.
    writeFile(QStringLiteral("Images/Rgb/Star.bmp"), "x");
    // Stored paths use backslashes and may differ in case. Each part is matched to what is on
    // disk, so the result can be opened as it is.
    EXPECT_EQ(palettes::inProgramFolderStored(QStringLiteral("images\\RGB\\star.BMP")),
              file(QStringLiteral("Images/Rgb/Star.bmp")));
    writeFile(QStringLiteral("Images/Gobo.bmp"), "x");
    // Only the base name counts, so the folders in front of it are dropped and the picture is
    // looked up in Images.
    EXPECT_EQ(palettes::pictureFile(QStringLiteral("..\\..\\etc\\gobo.bmp")),
              file(QStringLiteral("Images/Gobo.bmp")));
    // The base name left here is "..", which names no picture, so the answer is empty and not an
    // error.
    EXPECT_EQ(palettes::pictureFile(QStringLiteral("C:\\Shows\\..")), QString());
    // Unlike pictureFile, this lookup keeps the folders of the path, so one that climbs out of the
    // program folder has to raise an error.
    EXPECT_EQ(
        testsupport::errorNumberOf([&] { palettes::inProgramFolderStored(QStringLiteral("..\\zlc.ini")); }),
        platform::ErrBadFileName);
}

TEST_F(PaletteFoldersTest, APresetPathStaysInsideTheShowsCategoryFolders) {
    palettes::makeFolders();
    // Dots inside a longer name are allowed. The extension is simply appended, so "Strobe.." plus
    // ".USF" has three dots in a row.
    EXPECT_EQ(palettes::presetFile(QStringLiteral("Gobo"), QStringLiteral("Strobe..")),
              palette(QStringLiteral("Gobo/Strobe...USF")));
    // The first three fail on the category, which must be one of the fixed names, the rest on the
    // preset name: a parent folder, either kind of separator, or blanks alone.
    for (auto [category, name] : std::vector<std::pair<QString, QString>>{
             {QStringLiteral("../x"), QStringLiteral("Red")},
             {QStringLiteral("color"), QStringLiteral("Red")}, // categories are spelt exactly
             {QStringLiteral("Video"), QStringLiteral("Red")},
             {QStringLiteral("Color"), QStringLiteral("..")},
             {QStringLiteral("Color"), QStringLiteral("a/b")},
             {QStringLiteral("Color"), QStringLiteral("a\\b")},
             {QStringLiteral("Color"), QStringLiteral("  ")}})
        EXPECT_EQ(testsupport::errorNumberOf([&] { palettes::presetFile(category, name); }),
                  platform::ErrBadFileName)
            << category.toStdString() << " " << name.toStdString();
}

TEST_F(PaletteFoldersTest, EmptyingKeepsTheVideoMediaAndThePageCaptions) {
    palettes::makeFolders();
    writeFile(QStringLiteral("Palettes/Club/presets.ini"), "x");
    writeFile(QStringLiteral("Palettes/Club/Misc3/clip.mp4"), "x");
    writeFile(QStringLiteral("Palettes/Club/Color/Red.USF"), "x");
    writeFile(QStringLiteral("Palettes/Club/Misc5/a.USF"), "x");
    // Misc3 keeps its clip while Misc5 loses its preset. The category folders themselves stay, so
    // presets can be written again without another makeFolders.
    palettes::emptyFolders();
    EXPECT_TRUE(QFileInfo::exists(palette(QStringLiteral("presets.ini"))));
    EXPECT_TRUE(QFileInfo::exists(palette(QStringLiteral("Misc3/clip.mp4"))));
    EXPECT_FALSE(QFileInfo::exists(palette(QStringLiteral("Color/Red.USF"))));
    EXPECT_FALSE(QFileInfo::exists(palette(QStringLiteral("Misc5/a.USF"))));
    EXPECT_TRUE(QFileInfo(palette(QStringLiteral("Color"))).isDir());
}

TEST_F(PaletteFoldersTest, TheFixtureListIsRewrittenInPlace) {
    palettes::makeFolders();
    writePreset(QStringLiteral("Color/Red.USF"), {entry(1, QStringLiteral("color"), QStringLiteral("Red"))},
                QStringLiteral(" 1, 3,"));
    const QByteArray before = readFile(QStringLiteral("Palettes/Club/Color/Red.USF"));
    usf::replaceFixtureList(palette(QStringLiteral("Color/Red.USF")), QStringLiteral("1, 2,"));
    const QByteArray after = readFile(QStringLiteral("Palettes/Club/Color/Red.USF"));
    ASSERT_EQ(after.size(), before.size());
    // With one entry the trailer starts at 526 and its list at 526 + 152. What lies before that,
    // the count included, must stay byte for byte.
    EXPECT_EQ(after.left(526 + 152), before.left(526 + 152));
    // The new list has five characters and the old one six. The sixth byte must turn blank, or the
    // old list's last comma would survive behind the new text.
    EXPECT_EQ(after.mid(526 + 152, 6), QByteArray("1, 2, "));
    // The list field ends at trailer offset 2652, and the bytes behind it are not rewritten
    // either.
    EXPECT_EQ(after.mid(526 + 2652), before.mid(526 + 2652));
}

} // namespace

namespace {

using namespace presettest;

// Removing fixture 2 of 12 drops the 2 and lowers the numbers from 3 to 12 by one. The order and
// the separators stay as they were, and blanks in front are trimmed.
TEST(PresetRenumberTest, FixtureListsAfterARemoval) {
    struct Case {
        const char* list;
        long removed, fixtures;
        const char* after;
    };
    const Case cases[] = {
        {" 1, 2, 12, 3,", 2, 12, "1, 11, 2,"},
        {"1,3,5,13", 2, 12, "1,2,4,13"}, // above the fixture count: kept
        {" 2,", 2, 12, ""},
        {" 4, 5,", 7, 6, "4, 5,"}, // a fixture beyond the count removes nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(palettes::fixtureListAfterRemoval(QString::fromLatin1(c.list), c.removed, c.fixtures),
                  QString::fromLatin1(c.after))
            << c.list;
}

class PresetRenumberFiles : public PresetShow {};

TEST_F(PresetRenumberFiles, EntriesAreRenumberedWithTheList) {
    palettes::makeFolders();
    // The count still includes the fixture about to go, so fixture 3 is within it and gets
    // renumbered.
    numberOfFixtures = 3;
    writePreset(QStringLiteral("Position/Front.USF"),
                {entry(1, QStringLiteral("pan"), QString(), 10),
                 entry(2, QStringLiteral("pan"), QString(), 20),
                 entry(3, QStringLiteral("pan"), QString(), 30)},
                QStringLiteral(" 1, 2, 3,"));
    // The walk over the category folders also meets files that are no presets, and these must come
    // through unchanged.
    writeFile(QStringLiteral("Palettes/Club/Misc3/clip.mp4"), "x");
    palettes::fixPresetsForFixtureRemove(2);
    const palettes::usf::Preset p = preset(QStringLiteral("Position/Front.USF"));
    ASSERT_EQ(p.entries.size(), 2u);
    EXPECT_EQ(p.entries[0].fixtureNumber, 1);
    EXPECT_EQ(p.entries[1].fixtureNumber, 2);
    // Value 30 belonged to fixture 3, which shows that the entry of fixture 2 was dropped and the
    // last one moved down to number 2.
    EXPECT_EQ(p.entries[1].value, 30);
    EXPECT_EQ(p.fixtureList.trimmed(), QStringLiteral("1, 2,"));
    EXPECT_EQ(readFile(QStringLiteral("Palettes/Club/Misc3/clip.mp4")), QByteArray("x"));
}

} // namespace
