// The Faders page inside a plain host after the program's start-up: paging
// the lowest-numbered selected fixture's channels, a drag carried to the
// same-named channels of the other selected fixtures through the priority
// check, the chase marks, and the tick that brings the faders back in line.
#include "palettes/FaderLogic.h"
#include "palettes/PaletteFaderPage.h"
#include "support/OnScreen.h"

#include "PresetShow.h"
#include "core/MidiService.h"
#include "core/services/PlaybackEngine.h"
#include "platform/Twips.h"
#include "programmer/RangePicker.h"
#include "programmer/Wheel.h"
#include "shell/InstallSeams.h"

#include <QApplication>
#include <QBackingStore>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <set>

namespace {

using namespace presettest;
using palettes::PaletteFaderPage;
using programmer::Wheel;

struct Adjust {
    long playback, channel, value;
    bool operator==(const Adjust&) const = default;
};

// The engine's priority answer per channel; refused channels are the ones a
// playback of higher priority holds.
struct Priorities : services::AbsentPlaybackEngine {
    std::set<long> refused;
    bool checkPriorities(long channel, bool) override { return !refused.count(channel); }
};

class FaderPageTest : public PresetShow {
  protected:
    void SetUp() override {
        PresetShow::SetUp();
        allowUnexpectedPrompts = true;
        installAllSeams();
        QStringList names;
        for (int c = 1; c <= 20; ++c)
            names << QStringLiteral("ch%1").arg(c);
        names[1] = QStringLiteral("dimmer");
        profile(1, names);
        profile(2, {QStringLiteral("pan"), QStringLiteral("dimmer"), QStringLiteral("tilt")});
        patch(1, 1);   // 1: not selected
        patch(1, 101); // 2
        patch(1, 201); // 3
        patch(2, 301); // 4: other class, dimmer on its channel 2
        patch(1, 401); // 5: its dimmer held by a higher playback
        selected = {2, 3, 4, 5};
        // The show's channel attributes, as the patch writes them.
        for (long f = 1; f <= numberOfFixtures; ++f) {
            const ClsFixture& c = *lightClasses.get(fixtureLightClass(f));
            for (int j = 1; j <= c.ChannelsUsed; ++j)
                channelProperty(fixtureStartChannel(f) + j - 1) = c.Channel_prop(j);
        }
        frame.adjustPlayBackValuesInRealTime = [this](long p, long c, long v) {
            adjusts.push_back({p, c, v});
        };
        frame.getChaserFlag = [this](long) { return chaseRunning; };
        host.resize(platform::twipsToPixels(6600), 420);
        page = new PaletteFaderPage(&host);
        page->resize(host.size());
        host.show();
    }

    // Grabs the fader's knob and pulls it to the level's height in one step.
    static void drag(Wheel* f, int to) {
        const auto heightOf = [](long v) { return double(255 - v) / 255 * 1300; };
        const double x = 285, y = f->knobTop() + 100;
        f->stripMouseDown(1, x, y);
        ASSERT_TRUE(f->draggingKnob());
        f->stripMouseMove(true, x, y + heightOf(to) - heightOf(f->myValue()));
        f->stripMouseUp();
    }
    static int colourOf(const Wheel* f) {
        const QColor c = f->frmFader->palette().color(QPalette::Window);
        return c.red() | c.green() << 8 | c.blue() << 16;
    }
    std::vector<long> shownChannels() const {
        std::vector<long> out;
        for (int n = 1; n <= page->faderCount(); ++n)
            if (!page->fader(n)->isHidden()) out.push_back(page->fader(n)->myChannelNumberLightClass);
        return out;
    }

    Priorities priorities;
    testsupport::ScopedService<services::PlaybackEngine> engineScope{priorities};
    std::vector<Adjust> adjusts;
    bool chaseRunning = false;
    QWidget host;
    PaletteFaderPage* page = nullptr;
};

TEST_F(FaderPageTest, FadersPerPageFollowTheWidthLessTheMargin) {
    const std::pair<long, long> cases[] = {{6600, 8}, {3225, 3}, {2887, 2}, {2888, 3}, {1500, 0}, {900, 0}};
    for (auto [width, perPage] : cases)
        EXPECT_EQ(palettes::faderPerPage(width, 675), perPage) << width;
}

TEST_F(FaderPageTest, PagesShowTheLowestSelectedFixturesChannelsOverlappingByOne) {
    page->cmdUser_Click();
    EXPECT_EQ(page->faderFixture, 2);
    EXPECT_EQ(page->faderPerPage, 8);
    EXPECT_EQ(page->pageCount(), 3);
    EXPECT_FALSE(page->NextPage->isHidden());
    EXPECT_EQ(page->fader(1)->myChannelNumber, 101);
    EXPECT_EQ(page->fader(2)->channelName, QStringLiteral("dimmer"));

    const auto range = [](long a, long b) {
        std::vector<long> v;
        for (long c = a; c <= b; ++c)
            v.push_back(c);
        return v;
    };
    EXPECT_EQ(shownChannels(), range(1, 8));
    // A later page starts on the last channel of the page before.
    page->NextPage->click();
    EXPECT_EQ(shownChannels(), range(8, 15));
    page->NextPage->click();
    EXPECT_EQ(shownChannels(), range(16, 20));
    EXPECT_EQ(page->fader(4)->myChannelNumber, 119);
    // 20 / 8 is above 2: Next counts one page more but past the class's end
    // shows nothing new.
    page->NextPage->click();
    EXPECT_EQ(page->currentPage(), 3);
    EXPECT_EQ(shownChannels(), range(16, 20));
    page->NextPage->click();
    EXPECT_EQ(page->currentPage(), 3);
    page->PreviousPage->click();
    page->PreviousPage->click();
    EXPECT_EQ(shownChannels(), range(8, 15));

    // Reassigning in place to a fixture with fewer channels hides the rest.
    selected = {4};
    page->readInFadersForCurrentFixture(true);
    EXPECT_EQ(shownChannels(), range(1, 3));
    EXPECT_EQ(page->faderCount(), 8);
    EXPECT_TRUE(page->NextPage->isHidden());
    // From three faders to a fixture that needs a full page: the page makes
    // the faders it lacks.
    page->readInFadersForCurrentFixture(false);
    ASSERT_EQ(page->faderCount(), 3);
    selected = {3};
    page->readInFadersForCurrentFixture(true);
    EXPECT_EQ(shownChannels(), range(1, 8));
    EXPECT_EQ(page->fader(8)->myChannelNumber, 208);

    selected.clear();
    page->readInFadersForCurrentFixture(false);
    EXPECT_EQ(page->faderCount(), 0);
    EXPECT_TRUE(page->NextPage->isHidden());
}

TEST_F(FaderPageTest, ADragCopiesToTheSameNamedChannelsTheCurrentPlaybackMayTake) {
    priorities.refused = {402};
    dmxValues(2) = 9;
    dmxValues(402) = 33;
    channelOwner(102) = 1;
    page->cmdUser_Click();
    adjusts.clear();
    drag(page->fader(2), 200);
    EXPECT_EQ(dmxValues(102), 200);
    EXPECT_EQ(dmxValues(202), 200);
    EXPECT_EQ(dmxValues(302), 200);
    EXPECT_EQ(channelOwner(202), 1);
    EXPECT_EQ(dmxValues(402), 33) << "held by a playback of higher priority";
    EXPECT_EQ(dmxValues(2), 9) << "not selected";
    EXPECT_EQ(adjusts, (std::vector<Adjust>{{1, 102, 200}, {1, 202, 200}, {1, 302, 200}}));
    EXPECT_FALSE(channelLone(202));
    EXPECT_EQ(colourOf(page->fader(2)), 8421504);

    // A step of the held strip takes the fader's own channel through the
    // same check; the copies still go out.
    priorities.refused = {103};
    dmxValues(103) = 7;
    adjusts.clear();
    Wheel* f = page->fader(3);
    f->stripMouseDown(1, 285, 100);
    EXPECT_FALSE(f->draggingKnob());
    f->scrollTick();
    f->stripMouseUp();
    EXPECT_EQ(f->myValue(), 1);
    EXPECT_EQ(dmxValues(103), 7);
    EXPECT_EQ(dmxValues(203), 1);
    EXPECT_EQ(dmxValues(403), 1);
    ASSERT_FALSE(adjusts.empty());
    for (const Adjust& a : adjusts)
        EXPECT_TRUE(a.channel == 203 || a.channel == 403) << a.channel;
}

// A drag takes the fader's own channel and its copies for the current
// playback, so that its Record stores them.
TEST_F(FaderPageTest, ADragTakesTheChannelsForTheCurrentPlayback) {
    currentPlayback = 3;
    for (long c : {102L, 202L, 302L})
        channelOwner(c) = 0;
    page->cmdUser_Click();
    drag(page->fader(2), 150);
    for (long c : {102L, 202L, 302L}) {
        EXPECT_EQ(dmxValues(c), 150) << c;
        EXPECT_EQ(channelOwner(c), 3) << c;
    }
}

TEST_F(FaderPageTest, WithTheChaseRunningAMovePullsTheChannelsOutAndReleasePushesTheLevel) {
    chaseRunning = true;
    priorities.refused = {402};
    for (long c : {102L, 2L})
        channelOwner(c) = 1;
    channelOwner(402) = 4;
    page->cmdUser_Click();
    adjusts.clear();
    drag(page->fader(2), 150);
    EXPECT_TRUE(channelLone(102));
    EXPECT_TRUE(channelLone(202));
    EXPECT_EQ(colourOf(page->fader(2)), 16576);
    // On release every "dimmer" the current playback owns takes the level,
    // selected or not; the copy itself writes only the other fixtures.
    EXPECT_FALSE(channelLone(402));
    // The copy takes the fader channel's owner, so on release every "dimmer"
    // the current playback owns takes the level, selected or not: once when
    // the drag step ends and again when the knob is let go.
    const std::vector<Adjust> push{{1, 2, 150}, {1, 102, 150}, {1, 202, 150}, {1, 302, 150}};
    std::vector<Adjust> want{{1, 202, 150}, {1, 302, 150}};
    want.insert(want.end(), push.begin(), push.end());
    want.insert(want.end(), push.begin(), push.end());
    EXPECT_EQ(adjusts, want);
}

TEST_F(FaderPageTest, TheTickFollowsTheLiveLevelsAndTheWheelStepsTheLastUsedFader) {
    page->cmdUser_Click();
    dmxValues(103) = 77;
    channelOwner(103) = 3;
    page->refreshTimerActive = 4;
    dmxValues(104) = 66;
    page->updateDMXValueDisplay(false);
    EXPECT_EQ(page->fader(3)->myValue(), 77);
    EXPECT_EQ(page->fader(3)->lblPlaybackNumber[0]->text(), QStringLiteral("3"));
    EXPECT_EQ(page->fader(4)->myValue(), 0) << "the range picker is setting it";
    page->setActive(false);
    dmxValues(103) = 5;
    page->updateDMXValueDisplay(false);
    EXPECT_EQ(page->fader(3)->myValue(), 77);

    // No fader pressed or hovered yet: the wheel does nothing.
    page->stepSelectedFader(120);
    EXPECT_EQ(dmxValues(101), 0);
    page->selectedFaderIndex = 1;
    page->stepSelectedFader(-120);
    EXPECT_EQ(page->fader(1)->myValue(), 0);
    page->stepSelectedFader(120);
    page->stepSelectedFader(120);
    EXPECT_EQ(page->fader(1)->myValue(), 2);
    EXPECT_EQ(dmxValues(101), 2);
    EXPECT_EQ(dmxValues(201), 2);
}

TEST_F(FaderPageTest, RangeNamesLabelTheFadersAndTheWingNumbersTheBank) {
    ClsFixture& c = *lightClasses.get(1);
    range(c, 2, 1, QStringLiteral("Open"), 0, 9);
    range(c, 2, 2, QStringLiteral("Strobe"), 10, 255);
    services::midi().setQuillonControlWing(true);
    page->cmdUser_Click();
    EXPECT_EQ(page->fader(2)->lblChannel->text(), QStringLiteral("Open"));
    drag(page->fader(2), 128);
    EXPECT_EQ(page->fader(2)->lblChannel->text(), QStringLiteral("Strobe"));
    EXPECT_EQ(page->fader(1)->lblChannel->text(), QStringLiteral("ch1")) << "each fader shows its own";
    const QString png = testsupport::screenshotFolder() + QStringLiteral("/palette_fader_page.png");
    ASSERT_TRUE(host.grab().save(png));
    services::midi().setQuillonControlWing(false);
}

TEST_F(FaderPageTest, EachFaderIsAWheelWhoseOwnButtonsGoOutLikeADrag) {
    priorities.refused = {402};
    page->cmdUser_Click();
    for (int n = 1; n <= 8; ++n) {
        ASSERT_TRUE(page->fader(n)->isVisible()) << n;
        EXPECT_EQ(page->fader(n)->myChannelNumber, 100 + n);
    }
    // Passing over a fader makes it the one the mouse wheel steps.
    page->fader(5)->stripMouseMove(false, 285, 600);
    EXPECT_EQ(page->selectedFaderIndex, 5);

    adjusts.clear();
    page->fader(2)->fullClick();
    EXPECT_EQ(page->fader(2)->myValue(), 255);
    EXPECT_EQ(dmxValues(102), 255);
    EXPECT_EQ(dmxValues(202), 255);
    EXPECT_EQ(dmxValues(302), 255);
    EXPECT_NE(dmxValues(402), 255) << "held by a playback of higher priority";
    EXPECT_EQ(page->selectedFaderIndex, 2);
    EXPECT_EQ(page->fader(3)->myValue(), 0) << "the other faders stay";

    // Off with the right button frees the channel from every playback; the
    // copies take its owner.
    channelOwner(102) = 1;
    page->fader(2)->offMouseDown(2);
    EXPECT_EQ(dmxValues(102), 0);
    EXPECT_EQ(channelOwner(102), 0);
    EXPECT_EQ(dmxValues(202), 0);
    EXPECT_EQ(channelOwner(202), 0);

    // The tick's level reaches the fader itself.
    dmxValues(104) = 77;
    page->updateDMXValueDisplay(false);
    EXPECT_EQ(page->fader(4)->myValue(), 77);
}

TEST_F(FaderPageTest, ANameButtonOpensTheRangePickerWhoseChoiceLimitsTheFaderAndIsCopied) {
    ClsFixture& c = *lightClasses.get(1);
    range(c, 2, 1, QStringLiteral("Open"), 0, 9);
    range(c, 2, 2, QStringLiteral("Strobe"), 10, 200);
    page->cmdUser_Click();
    QTest::mouseClick(page->fader(2)->ButtonPlus1, Qt::LeftButton);
    QPointer<programmer::RangePicker> picker = page->rangePicker();
    ASSERT_FALSE(picker.isNull());
    EXPECT_TRUE(picker->isVisible());
    EXPECT_EQ(picker->windowTitle(), QStringLiteral("dimmer"));
    EXPECT_EQ(picker->wheel, page->fader(2)) << "the picker sets the fader itself";
    ASSERT_GE(picker->cells().size(), 3u);
    EXPECT_EQ(picker->cells()[2].label->text(), QStringLiteral("Strobe"));

    picker->pick(2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(picker.isNull()) << "closed after the pick";
    Wheel* f = page->fader(2);
    EXPECT_EQ(f->myValue(), 10);
    EXPECT_EQ(f->minValue, 10);
    EXPECT_EQ(f->maxValue, 200);
    EXPECT_EQ(dmxValues(102), 10);
    EXPECT_EQ(dmxValues(202), 10) << "copied to the other selected fixtures";
    EXPECT_EQ(page->refreshTimerActive, 0);
}

} // namespace

// A fader's name shows whole on its narrow button: smaller, or on two lines.
TEST(ChannelFaderName, ShowsWholeOnItsButton) {
    QWidget row;
    const QString names[] = {QStringLiteral("dimmer"), QStringLiteral("strobe rate"),
                             QStringLiteral("strobe intensity"), QStringLiteral("Pan Fine")};
    std::vector<Wheel*> faders;
    int x = 0;
    for (const QString& name : names) {
        auto* f = new Wheel(&row);
        f->move(x, 0);
        x += f->width() + 4;
        f->changeChannelName(name);
        faders.push_back(f);
    }
    row.resize(x, faders[0]->height());
    row.show();
    QApplication::processEvents();
    for (size_t i = 0; i < faders.size(); ++i) {
        SCOPED_TRACE(names[i].toStdString());
        QPushButton* b = faders[i]->ButtonPlus1;
        QString shown = b->text();
        EXPECT_EQ(shown.replace(QLatin1Char('\n'), QLatin1Char(' ')), names[i]) << "every word is kept";
        for (const QString& line : b->text().split(QLatin1Char('\n')))
            EXPECT_LE(b->fontMetrics().horizontalAdvance(line), b->width()) << line.toStdString();
        EXPECT_GE(b->height(), b->fontMetrics().lineSpacing() * int(b->text().count(QLatin1Char('\n')) + 1));
        EXPECT_EQ(b->toolTip(), names[i]);
        // Bound to a channel, the label at its top shows the name too,
        // each word whole.
        faders[i]->myChannelNumber = int(i) + 1;
        faders[i]->changeChannelName(names[i]);
        const QLabel* top = faders[i]->lblChannel;
        EXPECT_EQ(top->text(), names[i]);
        for (const QString& word : names[i].split(QLatin1Char(' ')))
            EXPECT_LE(top->fontMetrics().horizontalAdvance(word), top->width()) << word.toStdString();
    }
    ASSERT_TRUE(row.grab().save(testsupport::screenshotFolder() + QStringLiteral("/fader_names.png")));
}

namespace {

using testsupport::onScreen;

// Tick by tick, each fader shows its channel's live level: the value, the
// percent on the knob and the knob's height, the playback that owns it, the
// strip's colour (orange-brown while the channel is lone, set as its level
// moves), the range its level lies in; and the page on screen is the page drawn afresh.
TEST_F(FaderPageTest, EachTickShowsTheLiveLevelsOnTheFaders) {
    ClsFixture& c = *lightClasses.get(1);
    range(c, 2, 1, QStringLiteral("Open"), 0, 9);
    range(c, 2, 2, QStringLiteral("Strobe"), 10, 255);
    page->cmdUser_Click();
    QApplication::processEvents();
    struct Fader {
        int level, owner;
        bool lone;
        const char *value, *percent, *name;
        int colour;
    };
    struct Step {
        const char* what;
        Fader one, two; // channels 101 and 102
    };
    const Step steps[] = {
        {"up", {128, 1, false, "128", "50%", "ch1", 8421504}, {5, 2, false, "5", "2%", "Open", 8421504}},
        {"the same again",
         {128, 1, false, "128", "50%", "ch1", 8421504},
         {5, 2, false, "5", "2%", "Open", 8421504}},
        {"lone, into the next range",
         {129, 1, true, "129", "51%", "ch1", 16576},
         {200, 3, false, "200", "78%", "Strobe", 8421504}},
        {"full, no longer lone",
         {255, 1, false, "255", "100%", "ch1", 8421504},
         {201, 3, false, "201", "79%", "Strobe", 8421504}},
        {"out", {0, 0, false, "0", "0%", "ch1", 8421504}, {0, 0, false, "0", "0%", "Open", 8421504}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        for (int k = 0; k < 2; ++k) {
            const Fader& e = k == 0 ? s.one : s.two;
            dmxValues(101 + k) = e.level;
            channelOwner(101 + k) = qint16(e.owner);
            channelLone(101 + k) = e.lone;
        }
        page->updateDMXValueDisplay(false);
        QApplication::processEvents();
        QApplication::processEvents();
        for (int k = 0; k < 2; ++k) {
            SCOPED_TRACE(k + 1);
            const Fader& e = k == 0 ? s.one : s.two;
            const Wheel* f = page->fader(k + 1);
            EXPECT_EQ(f->myValue(), e.level);
            EXPECT_EQ(f->lblValue->text(), QLatin1String(e.value));
            EXPECT_EQ(f->lblPercentage->text(), QLatin1String(e.percent));
            EXPECT_EQ(f->lblPercentage->y(), platform::twipsToPixels(f->knobTop()));
            EXPECT_EQ(f->lblPlaybackNumber[0]->text(), QString::number(e.owner));
            EXPECT_EQ(f->lblPlaybackNumber[1]->text(), QString::number(e.owner));
            EXPECT_EQ(f->lblChannel->text(), QLatin1String(e.name));
            EXPECT_EQ(colourOf(f), e.colour);
            const QRect r(f->mapTo(&host, QPoint(0, 0)), f->size());
            EXPECT_EQ(onScreen(&host, r), host.grab(r).toImage().convertToFormat(QImage::Format_RGB32));
        }
    }
}

} // namespace
