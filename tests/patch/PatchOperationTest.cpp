/*
 * Drives the patching of fixture batches into a show and checks the global channel, fixture, class
 * and group tables it leaves behind. A test builds a request (start, quantity, options) and a
 * profile (class name, attributes), queues the dialog answers, and runs the patch, which reports
 * its result as an outcome. Answers have to be queued before the call that opens the dialogs. The
 * tables are process-wide, so each fixture-based test begins with a reset, and table-driven tests
 * reset again between patching cases. Refusals are proved by comparing a snapshot from before the
 * call with one from after it.
 */
#include "support/FrameCalls.h"
#include "support/PatchShow.h"
#include "support/StageCalls.h"
#include "support/TestEnv.h"

#include "core/Progress.h"
#include "core/ZLC1.h"
#include "patch/PatchMap.h"
#include "patch/PatchOperation.h"
#include "platform/Error.h"

#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

using namespace ZLC1;
using patchop::Outcome;
using patchshow::profile;
using patchshow::request;

namespace {

// Tail of the success message, as in "3 Spot 250(s) loaded"; a refused patch must not show it.
const QString kLoaded = QStringLiteral("(s) loaded");

// The parts of the show a patch writes.
struct Snapshot {
    // Whole tables are compared, not just the channels of the tested block, so a stray write
    // elsewhere in the show is noticed too.
    platform::Arr<QString> property, channelName, channelType, fixture, layer, views, gNames, gMembers;
    platform::Arr<bool> fade, invert, pilot;
    platform::Arr<qint32> iconX;
    platform::Arr<qint16> pilotStep;
    qint32 fixtures = 0, classCount = 0, channels = 0;
    // One text per class in use, made of slot number, name and first attribute.
    QStringList classes;

    // Reads the global tables at the moment of the call, so it has to run after a test's own
    // preparation and before the patch under test.
    static Snapshot take() {
        Snapshot s;
        s.property = channelProperty;
        s.channelName = channelFixtureName;
        s.channelType = channelFixtureType;
        s.fixture = fixtureName;
        s.layer = fixtureLayer;
        s.views = viewNames;
        s.gNames = groupNames;
        s.gMembers = groupMembers;
        s.fade = channelFade;
        s.invert = channelInvert;
        s.pilot = dmxPilotEnabled;
        s.iconX = fixtureIconX;
        s.pilotStep = dmxPilotStep;
        s.fixtures = numberOfFixtures;
        s.classCount = lightClassCount;
        s.channels = numberOfChannels;
        // Class slots count from 1. Empty slots and slots not marked taken are skipped, so the
        // list holds just the live classes; after a kMover patch it reads "1:Mover:pan".
        for (long k = 1; k <= lightClasses.ubound(); ++k)
            if (!lightClasses.isEmpty(k) && lightClasses.get(k)->taken)
                s.classes << QStringLiteral("%1:%2:%3")
                                 .arg(k)
                                 .arg(lightClasses.get(k)->Name)
                                 .arg(lightClasses.get(k)->Channel_prop(1));
        return s;
    }
    // A new field has to be filled in take() and compared here as well, or changes to it go
    // unnoticed by the refusal tests.
    bool operator==(const Snapshot& o) const {
        return property == o.property && channelName == o.channelName && channelType == o.channelType &&
               fixture == o.fixture && layer == o.layer && views == o.views && gNames == o.gNames &&
               gMembers == o.gMembers && fade == o.fade && invert == o.invert && pilot == o.pilot &&
               iconX == o.iconX && pilotStep == o.pilotStep && fixtures == o.fixtures &&
               classCount == o.classCount && channels == o.channels && classes == o.classes;
    }
};

class PatchOperationTest : public testsupport::ProgramFolderTest {
  protected:
    // GoogleTest builds a new fixture object for each test, so hooks set on these two members do
    // not pass from one test object to the next.
    testsupport::StagePlotCalls stageCalls;
    testsupport::StagePlotFake stagePlot;
    // The base class prepares its environment first; the show is then emptied, because its tables
    // are globals that outlive a single test.
    void SetUp() override {
        ProgramFolderTest::SetUp();
        patchshow::resetState();
    }
    // Runs the patch and derives start channels and roles as the console does afterwards.
    Outcome patch(const patchop::Request& r, const patchop::Profile& p) {
        // The outcome is kept across the refresh and returned unchanged, so a test can still tell
        // a patch from a refusal.
        Outcome o = patchop::newOKbutton(r, p);
        // Tests that read fixtureStartChannel or the pan, tilt and strobe roles need this step, or
        // finishPatch, before their checks; newOKbutton alone is enough for the tables it writes
        // itself.
        patchmap::refreshLoadedFixtureTypes();
        return o;
    }
    // Queues one OK per expected message box. Answers are used in the order they were queued, so a
    // Yes or No for an earlier question must be queued before this call.
    void expectOk(int count = 1) {
        for (int i = 0; i < count; ++i)
            dialogs().answer(platform::vbOK);
    }
};

// Five channels that between them touch each fade option: pan and tilt follow the motion option,
// dimmer and red have their own, and gobo follows none.
const QStringList kMover{QStringLiteral("pan"), QStringLiteral("tilt"), QStringLiteral("dimmer"),
                         QStringLiteral("red"), QStringLiteral("gobo")};

// The universe index counts from 0 while start is a channel within that universe, so index 1 with
// start 10 means absolute channel 512 + 10 = 522.
struct PatchCase {
    const char* what;
    int universeIndex, start, quantity;
    bool inversePan, inverseTilt, motionFade, fadeColor, fadeDimmer;
    std::vector<int> starts; // absolute start channel of each new fixture
};

TEST_F(PatchOperationTest, BlocksOfFixturesGetTheirChannelsOptionsNamesAndRoles) {
    // The starts follow from five channels per fixture: 522, 527, 532 in the second case. In the
    // last case the first fixture takes 505 to 509; the next would need 510 to 514 and cross the
    // boundary at 512, so it moves to 513. Start 508 is the highest that fits, ending exactly on
    // 512.
    const PatchCase cases[] = {
        {"two at channel 1, default options", 0, 1, 2, false, false, true, true, true, {1, 6}},
        {"three in universe 2 at 10, inverted", 1, 10, 3, true, true, true, true, true, {522, 527, 532}},
        {"one at the end of universe 1, no fades", 0, 508, 1, false, true, false, false, false, {508}},
        {"the second goes to channel 1 of universe 2",
         0,
         505,
         2,
         false,
         false,
         true,
         false,
         true,
         {505, 513}},
    };
    for (const PatchCase& c : cases) {
        SCOPED_TRACE(c.what);
        patchshow::resetState();
        // A reset show has one universe; the second is needed by the cases that reach channel 513
        // and beyond.
        patchmap::addUniverse();
        patchop::Request r = request(c.start, c.quantity, c.universeIndex);
        r.inversePan = c.inversePan;
        r.inverseTilt = c.inverseTilt;
        r.motionFade = c.motionFade;
        r.fadeColor = c.fadeColor;
        r.fadeDimmer = c.fadeDimmer;
        // Switched on for the whole batch, which is why the pilot flag is expected on every
        // channel below.
        r.dmxPilotAll = true;
        expectOk();
        Outcome o = patch(r, profile(QStringLiteral("Mover"), kMover));
        ASSERT_EQ(o.kind, Outcome::Patched);
        EXPECT_EQ(dialogs().texts().last(), QStringLiteral("%1 Mover(s) loaded").arg(c.quantity));
        ASSERT_EQ(numberOfFixtures, c.quantity);
        // Fixture numbers count from 1 and the expected starts from 0, hence the f - 1.
        for (int f = 1; f <= c.quantity; ++f) {
            const int s = c.starts[size_t(f - 1)];
            SCOPED_TRACE(f);
            EXPECT_EQ(fixtureName(f), QStringLiteral("Mover %1").arg(f));
            // The name sits on the first channel of the block and the other four stay blank. Start
            // channels are found again through that name, so a second named channel would make the
            // start ambiguous.
            EXPECT_EQ(channelFixtureName(s), fixtureName(f));
            EXPECT_EQ(fixtureStartChannel(f), s);
            EXPECT_EQ(fixtureLightClass(f), 1);
            EXPECT_EQ(fixturePanChannel(f), s);
            EXPECT_EQ(fixtureTiltChannel(f), s + 1);
            EXPECT_EQ(fixtureLayer(f), QStringLiteral("View 1"));
            for (int j = 0; j < 5; ++j) {
                EXPECT_EQ(channelProperty(s + j), kMover[j]);
                EXPECT_EQ(channelFixtureType(s + j), QStringLiteral("Mover"));
                EXPECT_TRUE(dmxPilotEnabled(s + j));
                // Pan and tilt, the first two attributes, get a pilot step of 1; the remaining
                // three get 5.
                EXPECT_EQ(dmxPilotStep(s + j), j < 2 ? 1 : 5);
                if (j > 0) {
                    EXPECT_TRUE(channelFixtureName(s + j).isEmpty());
                }
            }
            EXPECT_EQ(channelFade(s), c.motionFade);
            EXPECT_EQ(channelFade(s + 1), c.motionFade);
            EXPECT_EQ(channelFade(s + 2), c.fadeDimmer);
            EXPECT_EQ(channelFade(s + 3), c.fadeColor);
            // Gobo stays without a fade even in the cases that switch all three fade options on.
            EXPECT_FALSE(channelFade(s + 4));
            EXPECT_EQ(channelInvert(s), c.inversePan);
            EXPECT_EQ(channelInvert(s + 1), c.inverseTilt);
        }
        // However many fixtures the batch has, they share a single class, which takes the first
        // slot of the empty show.
        const ClsFixture& cls = lightClasses(1);
        EXPECT_TRUE(cls.taken);
        EXPECT_EQ(cls.Name, QStringLiteral("Mover"));
        EXPECT_EQ(cls.ChannelsUsed, 5);
        EXPECT_EQ(cls.Channel_prop(5), QStringLiteral("gobo"));
        EXPECT_EQ(lightClassCount, 1);
        EXPECT_EQ(fixturesLaidOut, c.quantity);
        // The channel right behind the last block must be untouched: 6 + 5 = 11 in the first case,
        // 513 + 5 = 518 in the last.
        const int last = c.starts.back() + 5;
        EXPECT_EQ(channelProperty(last), QStringLiteral("none"));
    }
}

// Start and quantity are texts, as typed into the dialog, so that input which is no number can be
// tried. The messages are listed in the order they must appear, and their count is also the number
// of OK answers queued.
struct RefusalCase {
    const char* what;
    QString start, quantity;
    int channelsAlreadyPatched; // one-channel fixtures from channel 3 on
    QString className;
    QStringList messages;
    // Both kinds are refusals but are not interchangeable: here Finished goes with the final
    // "please retry" message, while Stopped ends the attempt at an earlier check.
    Outcome::Kind kind;
};

TEST_F(PatchOperationTest, ARefusedPatchChangesNothing) {
    // Message texts are compared character for character, including spelling and the leading blank
    // of the blank-name message, so a change of wording in the patch code has to be made here too.
    const QString occupied = QStringLiteral(
        "Not all channels are available, you will need to remove fixtures to load them with current starting "
        "channel.");
    const QString refused =
        QStringLiteral("All channels needed are not available, please retry at different start channel.");
    // Traced for five channels in a one-universe show: a start at 1 with two fixtures covers 1 to
    // 10 and meets the patched channel 3. Three from 500 take 500 to 504 and 505 to 509, and the
    // third would need 513, past the end. One at 510 would run to 514, while 512 - 5 + 1 = 508 is
    // the last start that fits.
    const RefusalCase cases[] = {
        {"overlapping a patched channel", "1", "2", 1, "Mover", {occupied, refused}, Outcome::Finished},
        {"past the last channel",
         "500",
         "3",
         0,
         "Mover",
         {"Not all channles are available at this time, try loading fewer fixtures or increasing number of "
          "universes"},
         Outcome::Stopped},
        {"the first fixture across universes 1 and 2",
         "510",
         "1",
         0,
         "Mover",
         {"A Mover has 5 channels: from Universe 1 channel 510 it would run into Universe 2, and no "
          "interface "
          "can feed one fixture from two universes. Please start it at channel 508 or lower, or at channel 1 "
          "of Universe 2."},
         Outcome::Stopped},
        {"blank class name",
         "1",
         "1",
         0,
         "   ",
         {" Fixture name cannot be blank, Please check Fixture profile, fixture cannot be patched"},
         Outcome::Stopped},
        {"start is no number",
         "x1",
         "1",
         0,
         "Mover",
         {"Error Loading Fixtures, Please enter Amount of fixtures to load.\"x1\" is not a number"},
         Outcome::Stopped},
        {"negative quantity", "1", "-2", 0, "Mover", {refused}, Outcome::Finished},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        patchshow::resetState();
        QStringList names;
        for (int i = 1; i <= c.channelsAlreadyPatched; ++i)
            names << QStringLiteral("Par %1").arg(i);
        // With no channels to occupy, the list of names is empty and the show stays as reset.
        patchshow::patchByHand(names, QStringLiteral("Par"), 3);
        // Taken after the hand-made fixtures are in place, so that they count as part of the state
        // to be preserved.
        const Snapshot before = Snapshot::take();
        // The dialog record keeps growing over the cases; this count lets the check below look at
        // the messages of the current case alone.
        const int promptsBefore = int(dialogs().prompts().size());
        expectOk(int(c.messages.size()));
        patchop::Request r;
        r.startText = c.start;
        r.quantityText = c.quantity;
        const QStringList attrs =
            c.className == QLatin1String("Dim") ? QStringList{QStringLiteral("dimmer")} : kMover;
        Outcome o = patchop::newOKbutton(r, profile(c.className, attrs));
        EXPECT_EQ(o.kind, c.kind);
        EXPECT_EQ(dialogs().texts().mid(promptsBefore), c.messages);
        // Compared through EXPECT_TRUE because Snapshot defines equality but no printed form.
        EXPECT_TRUE(Snapshot::take() == before);
    }
}

// A block that ends on the show's last channel fits, however it is split.
TEST_F(PatchOperationTest, AFullUniverseInOneBatchIsPatched) {
    // Both splits come to exactly 512 channels, 512 times 1 and 16 times 32, so an off-by-one in
    // the end check would refuse them.
    const struct { int channels, quantity; } cases[] = {{1, 512}, {32, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channels);
        patchshow::resetState();
        QStringList attrs;
        // Just the first channel is a dimmer, which lets a fixture's start be recognised from the
        // property table.
        for (int j = 1; j <= c.channels; ++j)
            attrs << (j == 1 ? QStringLiteral("dimmer") : QStringLiteral("other"));
        expectOk();
        const Outcome o = patch(request(1, c.quantity), profile(QStringLiteral("Block"), attrs));
        ASSERT_EQ(o.kind, Outcome::Patched);
        EXPECT_EQ(dialogs().texts().last(), QStringLiteral("%1 Block(s) loaded").arg(c.quantity));
        ASSERT_EQ(numberOfFixtures, c.quantity);
        // The last fixture starts at 513 minus its width: 512 for one channel, and 481 for 32
        // channels, which is also 1 + 15 * 32.
        EXPECT_EQ(fixtureStartChannel(c.quantity), 513 - c.channels);
        EXPECT_EQ(channelProperty(513 - c.channels), QStringLiteral("dimmer"));
        EXPECT_EQ(channelFixtureType(512), QStringLiteral("Block"));
        // A one-channel block has no "other" channel, so its last channel is the dimmer itself.
        EXPECT_EQ(channelProperty(512), c.channels == 1 ? QStringLiteral("dimmer") : QStringLiteral("other"));
    }
}

// No fixture of a batch runs across a universe boundary: the next one goes to
// channel 1 of the next universe when it does not fit in what is left.
TEST(PatchLayout, EveryFixtureLiesWithinOneUniverse) {
    using patchmap::Fit;
    // For a refused layout lastUniverse still carries a value: 41 where the batch would need a
    // 41st universe, the universe of the start when that start straddles, and 0 when the fixture
    // is larger than a universe.
    struct Case {
        const char* what;
        qint32 channels, quantity, first;
        Fit fit;
        qint64 lastUniverse;
        std::vector<std::pair<int, qint32>> probes; // fixture (from 1), its start
    };
    // Six channels fit 85 times into 512, leaving two over, so fixture 86 starts at 513. 1,200
    // pars are 14 full universes of 85 plus 10, which puts the last at 14 * 512 + 1 + 9 * 6 =
    // 7223. Heads starting at 7229 fit 28 times before channel 7680; number 28 starts at 7661 and
    // number 29 moves to 7681.
    const Case cases[] = {
        {"RGBW pars of 6", 6, 1200, 1, Fit::Fits, 15, {{85, 505}, {86, 513}, {522, 3139}, {1200, 7223}}},
        {"12 channels", 12, 400, 1, Fit::Fits, 10, {{42, 493}, {43, 513}}},
        {"heads of 16 fill universes exactly", 16, 400, 1, Fit::Fits, 13, {{32, 497}, {33, 513}}},
        {"heads after the pars", 16, 400, 14 * 512 + 61, Fit::Fits, 27, {{28, 7661}, {29, 7681}}},
        {"a whole universe each", 512, 40, 1, Fit::Fits, 40, {{2, 513}, {40, 39 * 512 + 1}}},
        {"the last fixture fills the show", 6, 3, 40 * 512 - 17, Fit::Fits, 40, {{3, 40 * 512 - 5}}},
        {"one universe too many", 512, 41, 1, Fit::PastEnd, 41, {}},
        {"more than a universe holds", 513, 1, 1, Fit::TooLarge, 0, {}},
        {"a start that straddles", 16, 2, 505, Fit::Straddles, 1, {}},
        {"a start in the show's last channels", 6, 1, 40 * 512 - 2, Fit::Straddles, 40, {}},
    };
    // This test does not use the fixture class, so it has to clear the show itself.
    patchshow::resetState();
    // Counting from 2 adds 39 universes to the one a reset leaves.
    for (int u = 2; u <= 40; ++u)
        patchmap::addUniverse();
    ASSERT_EQ(numberOfChannels, 40 * 512);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const patchmap::Layout l = patchmap::layoutFixtures(c.first, c.channels, c.quantity);
        EXPECT_EQ(l.fit, c.fit);
        EXPECT_EQ(l.lastUniverse, c.lastUniverse);
        // A layout that does not fit gives no starts at all rather than a partial list, so there
        // is nothing further to check for such a case.
        if (c.fit != Fit::Fits) {
            EXPECT_TRUE(l.starts.empty());
            continue;
        }
        ASSERT_EQ(l.starts.size(), size_t(c.quantity));
        EXPECT_EQ(l.starts.front(), c.first);
        for (size_t i = 0; i < l.starts.size(); ++i) {
            const qint32 s = l.starts[i], end = s + c.channels - 1;
            // Channels count from 1, so 1 is subtracted before dividing: 512 gives universe index
            // 0 and 513 gives 1. Equal indexes for first and last channel mean the fixture crosses
            // no boundary.
            ASSERT_EQ((s - 1) / 512, (end - 1) / 512) << "fixture " << i + 1 << " at " << s;
            if (i == 0) continue;
            // Right after the one before, unless that leaves it across a boundary.
            const qint32 next = l.starts[i - 1] + c.channels;
            // With 6 channels and next at 511, 510 + 6 = 516 exceeds 512 and the fixture moves to
            // 513. With next at 513 the remainder is 0 and it stays there, so a universe that was
            // filled exactly does not cause another one to be skipped.
            const bool fitsThere = (next - 1) % 512 + c.channels <= 512;
            EXPECT_EQ(s, fitsThere ? next : ((next - 1) / 512 + 1) * 512 + 1) << "fixture " << i + 1;
        }
        // The reported universe has to agree with the last start; 7223 gives 7222 / 512 + 1 = 15.
        EXPECT_EQ((l.starts.back() - 1) / 512 + 1, c.lastUniverse);
        for (auto [f, start] : c.probes)
            EXPECT_EQ(l.starts[size_t(f - 1)], start) << "fixture " << f;
    }
    // One used channel at the start of universe 2 is in the way of fixture 86 but not of fixture
    // 85, which ends on 510.
    channelProperty(513) = QStringLiteral("dimmer");
    EXPECT_EQ(patchmap::layoutFixtures(1, 6, 86).fit, Fit::Occupied);
    EXPECT_EQ(patchmap::layoutFixtures(1, 6, 85).fit, Fit::Fits) << "the gap before 513 is left free";
}

// The touring rig, batch after batch through the patch operation: 1,200 RGBW
// pars, 400 heads and 400 dimmers over 40 universes.
TEST_F(PatchOperationTest, ATouringRigIsPatchedWithNoFixtureAcrossUniverses) {
    // The rig needs 28 universes in the end; the others remain free.
    for (int u = 2; u <= 40; ++u)
        patchmap::addUniverse();
    const QStringList par{QStringLiteral("red"),   QStringLiteral("green"),  QStringLiteral("blue"),
                          QStringLiteral("white"), QStringLiteral("dimmer"), QStringLiteral("shutter")};
    QStringList head{QStringLiteral("pan"), QStringLiteral("pan fine"), QStringLiteral("tilt"),
                     QStringLiteral("tilt fine")};
    // Pads the head to 15 attributes, so that with the dimmer added last it takes 16 channels and
    // 32 heads fill a universe.
    while (head.size() < 15)
        head << QStringLiteral("other");
    head << QStringLiteral("dimmer");
    const struct {
        const char* name;
        QStringList attributes;
        int quantity;
    } batches[] = {{"RGBW Par", par, 1200}, {"Head", head, 400}, {"Dimmer", {QStringLiteral("dimmer")}, 400}};
    qint32 next = 1; // the first free channel after the batch before
    for (const auto& b : batches) {
        SCOPED_TRACE(b.name);
        const qint32 n = qint32(b.attributes.size());
        // The start a dialog's search finds: the next free channel where the
        // fixture still fits, else channel 1 of the next universe.
        qint32 start = next;
        // After the pars the next free channel is 7229, channel 61 of universe 15. 60 + 16 is
        // below 512, so the heads begin right there instead of in a new universe.
        if ((start - 1) % 512 + n > 512) start = ((start - 1) / 512 + 1) * 512 + 1;
        const qint32 u = (start - 1) / 512;
        expectOk();
        // The request takes a channel within the universe and a zero-based universe index, so the
        // absolute start is split: 7229 becomes index 14 and channel 61.
        const Outcome o = patchop::newOKbutton(request(start - u * 512, b.quantity, u),
                                               profile(QString::fromLatin1(b.name), b.attributes));
        ASSERT_EQ(o.kind, Outcome::Patched);
        // Each fixture's start carries its name; every channel up to the next
        // start (or the end of its universe) is the fixture's or free.
        std::vector<qint32> starts;
        // Starts are collected from the channel tables, because this test calls newOKbutton
        // directly and does not run the refresh that derives fixtureStartChannel.
        for (qint32 c = 1; c <= numberOfChannels; ++c)
            if (channelFixtureType(c) == QLatin1String(b.name) && !channelFixtureName(c).isEmpty())
                starts.push_back(c);
        ASSERT_EQ(starts.size(), size_t(b.quantity));
        for (qint32 s : starts) {
            // The last channel is s + n - 1; taking off one more for the zero-based division gives
            // s + n - 2.
            ASSERT_EQ((s - 1) / 512, (s + n - 2) / 512) << channelFixtureName(s).toStdString() << " at " << s;
            for (qint32 j = 0; j < n; ++j)
                ASSERT_EQ(channelProperty(s + j), b.attributes[j].trimmed()) << s + j;
        }
        // The following batch continues behind the last fixture written, so a gap left at the end
        // of an earlier universe is not filled later.
        next = starts.back() + n;
    }
    EXPECT_EQ(channelFixtureName(505), QStringLiteral("RGBW Par 85"));
    EXPECT_EQ(channelFixtureName(513), QStringLiteral("RGBW Par 86"));
    EXPECT_EQ(channelProperty(511), QStringLiteral("none")) << "the end of universe 1 stays free";
    EXPECT_EQ(channelFixtureName(14 * 512 + 61), QStringLiteral("Head 1"));
    // 28 heads fit into the rest of universe 15 and 32 into each of the 11 universes after it, 380
    // in all, so head 381 opens universe 27.
    EXPECT_EQ(channelFixtureName(26 * 512 + 1), QStringLiteral("Head 381"));
    EXPECT_EQ(channelFixtureName(26 * 512 + 321), QStringLiteral("Dimmer 1"));
    // The dimmers start at channel 321 of universe 27; 192 of them fill it and the other 208 go
    // into universe 28.
    EXPECT_EQ(next - 1, 27 * 512 + 208) << "the dimmers end at universe 28 channel 208";
    EXPECT_EQ(numberOfFixtures, 2000);
}

// The profile editor labels its rows "Channel: r:" or "Channel r:" depending
// on how the profile came in; either names the row's channel. Rows that name
// no channel are refused before anything is written, and nothing is reported
// as loaded.
TEST_F(PatchOperationTest, EitherRowLabelOfTheEditorPatchesTheProfile) {
    const QStringList spot{QStringLiteral("pan"), QStringLiteral("tilt"), QStringLiteral("dimmer")};
    for (const char* form : {"Channel: %1:", "Channel %1:"}) {
        SCOPED_TRACE(form);
        patchshow::resetState();
        patchop::Profile p = profile(QStringLiteral("Spot 250"), spot);
        // The first member of a grid row is its label. Only the labels are replaced here, so both
        // passes patch the same attributes.
        for (int r = 0; r < int(p.grid.size()); ++r)
            p.grid[size_t(r)].first = QString::fromLatin1(form).arg(r + 1);
        expectOk();
        ASSERT_EQ(patch(request(1, 3), p).kind, Outcome::Patched);
        EXPECT_EQ(dialogs().texts().last(), QStringLiteral("3 Spot 250(s) loaded"));
        ASSERT_EQ(numberOfFixtures, 3);
        for (int f = 1; f <= 3; ++f) {
            SCOPED_TRACE(f);
            // Three channels per fixture give starts of 1, 4 and 7.
            EXPECT_EQ(fixtureStartChannel(f), 1 + (f - 1) * 3);
            EXPECT_EQ(fixturePanChannel(f), 1 + (f - 1) * 3);
            EXPECT_EQ(fixtureTiltChannel(f), 2 + (f - 1) * 3);
            for (int j = 0; j < 3; ++j)
                EXPECT_EQ(channelProperty(1 + (f - 1) * 3 + j), spot[j]);
        }
        EXPECT_EQ(lightClasses(1).Channel_prop(3), QStringLiteral("dimmer"));
    }

    patchshow::resetState();
    // One snapshot serves both wrong rows, since neither attempt may change anything.
    const Snapshot before = Snapshot::take();
    // The first and the last row are tried, so a check that stops after the first row, or that
    // writes rows as it reads them, would be caught.
    for (int wrongRow : {0, 2}) {
        SCOPED_TRACE(wrongRow);
        patchop::Profile p = profile(QStringLiteral("Spot 250"), spot);
        p.grid[size_t(wrongRow)].first = QStringLiteral("Kanal %1").arg(wrongRow + 1);
        const int promptsBefore = int(dialogs().prompts().size());
        expectOk();
        EXPECT_EQ(patchop::newOKbutton(request(1, 3), p).kind, Outcome::Stopped);
        // Exactly one message may open, and it must not be the success message.
        ASSERT_EQ(int(dialogs().texts().size()), promptsBefore + 1);
        EXPECT_FALSE(dialogs().texts().last().contains(kLoaded));
        EXPECT_TRUE(Snapshot::take() == before);
    }
}

TEST_F(PatchOperationTest, ChecksOfMatrixWidthAndGroupSlotsComeBeforeAnyWrite) {
    // Every group slot but 256 is taken: the Even and Odd groups have no room.
    for (int g = 1; g < 256; ++g) {
        groupNames(g) = QStringLiteral("G%1").arg(g);
        groupMembers(g) = QStringLiteral("1,");
    }
    const Snapshot before = Snapshot::take();
    // Automatic grouping of four fixtures needs three slots: all, Even and Odd. The one free slot
    // would hold the first group, yet the whole patch is refused instead of being left half
    // grouped.
    patchop::Request r = request(1, 4);
    r.autoGroups = true;
    expectOk();
    EXPECT_EQ(patchop::newOKbutton(r, profile(QStringLiteral("Mover"), kMover)).kind, Outcome::Stopped);
    EXPECT_TRUE(dialogs().texts().last().contains(QStringLiteral("group slots")));

    // Groups stay off in this request, so the full group table plays no part and the width alone
    // causes the refusal. A pixel's column is its position modulo the width, which has no meaning
    // for a width of 0.
    patchop::Request m = request(1, 4);
    m.matrix = true;
    m.matrixWidthText = QStringLiteral("0");
    m.matrixName = QStringLiteral("Wall");
    expectOk();
    EXPECT_EQ(patchop::newOKbutton(m, profile(QStringLiteral("Pixel"), {QStringLiteral("red")})).kind,
              Outcome::Stopped);
    EXPECT_TRUE(dialogs().texts().last().contains(QStringLiteral("matrix width")));
    EXPECT_TRUE(Snapshot::take() == before);
}

TEST_F(PatchOperationTest, FixtureNamesContinueTheShowAndNeverRepeat) {
    // Three fixtures of another class come first, so fixture numbers and the numbers in the
    // generated names differ for the first batch.
    patchshow::patchByHand({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")},
                           QStringLiteral("Par"), 100);
    expectOk();
    patch(request(1, 2), profile(QStringLiteral("Mover"), kMover));
    EXPECT_EQ(fixtureName(4), QStringLiteral("Mover 1"));
    EXPECT_EQ(fixtureName(5), QStringLiteral("Mover 2"));
    dialogs().answer(platform::vbYes).answer(platform::vbOK); // same class: update and patch
    patch(request(20, 2), profile(QStringLiteral("Mover"), kMover));
    // The class already has Mover 1 and Mover 2; the later batch takes its numbers from the
    // fixture numbers 6 and 7 instead of going on with 3.
    EXPECT_EQ(fixtureName(6), QStringLiteral("Mover 6"));
    EXPECT_EQ(fixtureName(7), QStringLiteral("Mover 7"));

    // A fixture renamed by hand to a name the next batch would generate.
    patchshow::resetState();
    patchshow::patchByHand({QStringLiteral("Wash 1")}, QStringLiteral("Par"), 100);
    expectOk();
    patch(request(1, 2), profile(QStringLiteral("Wash"), {QStringLiteral("dimmer")}));
    // Wash 1 is taken by the renamed Par, so the batch has to begin with another number even
    // though no Wash class existed before.
    EXPECT_EQ(fixtureName(2), QStringLiteral("Wash 2"));
    EXPECT_EQ(fixtureName(3), QStringLiteral("Wash 3"));
    // Starts are looked up by fixture name. A repeated Wash 1 could send the old fixture to
    // channel 1 or the new one to channel 100.
    EXPECT_EQ(fixtureStartChannel(1), 100);
    EXPECT_EQ(fixtureStartChannel(2), 1);
}

TEST_F(PatchOperationTest, SameNameAnsweredNoAsksForADistinctName) {
    expectOk();
    patch(request(1, 1), profile(QStringLiteral("Mover"), kMover));
    // The blanks around the name are deliberate input: it still has to count as the existing class
    // Mover.
    patchop::Profile changed = profile(QStringLiteral(" Mover "), {QStringLiteral("dimmer")});

    // Cancelled: nothing changes.
    const Snapshot before = Snapshot::take();
    // No OK is queued, because a cancelled name question ends the attempt without a further
    // message.
    dialogs().answer(platform::vbNo).answer(QString());
    EXPECT_EQ(patchop::newOKbutton(request(10, 1), changed).kind, Outcome::Stopped);
    EXPECT_TRUE(Snapshot::take() == before);

    // A name that is taken is asked again; a free one patches a class of its own.
    dialogs().answer(platform::vbNo).answer(QStringLiteral("Mover")).answer(QStringLiteral("Mover Mini"));
    // Completes the queue for one call: No to sharing the class, a taken name, a free name, then
    // OK for the success message.
    expectOk();
    Outcome o = patch(request(10, 1), changed);
    ASSERT_EQ(o.kind, Outcome::Patched);
    EXPECT_EQ(o.className, QStringLiteral("Mover Mini"));
    EXPECT_EQ(lightClasses(2).Name, QStringLiteral("Mover Mini"));
    // A new class starts its names at 1, although this is fixture number 2 of the show.
    EXPECT_EQ(fixtureName(2), QStringLiteral("Mover Mini 1"));
    EXPECT_EQ(fixtureLightClass(2), 2);
    EXPECT_EQ(fixtureLightClass(1), 1);
    // Answering No must leave the existing class as it was, with its five channels.
    EXPECT_EQ(lightClasses(1).ChannelsUsed, 5);

    // Yes: the class of that name is rebuilt from the editor and shared.
    dialogs().answer(platform::vbYes);
    expectOk();
    patch(request(20, 1), changed);
    EXPECT_EQ(fixtureLightClass(3), 1);
    // The rebuilt class takes over the one-channel profile, and the new fixture at channel 20
    // refers to it instead of getting a third class.
    EXPECT_EQ(lightClasses(1).ChannelsUsed, 1);
    EXPECT_EQ(lightClasses(1).Name, QStringLiteral("Mover"));
}

TEST_F(PatchOperationTest, UpdatePathRewritesTheAttributesOfEveryFixtureOfTheClassOnly) {
    expectOk(2);
    patch(request(1, 2), profile(QStringLiteral("Mover"), kMover));
    // The second class has a dimmer and a pan in other positions than the Mover, so an update that
    // reached beyond its own class would show at channels 50 and 51.
    patch(request(50, 1), profile(QStringLiteral("Wash"), {QStringLiteral("dimmer"), QStringLiteral("pan")}));
    channelInvert(1) = true; // an option set afterwards by hand stays
    // The edited profile differs on purpose in three ways: renamed attributes, a trailing blank in
    // "green " that must be trimmed, and a sixth attribute although the class has five channels.
    patchop::Profile edited =
        profile(QStringLiteral("Mover"),
                {QStringLiteral("pan"), QStringLiteral("tilt"), QStringLiteral("intensity"),
                 QStringLiteral("green "), QStringLiteral("prism"), QStringLiteral("extra")});
    // A range text and an icon path are set on the editor's class so that the checks below can
    // tell that an update carries over more than the attribute rows.
    edited.editorClass->setProperties(3, 37, QStringLiteral("last channel index"));
    edited.editorClass->iconpath = QStringLiteral("mover.bmp");

    const Snapshot before = Snapshot::take();
    // Quantity 0 with an existing class of that name asks whether to update it. No ends the call
    // without another message, so nothing more is queued.
    dialogs().answer(platform::vbNo);
    EXPECT_EQ(patchop::newOKbutton(request(1, 0), edited).kind, Outcome::Stopped);
    EXPECT_TRUE(Snapshot::take() == before);

    dialogs().answer(platform::vbYes);
    expectOk();
    patchop::Request r = request(1, 0);
    EXPECT_EQ(patchop::newOKbutton(r, edited).kind, Outcome::Updated);
    EXPECT_EQ(dialogs().texts().last(), QStringLiteral("Mover Profile was updated "));
    EXPECT_EQ(numberOfFixtures, 3);
    // The two Movers start at 1 and 6. Their third to fifth attributes must change on both, not
    // just on the first one.
    for (int s : {1, 6}) {
        EXPECT_EQ(channelProperty(s + 2), QStringLiteral("intensity"));
        EXPECT_EQ(channelProperty(s + 3), QStringLiteral("green"));
        EXPECT_EQ(channelProperty(s + 4), QStringLiteral("prism"));
    }
    // Writing the sixth attribute would have spilled from the second Mover, which ends on channel
    // 10, into channel 11.
    EXPECT_EQ(channelProperty(11), QStringLiteral("none")); // the class keeps its 5 channels
    EXPECT_EQ(channelProperty(50), QStringLiteral("dimmer"));
    EXPECT_EQ(channelProperty(51), QStringLiteral("pan"));
    EXPECT_TRUE(channelInvert(1));
    const ClsFixture& cls = lightClasses(1);
    EXPECT_EQ(cls.ChannelsUsed, 5);
    EXPECT_EQ(cls.Channel_prop(3), QStringLiteral("intensity"));
    EXPECT_EQ(cls.properties(3, 37), QStringLiteral("last channel index"));
    EXPECT_EQ(cls.iconpath, QStringLiteral("mover.bmp"));
    EXPECT_EQ(fixtureName(1), QStringLiteral("Mover 1"));
    // An update counts as an unsaved change of the show.
    EXPECT_TRUE(showChanged);
}

TEST_F(PatchOperationTest, QuantityZeroWithoutAClassOfThatNameAsksNothing) {
    const Snapshot before = Snapshot::take();
    Outcome o = patchop::newOKbutton(request(1, 0), profile(QStringLiteral("Mover"), kMover));
    // Nothing to add is not an error: the outcome is Patched with a count of 0, and no message
    // opens, not even the success message.
    EXPECT_EQ(o.kind, Outcome::Patched);
    EXPECT_EQ(o.added, 0);
    EXPECT_TRUE(dialogs().prompts().empty());
    Snapshot after = Snapshot::take();
    after.pilotStep = before.pilotStep; // every run sets the pilot steps afresh
    EXPECT_TRUE(after == before);
}

TEST_F(PatchOperationTest, MatrixPixelsFillTheMatrixRowByRow) {
    // 32 pixels at a width of 4 make 8 rows.
    patchop::Request r = request(1, 32);
    r.matrix = true;
    r.matrixWidthText = QStringLiteral("4");
    r.matrixName = QStringLiteral("Wall");
    expectOk();
    Outcome o = patch(r, profile(QStringLiteral("Pixel"),
                                 {QStringLiteral("red"), QStringLiteral("green"), QStringLiteral("blue")}));
    ASSERT_EQ(o.kind, Outcome::Patched);
    EXPECT_TRUE(o.matrix);
    ASSERT_EQ(numberOfFixtures, 32);
    for (int p = 1; p <= 32; ++p) {
        SCOPED_TRACE(p);
        // Columns and rows count from 1: pixel 6 gives 5 % 4 + 1 = 2 and 5 / 4 + 1 = 2, the second
        // column of the second row.
        EXPECT_EQ(fixtureMatrixColumn(p), (p - 1) % 4 + 1);
        EXPECT_EQ(fixtureMatrixRow(p), (p - 1) / 4 + 1);
        EXPECT_EQ(fixtureIsMatrix(p), QStringLiteral("YesMatrix"));
        EXPECT_EQ(fixtureMatrixName(p), QStringLiteral("Wall"));
        // Matrix fixtures go on a layer named after the matrix, where an ordinary batch goes on
        // "View 1"; the first view takes that name too.
        EXPECT_EQ(fixtureLayer(p), QStringLiteral("Wall"));
        EXPECT_EQ(fixtureStartChannel(p), 1 + (p - 1) * 3);
    }
    EXPECT_EQ(viewNames(1), QStringLiteral("Wall"));
}

TEST_F(PatchOperationTest, AutomaticGroupsListTheBatchAllEvenAndOdd) {
    QStringList ten;
    for (int i = 1; i <= 10; ++i)
        ten << QStringLiteral("Par %1").arg(i);
    // Ten earlier fixtures make the new batch start at number 11, so the member lists can be told
    // apart from positions within the batch.
    patchshow::patchByHand(ten, QStringLiteral("Par"), 400);
    groupNames(2) = QStringLiteral("Keep");
    groupMembers(2) = QStringLiteral("1,2,");
    std::vector<std::pair<int, QString>> menu;
    // Records each group menu entry, so the test can check that the three new groups are announced
    // and the existing one is not.
    stageCalls.setGroupMenuEntry = [&](int g, const QString& c) { menu.emplace_back(g, c); };

    patchop::Request r = request(1, 5);
    r.autoGroups = true;
    expectOk();
    patch(r, profile(QStringLiteral("Mover"), kMover));
    EXPECT_EQ(groupNames(1), QStringLiteral("Mover"));
    EXPECT_EQ(groupMembers(1), QStringLiteral("11,12,13,14,15,"));
    // Slot 2 holds a group already: Even and Odd take the next free slots.
    EXPECT_EQ(groupMembers(2), QStringLiteral("1,2,"));
    EXPECT_EQ(groupNames(3), QStringLiteral("Mover Even"));
    EXPECT_EQ(groupMembers(3), QStringLiteral("12,14,"));
    EXPECT_EQ(groupNames(4), QStringLiteral("Mover Odd"));
    EXPECT_EQ(groupMembers(4), QStringLiteral("11,13,15,"));
    EXPECT_EQ(menu.size(), 3u);

    r = request(30, 1);
    r.autoGroups = true;
    // The class Mover exists by now, so the question about sharing it comes before the success
    // message.
    dialogs().answer(platform::vbYes);
    expectOk();
    patch(r, profile(QStringLiteral("Mover"), kMover));
    EXPECT_EQ(groupMembers(5), QStringLiteral("16,"));
    // A batch of one gets the group of all its fixtures only, and no Even or Odd group takes the
    // next slot.
    EXPECT_TRUE(groupMembers(6).isEmpty());
}

TEST_F(PatchOperationTest, StrobeRolesFollowTheStrobeChannelsOfTheBatch) {
    patchop::Profile p =
        profile(QStringLiteral("Flash"),
                {QStringLiteral("dimmer"), QStringLiteral("shutter"), QStringLiteral("strobe rate")});
    // Ranges of profile channel c are under channel index c + 1.
    p.editorClass->setProperties(1, 3, QStringLiteral("Open"));
    // Index 3 belongs to the shutter, the second channel. The leading blanks and capitals check
    // that the word is recognised regardless of case and surrounding space.
    p.editorClass->setProperties(2, 3, QStringLiteral("  STROBE slow-fast"));
    p.editorClass->setFrom(2, 3, 16);
    p.editorClass->setToo(2, 3, 131);
    expectOk();
    patch(request(1, 2), p);
    EXPECT_FALSE(strobeIntensityChannel(1)); // before the first strobe channel
    EXPECT_TRUE(strobeRateChannel(2));
    EXPECT_EQ(strobeRateLow(2), 16);
    EXPECT_EQ(strobeRateHigh(2), 131);
    EXPECT_TRUE(strobeRateChannel(3)); // no strobe range: the full span
    EXPECT_EQ(strobeRateLow(3), 0);
    EXPECT_EQ(strobeRateHigh(3), 255);
    // Channel 4 is the dimmer of the second fixture. Strobe channels 2 and 3 come before it in the
    // batch, which gives it the role that the dimmer on channel 1 does not get.
    EXPECT_TRUE(strobeIntensityChannel(4));
    EXPECT_FALSE(strobeRateChannel(4));
}

TEST_F(PatchOperationTest, IconsOfNewBatchesStepDownBelowTheLastFixture) {
    // A plot width of 0 puts the limit for a new column at 13,400, independent of any real window.
    patchmap::iconPlaces().stageWidth = [] { return 0.0; };
    expectOk(2);
    patch(request(1, 1), profile(QStringLiteral("Mover"), kMover));
    EXPECT_EQ(fixtureIconX(1), -1200);
    EXPECT_EQ(fixtureIconY(1), 100);
    patch(request(10, 4), profile(QStringLiteral("Wash"), {QStringLiteral("dimmer")}));
    // Each icon goes 4,000 below the one before, across batches too: 100, 4100, 8100, 12100. The
    // next would be 16100, beyond the limit, so it returns to 100 and moves 900 to the right, from
    // -1200 to -300.
    EXPECT_EQ(fixtureIconY(2), 4100);
    EXPECT_EQ(fixtureIconX(2), -1200);
    EXPECT_EQ(fixtureIconY(3), 8100);
    EXPECT_EQ(fixtureIconY(4), 12100);
    // Past the plot's width plus 13,400 a new column starts.
    EXPECT_EQ(fixtureIconY(5), 100);
    EXPECT_EQ(fixtureIconX(5), -300);
}

TEST_F(PatchOperationTest, AddUniverseTwiceGivesThreeUniversesWithTheTickStopped) {
    bool tick = true;
    std::vector<bool> switched;
    testsupport::FrameCalls frame;
    // The tick state is kept in a local variable, so the code under test reads back what it last
    // set and can restore it.
    frame.tickEnabled = [&] { return tick; };
    frame.setTickEnabled = [&](bool on) {
        tick = on;
        switched.push_back(on);
    };
    // A value set before the show grows, to check that enlarging the tables keeps their content.
    channelProperty(5) = QStringLiteral("pan");
    patchmap::addUniverse();
    patchmap::addUniverse();
    EXPECT_EQ(numberOfChannels, 1536);
    EXPECT_EQ(patchmap::universeCount(), 3);
    EXPECT_EQ(channelProperty(5), QStringLiteral("pan"));
    EXPECT_EQ(channelProperty(1536), QStringLiteral("none"));
    EXPECT_EQ(channelProperty.ubound(), 1536);
    // Each call switches the tick off once and on again once, and the second call does not rely on
    // the first having left it off.
    EXPECT_EQ(switched, (std::vector<bool>{false, true, false, true}));
}

} // namespace

namespace {

TEST_F(PatchOperationTest, FinishingRebuildsWhatOtherWindowsDeriveAndSavesTheShow) {
    std::vector<QString> calls;
    // Makes a hook that logs its own name. The text pointer is captured by value because the
    // parameter is gone once note returns, while the log is captured by reference so that all
    // hooks share one order of events.
    auto note = [&](const char* what) {
        return [&calls, what] { calls.emplace_back(QString::fromLatin1(what)); };
    };
    auto& plot = stagePlot;
    // The layout is the programmer's.
    stageCalls.fixtureLayout = [&](int first) { calls.push_back(QStringLiteral("layout %1").arg(first)); };
    plot.setFixturePosition = note("position");
    plot.refreshIcons = note("icons");
    plot.setSimulationTimer = [&](bool on) {
        calls.push_back(on ? QStringLiteral("sim on") : QStringLiteral("sim off"));
    };
    stageCalls.createPalettes = note("palettes");
    stageCalls.editMatrix = [&](const QString& m) { calls.push_back(QStringLiteral("matrix ") + m); };
    // The name decides where finishing saves the show: the Configurations folder below the test's
    // program folder, checked further down.
    showFileName = QStringLiteral("Club.ZCF");

    patchop::Request r = request(1, 4);
    r.matrix = true;
    r.matrixWidthText = QStringLiteral("2");
    r.matrixName = QStringLiteral("Bar");
    expectOk();
    // newOKbutton is called without the patch helper, so its refresh cannot be what derives the
    // start channels checked after finishPatch.
    const Outcome o = patchop::newOKbutton(r, profile(QStringLiteral("Pixel"), {QStringLiteral("red")}));
    patchop::finishPatch(o);
    // The order matters: the simulation timer stops before anything else and starts again last,
    // and the layout begins at the first new fixture before positions and icons are handled.
    EXPECT_EQ(calls, (std::vector<QString>{"sim off", "layout 1", "position", "icons", "palettes",
                                           "matrix Bar", "sim on"}));
    EXPECT_EQ(fixtureStartChannel(4), 4) << "derived by name after the patch";
    EXPECT_TRUE(QFileInfo::exists(file(QStringLiteral("Configurations/Club.ZCF"))));
    EXPECT_FALSE(showChanged);

    // A refused patch is finished too: the show is saved, nothing is laid out.
    calls.clear();
    // Channel 2 is taken by the pixels on 1 to 4, which brings up two messages: that channels are
    // occupied, and the final refusal.
    dialogs().answer(platform::vbOK).answer(platform::vbOK);
    const Outcome refused =
        patchop::newOKbutton(request(2, 1), profile(QStringLiteral("Dim"), {QStringLiteral("dimmer")}));
    EXPECT_EQ(refused.kind, Outcome::Finished);
    patchop::finishPatch(refused);
    // The refusal comes before the timer is stopped, so there is no "sim off"; finishing still
    // makes the palettes and switches the timer on.
    EXPECT_EQ(calls, (std::vector<QString>{"palettes", "sim on"}));
}

} // namespace

namespace {

// Every message of a patch opens with the progress window gone, so that it
// never waits under it: after a patch, after a failure while the fixtures
// are written and after one while the palettes are made.
TEST_F(PatchOperationTest, NoMessageOpensUnderTheProgressWindow) {
    QStringList underProgress;
    // Runs while a message is open and collects its text if the progress window is visible at that
    // moment.
    dialogs().whileShown = [&](const platform::Prompt& p) {
        if (Progress::instance().isVisible()) underProgress << p.text;
    };
    // The patch switches the simulation timer off as it starts to write, which makes this hook a
    // way to fail in the middle of it. It raises for off only, so switching the timer on again
    // still works.
    auto failWhileWriting = [this] {
        stagePlot.setSimulationTimer = [](bool on) {
            if (!on) platform::raise(platform::ErrDiskFull);
        };
    };
    auto failWhileMakingPalettes = [this] {
        stageCalls.createPalettes = [] { platform::raise(platform::ErrPathNotFound); };
    };
    const struct {
        const char* what;
        std::function<void()> arrange;
        QString message;
    } cases[] = {
        {"patched", [] {}, QStringLiteral("2 Mover(s) loaded")},
        {"failed while writing", failWhileWriting, QStringLiteral("Error Loading Fixtures")},
        {"failed while making palettes", failWhileMakingPalettes, QStringLiteral("Error Loading Fixtures")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        patchshow::resetState();
        // Hooks of the case before are removed first; otherwise its failure would also strike in
        // the next case.
        stagePlot.setSimulationTimer = nullptr;
        stageCalls.createPalettes = nullptr;
        c.arrange();
        underProgress.clear();
        const size_t asked = dialogs().prompts().size();
        // Two answers are queued for every case because the number of messages differs between
        // them; what is left over is accepted at the end of the test.
        expectOk(2);
        patchop::finishPatch(patch(request(1, 2), profile(QStringLiteral("Mover"), kMover)));
        // At least one message must have opened, or the check for texts under the progress window
        // would pass without having tested anything.
        ASSERT_GT(dialogs().prompts().size(), asked);
        // Only the beginning is compared, since an error message continues with details of the
        // failure.
        EXPECT_TRUE(dialogs().texts().last().startsWith(c.message)) << dialogs().texts().last().toStdString();
        EXPECT_TRUE(underProgress.isEmpty()) << underProgress.join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(Progress::instance().isVisible());
    }
    // The hook refers to a local list of this test, so it has to be removed before the list goes
    // out of scope.
    dialogs().whileShown = nullptr;
    allowUnusedAnswers = true;
}

} // namespace
