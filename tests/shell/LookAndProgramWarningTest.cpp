// The console's look as the top bar's look switch lays it (the background
// behind the main windows, the faces the button screen draws its buttons
// from, the operator's own background picture kept over it) and the banner
// that warns while programming over a running playback.
#include "buttons/frmSequenceShortcuts.h"
#include "core/LookPictures.h"
#include "core/Main.h"
#include "core/WindowNames.h"
#include "core/ZLC1.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/AppShell.h"
#include "core/services/ButtonScreen.h"
#include "core/services/PlaybackFrame.h"
#include "core/services/Programmer.h"
#include "palettes/frmPalettes.h"
#include "patch/fixture.h"
#include "playback/frame/PlaybackRouting.h"
#include "playback/frame/frmPageSubmasters.h"
#include "playback/frame/frmPlayBackManager.h"
#include "shell/ConsolePanel.h"
#include "shell/frmProgramWarning.h"
#include "shell/frmTop.h"
#include "support/ButtonScreenClicks.h"
#include "support/ScreenChild.h"
#include "support/TestEnv.h"
#include "support/TwoStepSequence.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// True in the process that LookOnScreen starts with this variable set. The parent test and the
// child test skip on opposite answers, so a child never starts children of its own.
bool isLookChild() {
    return qEnvironmentVariableIsSet("CORVANTA_LOOK_CHILD");
}

enum class Tone { None, Blue, Green, Red };

// Names the channel that clearly dominates, so the checks survive shading and smoothing. For
// example (40, 120, 200) is Blue, since 200 exceeds both 40 + 60 and 120 + 20, while the amber
// (200, 130, 0) is None because red leads green by only 70. Blue is tested first and so wins for a
// colour between blue and green that meets its margins.
Tone toneOf(QColor c) {
    const int r = c.red(), g = c.green(), b = c.blue();
    if (b > r + 60 && b > g + 20) return Tone::Blue;
    if (g > r + 60 && g > b + 40) return Tone::Green;
    if (r > g + 80 && r > b + 80) return Tone::Red;
    return Tone::None;
}

// Starts the console on an empty show named Gig with a Songs page of four sequences and one multi
// file. The windows are shared instances, so the clean-up has to undo what a test leaves showing.
class LookAndProgramWarningTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        allowUnexpectedPrompts = true; // the start-up may report what this folder lacks
        startConsoleOnEmptyShow();
        // Switched off so that the stage plot's timer does not run whenever a test processes
        // events.
        fixture::instance().Simulation_timer.setEnabled(false);
        // The show's name has to match the folder Sequences/Gig that the files below are written
        // to.
        ZLC1::showName = QStringLiteral("Gig");
        ZLC1::showFileName = QStringLiteral("Gig.ZCF");
        for (const char* n : {"Intro", "Verse", "Chorus", "Bridge"})
            writeFile(QStringLiteral("Sequences/Gig/Songs/%1.ZSQ").arg(QLatin1String(n)),
                      testsupport::twoSteps(200, 100, false, 0));
        writeFile(QStringLiteral("Sequences/Gig/Songs/Finale.MUL"), QByteArray(768, ' '));
        // Runs after the files are written, because the page's buttons come from them.
        services::buttonScreen().loadPageButtons();
        QApplication::processEvents();
    }
    void TearDown() override {
        // The banner goes first, then the playbacks, and last the other top-level windows are
        // hidden; the frame itself stays as it is for the next test.
        frmProgramWarning::unload();
        frmPlayBackManager::instance().reDimAllPlaybackControls();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &frmPlayBackManager::instance()) w->hide();
        ProgramFolderTest::TearDown();
    }
    static frmPlayBackManager& frame() { return frmPlayBackManager::instance(); }
    static frmSequenceShortcuts& screen() { return frmSequenceShortcuts::instance(); }
    static QLabel* button(const char* name) { return testsupport::buttonOnScreen(name); }
    static void click(QWidget* w, QPointF at = QPointF(30, 30), Qt::KeyboardModifiers mods = Qt::NoModifier) {
        testsupport::clickAt(w, at, mods);
    }
    // The Songs page with one button of each kind of face: Intro on, Verse
    // locked, Chorus off, the Finale multi button off.
    void lightThePage() {
        frmTop::instance().cmdPlaybackMode->click();
        // The search starts at entry 1, which leaves 0 free to mean that no page has this name;
        // the assertion below relies on that.
        const int songs = [] {
            const auto& pages = screen().model().pages;
            for (size_t i = 1; i < pages.size(); ++i)
                if (pages[i].name == QLatin1String("Songs")) return int(i);
            return 0;
        }();
        ASSERT_GT(songs, 0);
        screen().model().openPage(songs);
        click(button("Intro"));
        click(button("Verse"), QPointF(30, 30), Qt::ShiftModifier);
        click(button("Verse"), QPointF(1000.0 / 15, 1200.0 / 15)); // its lock zone
        QApplication::processEvents();
    }
    // Puts a freshly written two-step sequence into playback n. The control is added before the
    // load, which addresses it by that number.
    void loaded(int n, const QString& name) {
        const QString rel = QStringLiteral("Sequences/") + name + QStringLiteral(".ZSQ");
        writeFile(rel, testsupport::twoSteps(200, 100, false, 0));
        services::playbackFrame().clkAddPlaybackControl(n, false, true, false);
        services::playbackFrame().loadSequenceInDoc(n, file(rel));
    }
    // What a click at the centre of w reaches on the frame.
    static bool reaches(QWidget* w) {
        // childAt gives the innermost visible widget at the point, or null outside the frame. The
        // hit may be a part inside w, hence the ancestor test; if something else lies over w, that
        // widget is hit and the answer is false.
        QWidget* hit = frame().childAt(frame().mapFromGlobal(w->mapToGlobal(w->rect().center())));
        return hit && (hit == w || w->isAncestorOf(hit));
    }
    static void shoot(QWidget& w, const QString& name) {
        const QRect desk = QGuiApplication::primaryScreen()->geometry();
        // The screen's size is part of the file name, as in look_buttons_1920x1080.png, so runs on
        // different screens do not overwrite each other's pictures.
        w.grab().save(testsupport::screenshotFolder() +
                      QStringLiteral("/%1_%2x%3.png").arg(name).arg(desk.width()).arg(desk.height()));
    }
};

TEST_F(LookAndProgramWarningTest, TheLookDressesTheMainWindowsAndTheButtonFaces) {
    services::appShell().switchSoftwareMode();
    frmSequenceShortcuts& s = screen();
    // Copies of a QPixmap share its cache key until one is changed, so equal keys below prove that
    // the windows use this very picture, without comparing pixels.
    const qint64 background = s.imgPravik.cacheKey();
    for (QWidget* w :
         {static_cast<QWidget*>(&s), services::appShell().windowByName(win::palettes),
          static_cast<QWidget*>(&Main::instance()), services::appShell().windowByName(win::stagePlot)}) {
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_EQ(w->palette().brush(QPalette::Window).texture().cacheKey(), background);
        // A child widget does not paint its palette's window brush by itself unless this flag is
        // set, so the right texture alone would not make it visible.
        EXPECT_TRUE(w->autoFillBackground());
    }
    struct Slot {
        const char* name;
        const QPixmap& inUse;
        const QPixmap& look;
    };
    for (const Slot& slot :
         {Slot{"imgOffOriginal", s.imgOffOriginal, s.imgPravikOff}, Slot{"imgOff", s.imgOff, s.imgPravikOff},
          Slot{"template", s.cmdSequence[0]->pixmap(), s.imgPravikOff},
          Slot{"imgOn(0)", s.imgOn[0], s.imgPravikOn}, Slot{"imgOn(1)", s.imgOn[1], s.imgPravikLocked},
          Slot{"imgOn(2)", s.imgOn[2], s.imgPravikAudioOn},
          Slot{"imgOn(3)", s.imgOn[3], s.imgPravikLockAndAudio},
          Slot{"imgMulti(0)", s.imgMulti[0], s.imgPravikOffMulti},
          Slot{"imgMulti(1)", s.imgMulti[1], s.imgPravikOnMulti}}) {
        SCOPED_TRACE(slot.name);
        // Two null pixmaps would give equal images, so without this check a look that failed to
        // build would pass the comparison below.
        ASSERT_FALSE(slot.look.isNull());
        // Compared by pixels and not by cache key, so a slot may hold its own copy of the look's
        // picture.
        EXPECT_EQ(slot.inUse.toImage(), slot.look.toImage());
    }

    // Each state of a button reads apart from the others: the strip says off
    // or on, the two lamps say audio and lock, the multi faces say MULTI.
    const double d = 16, bottom = look::faceHeight - d - 6;
    // Sample points in face coordinates. The strip is probed at the middle of the width, 8 rows
    // down. Each lamp is probed off its centre, inside a square of side d: with d at 16 the left
    // point has x = int(8 + 3.2) = 11, and the right lamp's square starts 24 columns before the
    // right edge.
    const QPoint strip(look::faceWidth / 2, 8), audioLamp(int(8 + 0.2 * d), int(bottom + 0.3 * d)),
        lockLamp(int(look::faceWidth - 8 - d + 0.2 * d), int(bottom + 0.3 * d));
    struct Face {
        look::Face face;
        Tone strip, audio, lock;
    };
    // The expected tone at the three points for each face. None at the lamps means that the Off
    // face and both multi faces carry no red or green there, while the other faces always show one
    // of the two.
    const std::vector<Face> faces{
        {look::Face::Off, Tone::Blue, Tone::None, Tone::None},
        {look::Face::On, Tone::Green, Tone::Red, Tone::Red},
        {look::Face::Locked, Tone::Green, Tone::Red, Tone::Green},
        {look::Face::AudioOn, Tone::Green, Tone::Green, Tone::Red},
        {look::Face::LockAndAudio, Tone::Green, Tone::Green, Tone::Green},
        {look::Face::OffMulti, Tone::Blue, Tone::None, Tone::None},
        {look::Face::OnMulti, Tone::Green, Tone::None, Tone::None},
    };
    for (const Face& f : faces) {
        SCOPED_TRACE(int(f.face));
        const QImage img = look::face(f.face).toImage();
        EXPECT_EQ(img.size(), QSize(look::faceWidth, look::faceHeight));
        EXPECT_EQ(toneOf(img.pixelColor(strip)), f.strip);
        EXPECT_EQ(toneOf(img.pixelColor(audioLamp)), f.audio);
        EXPECT_EQ(toneOf(img.pixelColor(lockLamp)), f.lock);
        // The tones alone cannot tell all faces apart: Off and OffMulti have the same three, so
        // only the comparison of whole images separates them.
        for (const Face& other : faces) {
            if (other.face == f.face) continue;
            EXPECT_NE(img, look::face(other.face).toImage());
        }
    }

    // The page draws each button from the face of its state, its name in
    // light letters on the dark cap.
    lightThePage();
    // Ties a button's name to the state the model should hold and to the face its picture should
    // be drawn from.
    struct Drawn {
        const char* name;
        buttons::Picture picture;
        const QPixmap& face;
    };
    for (const Drawn& b : {Drawn{"Intro", buttons::Picture::On, s.imgOn[0]},
                           Drawn{"Verse", buttons::Picture::Locked, s.imgOn[1]},
                           Drawn{"Chorus", buttons::Picture::Off, s.imgOff},
                           Drawn{"Finale", buttons::Picture::MultiOff, s.imgMulti[0]}}) {
        SCOPED_TRACE(b.name);
        const int i = s.model().returnButtonIndex(QLatin1String(b.name));
        // Entry 0 is not one of the page's buttons, so a name that is not found must not go on to
        // index the arrays below.
        ASSERT_GT(i, 0);
        ASSERT_EQ(s.model().buttons[size_t(i)].picture, b.picture);
        const QImage drawn = s.cmdSequence[size_t(i)]->pixmap().toImage();
        // The face is stretched to the button's size, so one coordinate means the same spot in
        // both images and they can be compared pixel by pixel.
        const QImage face = b.face.toImage().scaled(drawn.size());
        EXPECT_EQ(toneOf(drawn.pixelColor(strip)), toneOf(face.pixelColor(strip)));
        EXPECT_EQ(toneOf(drawn.pixelColor(lockLamp)), toneOf(face.pixelColor(lockLamp)));
        int lit = 0;
        const int top = int(drawn.height() / 3.7),
                  line = QFontMetrics(QFont(QStringLiteral("Arial"), 8)).height();
        // Counts the pixels of the name in a band one text line high, starting at the height
        // divided by 3.7, which is row 32 for a button 120 high. A pixel counts only if it is
        // light on the button and dark on the bare face, so bright parts of the face itself are
        // not taken for letters.
        for (int y = top; y < top + line; ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (qGray(drawn.pixel(x, y)) > 200 && qGray(face.pixel(x, y)) < 120) ++lit;
        EXPECT_GT(lit, 20) << "the name stands out from the cap";
    }
}

TEST_F(LookAndProgramWarningTest, TheOperatorsBackgroundStaysOverTheLookWhileItIsLoaded) {
    QImage own(64, 48, QImage::Format_RGB32);
    own.fill(QColor(0xff, 0x00, 0xff));
    // Saved into the test's program folder before loadBackImage is called, which has to find it
    // there.
    ASSERT_TRUE(own.save(file(QStringLiteral("background.bmp"))));
    frmTop::instance().cmdPlaybackMode->click();
    frmSequenceShortcuts& s = screen();
    const QPoint empty(s.width() / 2, s.height() / 2 + 40);
    // Renders the window anew at each call, so every check sees the background as it is at that
    // moment.
    auto shown = [&] { return s.grab().toImage().pixelColor(empty); };
    services::appShell().switchSoftwareMode();
    // The file lying in the folder changes nothing yet; magenta appears only after loadBackImage
    // has run.
    EXPECT_NE(shown(), QColor(0xff, 0x00, 0xff));
    ASSERT_TRUE(s.loadBackImage());
    services::appShell().switchSoftwareMode();
    EXPECT_EQ(shown(), QColor(0xff, 0x00, 0xff)) << "the look leaves the chosen picture in place";
    // Back to the default: the look's own background returns.
    s.backgroundOverride = false;
    // Clearing the flag does not repaint anything here; the look has to be laid again before its
    // own background is expected.
    services::appShell().switchSoftwareMode();
    EXPECT_NE(shown(), QColor(0xff, 0x00, 0xff));
}

TEST_F(LookAndProgramWarningTest, TheGroupPageStretchesTheSheetOverItself) {
    frmPageSubmasters& page = frmPageSubmasters::instance();
    services::appShell().showWindow(win::pageSubmasters);
    // Two sizes, so that the second pass proves the texture is rebuilt on a resize and not kept
    // from the first.
    for (const QSize size : {QSize(900, 200), QSize(1400, 260)}) {
        page.resize(size);
        // Lets pending resize events run before the texture is read.
        QApplication::processEvents();
        const QBrush b = page.palette().brush(QPalette::Window);
        EXPECT_EQ(b.texture().size(), size);
        // Top and bottom rows come from the sheet's top and bottom.
        const QImage drawn = b.texture().toImage(), sheet = look::sheet().toImage();
        EXPECT_EQ(drawn.pixelColor(0, 0), sheet.pixelColor(0, 0));
        // Tells stretching from plain tiling or cropping: at 200 high the page's row 199 has to
        // match the sheet's last row, whatever the sheet's own height is.
        EXPECT_EQ(drawn.pixelColor(0, size.height() - 1), sheet.pixelColor(0, sheet.height() - 1));
    }
}

TEST_F(LookAndProgramWarningTest, TheWarningComesWhileProgrammingOverAPlaybackAndGoesWhenUnloaded) {
    frmTop& bar = frmTop::instance();
    bar.cmdPlaybackMode->click();
    loaded(1, QStringLiteral("Intro"));
    ZLC1::currentPlayback = 1;
    EXPECT_EQ(frmProgramWarning::current(), nullptr) << "nothing to warn of in Playback Mode";
    // Even a direct request for the window must not create the banner in Playback Mode.
    services::appShell().showWindow(win::programWarning);
    EXPECT_EQ(frmProgramWarning::current(), nullptr);

    bar.cmdProgramingMode->click();
    QApplication::processEvents();
    // This pointer serves only up to the unloading below; from there on the code asks current()
    // again, since the banner it points to may be gone.
    frmProgramWarning* banner = frmProgramWarning::current();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(services::appShell().windowByName(win::programWarning), banner);
    const std::optional<QString> running = services::programmer().returnSequenceNameForCurrentChaser();
    // The name may be absent, so it is checked before it is dereferenced for the text comparison.
    ASSERT_TRUE(running.has_value());
    EXPECT_TRUE(banner->lblWarning->text().contains(*running)) << banner->lblWarning->text().toStdString();
    // It lies on the stage plot, its text whole, and leaves the console
    // panel and the top bar to their clicks.
    EXPECT_EQ(banner->parentWidget(), &fixture::instance());
    // The label has to be at least two text lines high, or a wrapped warning would be cut.
    EXPECT_GE(banner->lblWarning->height(), 2 * banner->lblWarning->fontMetrics().height());
    Main& console = Main::instance();
    std::vector<QWidget*> uncovered{console.BTON, console.bt_store, console.cmdRecordAndAddScene,
                                    bar.cmdProgramingMode, bar.cmdPlaybackMode};
    // The fade time boxes are added from the console's own list, so a box added there later is
    // covered as well.
    for (QLineEdit* box : console.txtfadeTime)
        uncovered.push_back(box);
    for (QWidget* w : uncovered)
        EXPECT_TRUE(reaches(w)) << w->objectName().toStdString();
    EXPECT_TRUE(reaches(banner));
    // The stage plot's icons lie below it, never under it.
    EXPECT_GT(fixture::instance().plotArea()->y(), banner->geometry().bottom());
    shoot(frame(), QStringLiteral("program_warning"));

    struct Way {
        const char* name;
        std::function<void()> unload;
    };
    // Each entry is a separate way to lose the banner. The lambdas look the banner up when they
    // run, because every round of the loop may have a new one.
    const std::vector<Way> ways{
        {"a click on it", [] { QTest::mouseClick(frmProgramWarning::current(), Qt::LeftButton); }},
        {"the palette window taking the focus",
         [] {
             // The activation is sent straight to the window, so the result does not depend on the
             // desktop really handing over the focus.
             QEvent activate(QEvent::WindowActivate);
             QCoreApplication::sendEvent(&palettes::frmPalettes::instance(), &activate);
         }},
        {"CLEAR ALL", [] { shell::cmdCreateNew_Click(2); }},
        {"no playback running any more", [] { frame::routes().clearSequenceInChaser(1); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // A round may have taken the playback away, as clearing the chaser does, and without a
        // running playback the mode button has nothing to warn of. It is loaded again only when
        // needed.
        if (!frame().playBackRunning()) loaded(1, QStringLiteral("Intro"));
        bar.cmdProgramingMode->click();
        ASSERT_NE(frmProgramWarning::current(), nullptr);
        way.unload();
        // The unloading may finish after the call that caused it, so events are processed until
        // the banner is gone, for at most 3 seconds.
        EXPECT_TRUE(QTest::qWaitFor([] { return frmProgramWarning::current() == nullptr; }, 3000));
        EXPECT_EQ(fixture::instance().plotArea()->y(), 0) << "the plot has the window's top again";
    }

    // A playback started while programming brings it back.
    ASSERT_EQ(frmProgramWarning::current(), nullptr);
    // The mode must still be on, so that the banner below comes from the playback starting and not
    // from a click on the mode button.
    ASSERT_TRUE(bar.programingMode);
    loaded(2, QStringLiteral("Verse"));
    EXPECT_NE(frmProgramWarning::current(), nullptr);
}

// On a screen of the operator's size: the button screen with a lit page and
// the console window wearing the look, and the banner in Programming Mode.
class LookOnScreenChild : public LookAndProgramWarningTest {};

TEST_F(LookOnScreenChild, TheLookAndTheWarningOnScreen) {
    // In an ordinary run the screen has whatever size it has, so the test does its work only in
    // the child process.
    if (!isLookChild()) GTEST_SKIP() << "run by LookOnScreen on a screen of its size";
    lightThePage();
    services::appShell().switchSoftwareMode();
    QApplication::processEvents();
    shoot(screen(), QStringLiteral("look_buttons"));
    shoot(Main::instance(), QStringLiteral("look_console"));
    loaded(1, QStringLiteral("Intro"));
    // The current playback is set before the mode is switched, the same order as in the banner's
    // own test.
    ZLC1::currentPlayback = 1;
    frmTop::instance().cmdProgramingMode->click();
    QApplication::processEvents();
    ASSERT_NE(frmProgramWarning::current(), nullptr);
    EXPECT_TRUE(reaches(Main::instance().BTON));
    shoot(frame(), QStringLiteral("look_programming"));
}

} // namespace

// Runs LookOnScreenChild in a process of its own for each size, since the screen is fixed once an
// application has started.
TEST(LookOnScreen, OnAFullHdAndALaptopScreen) {
    if (isLookChild()) GTEST_SKIP() << "the child checks itself";
    for (const QSize size : {QSize(1920, 1080), QSize(1280, 800)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        const testsupport::ChildRun run =
            testsupport::runOnScreen(size, QStringLiteral("LookOnScreenChild.*"),
                                     QStringLiteral("CORVANTA_LOOK_CHILD"), QStringLiteral("1"));
        // The exit code means something only if the child came to its end, so this is asserted
        // first, with the child's output as the message.
        ASSERT_TRUE(run.finished) << run.output.toStdString();
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
        // A skipped or unmatched test also ends with exit code 0, so the count in the output is
        // what proves that the one child test really ran.
        EXPECT_TRUE(run.output.contains("[  PASSED  ] 1 test")) << run.output.toStdString();
    }
}
