// The monitor-choice dialog and the video output's place on a monitor: the
// dialog's picture of the desktop and its display buttons, what OK, Cancel
// and the full-screen box answer, and the output window that the choice
// centres on a monitor or spreads over it without a caption. The shots of
// the dialog and of a full-screen output with two layers are taken on a
// full HD and on a laptop screen by a child run.
#include "core/Main.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/MediaPlayer.h"
#include "platform/Twips.h"
#include "platform/VideoSource.h"
#include "shell/InstallSeams.h"
#include "shell/clsMonitors.h"
#include "shell/frmMonitor.h"
#include "showcontrol/media/MediaService.h"
#include "support/FakeDisplays.h"
#include "support/ScreenChild.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using Display = clsMonitors::Display;

using testsupport::FakeDisplays;

class MonitorDialogTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        installAllSeams();
        showcontrol::MediaService::service().reset();
        services::mediaPlayer().setFullScreen(false);
    }
    void TearDown() override {
        showcontrol::MediaService::service().reset();
        services::mediaPlayer().setFullScreen(false);
        ProgramFolderTest::TearDown();
    }
};

// Answers the next modal monitor dialog: clicks display n (0 for none), the
// full-screen box when asked, then OK (or Cancel).
void answerDialog(int display, bool fullScreen, bool ok) {
    QTimer::singleShot(0, [=] {
        auto* d = qobject_cast<frmMonitor*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr) << "no monitor dialog is open";
        if (display > 0) d->cmdMonitor[size_t(display - 1)]->click();
        if (fullScreen) d->chkFullScreen->click();
        d->cmdAction[ok ? 0 : 1]->click();
    });
}

} // namespace

TEST_F(MonitorDialogTest, ThePictureHoldsOneButtonPerDisplayAndOkAnswersTheChoice) {
    ASSERT_DOUBLE_EQ(platform::screenTwipsPerPixelX(), 15.0);
    {
        FakeDisplays one({{0, 0, 1920, 1080}});
        clsMonitors m;
        frmMonitor d;
        d.cMonitorClass = &m;
        d.setPrompt(QStringLiteral("Choose a monitor"));
        d.layOut();
        // A quarter of the display's width; the height as the dialog has
        // always worked it out.
        EXPECT_EQ(d.picDesktop->size(), QSize(480, 144));
        EXPECT_EQ(d.size(), QSize(500, d.cmdAction[0]->height() + 24 + 144));
        ASSERT_EQ(d.cmdMonitor.size(), 1u);
        EXPECT_EQ(d.cmdMonitor[0]->text(), "Monitor 1");
        EXPECT_EQ(d.cmdMonitor[0]->geometry(), QRect(0, 0, 480, 144));
        EXPECT_EQ(d.cmdAction[1]->geometry().right(), 500 - 8 - 1);
        EXPECT_EQ(d.lblPrompt->width(), d.cmdAction[0]->x() - d.lblPrompt->x());
        EXPECT_FALSE(d.chkFullScreen->isChecked());
    }
    struct Case {
        const char* name;
        int click;       // display button clicked, 0 for none
        bool fullScreen; // the box clicked
        bool ok;         // OK, else Cancel
        int result;
        bool flag; // the output's full-screen flag afterwards
    } const cases[] = {
        {"second display, OK", 2, false, true, 2, false},
        {"OK before any display was clicked", 0, false, true, 0, false},
        {"full screen and OK", 1, true, true, 1, true},
        {"Cancel keeps the box's click", 1, true, false, 0, true},
    };
    FakeDisplays two({{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services::mediaPlayer().setFullScreen(false);
        answerDialog(c.click, c.fullScreen, c.ok);
        EXPECT_EQ(clsMonitors().ShowMonitorDialog(QStringLiteral("Choose a monitor"),
                                                  QStringLiteral("Virtual Desktop")),
                  c.result);
        EXPECT_EQ(services::mediaPlayer().fullScreen(), c.flag);
    }
    // Escape answers 0.
    QTimer::singleShot(0, [] {
        if (QWidget* d = QApplication::activeModalWidget()) qobject_cast<QDialog*>(d)->reject();
    });
    EXPECT_EQ(clsMonitors().ShowMonitorDialog(QStringLiteral("p"), QStringLiteral("c")), 0);
}

// The video options: a monitor chosen centres the output window on it; with
// "Playback Fullscreen" the window becomes the monitor's rectangle without a
// caption; Cancel leaves it where it is.
TEST_F(MonitorDialogTest, TheChosenMonitorTakesTheOutputCentredOrFullScreen) {
    FakeDisplays two({{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}});
    showcontrol::MediaService& media = showcontrol::MediaService::service();
    QWidget& out = *services::mediaPlayer().outputWindowWidget();
    out.setGeometry(10, 10, 640, 360);

    answerDialog(2, false, true);
    services::mediaPlayer().clkVideoOptions_Click();
    EXPECT_EQ(out.geometry(), QRect(1920 + (1280 - 640) / 2, (1024 - 360) / 2, 640, 360));
    EXPECT_FALSE(out.windowFlags() & Qt::FramelessWindowHint);

    answerDialog(2, true, true);
    services::mediaPlayer().clkVideoOptions_Click();
    EXPECT_EQ(out.geometry(), QRect(1920, 0, 1280, 1024));
    EXPECT_TRUE(out.windowFlags() & Qt::FramelessWindowHint);

    answerDialog(1, false, false);
    services::mediaPlayer().clkVideoOptions_Click();
    EXPECT_EQ(out.geometry(), QRect(1920, 0, 1280, 1024));
    media.reset();
}

namespace {

bool isChild() {
    return qEnvironmentVariableIsSet("CORVANTA_MONITOR_SHOT_CHILD");
}
QString sized(const QString& name) {
    const QSize s = QGuiApplication::primaryScreen()->size();
    return testsupport::screenshotFolder() + QLatin1Char('/') + name +
           QStringLiteral("_%1x%2.png").arg(s.width()).arg(s.height());
}
QByteArray solidVideo(int y, int cb, int cr) {
    QByteArray b("YUV4MPEG2 W64 H48 F25:1 Ip A1:1 C420jpeg\n");
    for (int i = 0; i < 50; ++i)
        b += "FRAME\n" + QByteArray(64 * 48, char(y)) + QByteArray(64 * 48 / 4, char(cb)) +
             QByteArray(64 * 48 / 4, char(cr));
    return b;
}

class MonitorShotChild : public MonitorDialogTest {};

} // namespace

TEST_F(MonitorShotChild, TheDialogAndAFullScreenOutputOnThisScreen) {
    if (!isChild()) GTEST_SKIP() << "runs inside MonitorDialogTest.ShotsOnAFullHdAndALaptopScreen";
    QScreen* screen = QGuiApplication::primaryScreen();
    clsMonitors m;
    ASSERT_EQ(m.Monitors().size(), 1u);
    frmMonitor d;
    d.cMonitorClass = &m;
    d.setDialogCaption(QStringLiteral("Virtual Desktop"));
    d.setPrompt(QStringLiteral("Choose a monitor"));
    d.layOut();
    d.show();
    d.cmdMonitor_Click(0);
    EXPECT_TRUE(screen->geometry().contains(d.frameGeometry()));
    for (QLabel* l : d.findChildren<QLabel*>())
        EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text())) << l->text().toStdString();
    for (QAbstractButton* b : d.findChildren<QAbstractButton*>())
        EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text())) << b->text().toStdString();
    d.grab().save(sized(QStringLiteral("frmMonitor")));
    d.hide();

    // Two steps' media on a full-screen output in HD.
    writeFile(QStringLiteral("Media/red.y4m"), solidVideo(76, 85, 255));
    writeFile(QStringLiteral("Media/blue.y4m"), solidVideo(29, 255, 107));
    miscGlobalFunctions::writeIniValue(miscGlobalFunctions::settingsFile(), QStringLiteral("VideoOutput"),
                                       QStringLiteral("HD"), QStringLiteral("1"));
    services::mediaPlayer().switchToHD();
    services::mediaPlayer().setFullScreen(true);
    services::mediaPlayer().placeOutputOnMonitor(screen->geometry());
    const QString a = file(QStringLiteral("Sequences/S/P/A.ZSQ")),
                  b = file(QStringLiteral("Sequences/S/P/B.ZSQ"));
    services::mediaPlayer().setMediaFile(file(QStringLiteral("Media/red.y4m")), a, 100, QString());
    services::mediaPlayer().setMediaFile(file(QStringLiteral("Media/blue.y4m")), b, 100, QString());
    int l = 160, t = 160, w = 96, h = 96;
    services::mediaPlayer().moveLayer(l, t, w, h, 0, 255);
    QWidget& out = *services::mediaPlayer().outputWindowWidget();
    EXPECT_EQ(out.geometry(), screen->geometry());
    // The blue layer's quarter-inset corner is at a quarter of the output.
    auto colourAt = [&](QPoint p) { return out.grab().toImage().pixel(p); };
    const QPoint inBlue(out.width() * 2 / 5, out.height() * 2 / 5),
        inRed(out.width() * 9 / 10, out.height() / 10);
    // Each layer's player decodes on its own thread, so either picture may
    // come first, and on a loaded machine both may take a long while: wait
    // for both.
    auto bothShown = [&] { return qBlue(colourAt(inBlue)) >= 190 && qRed(colourAt(inRed)) >= 190; };
    const bool decodes = platform::videoDecodingAvailable();
    QElapsedTimer timer;
    timer.start();
    while (decodes && !bothShown() && timer.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (!decodes) {
        std::printf("no video back end decodes here: the pixel check is skipped\n");
    } else {
        EXPECT_GT(qBlue(colourAt(inBlue)), 190);
        EXPECT_LT(qRed(colourAt(inBlue)), 70);
        EXPECT_GT(qRed(colourAt(inRed)), 190);
        EXPECT_LT(qBlue(colourAt(inRed)), 70);
    }
    out.grab().save(sized(QStringLiteral("media-output-fullscreen")));
}

TEST_F(MonitorDialogTest, ShotsOnAFullHdAndALaptopScreen) {
    if (isChild()) GTEST_SKIP();
    for (const QSize size : {QSize(1920, 1080), QSize(1280, 800)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        const testsupport::ChildRun run =
            testsupport::runOnScreen(size, QStringLiteral("MonitorShotChild.*"),
                                     QStringLiteral("CORVANTA_MONITOR_SHOT_CHILD"), QStringLiteral("1"));
        ASSERT_TRUE(run.finished) << run.output.toStdString();
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
        EXPECT_TRUE(run.output.contains("[  PASSED  ] 1 test")) << run.output.toStdString();
    }
}

namespace {
class ShutdownChild : public testsupport::ProgramFolderTest {};
} // namespace

// The preview and a playing layer still open when the program ends: its
// shutdown closes them while the application runs, so nothing of them is
// left for the end of the process (which crashed before).
TEST_F(ShutdownChild, TheProgramsEndClosesTheOpenPreview) {
    if (!qEnvironmentVariableIsSet("CORVANTA_MEDIA_SHUTDOWN_CHILD")) GTEST_SKIP() << "runs in a child";
    installAllSeams();
    miscGlobalFunctions::writeIniValue(miscGlobalFunctions::settingsFile(), QStringLiteral("VideoPreview"),
                                       QStringLiteral("State"), QStringLiteral("1"));
    writeFile(QStringLiteral("Media/red.y4m"), solidVideo(76, 85, 255));
    services::mediaPlayer().showPreviewWindow();
    services::mediaPlayer().setMediaFile(file(QStringLiteral("Media/red.y4m")), file("Sequences/S/P/A.ZSQ"),
                                         100, QString());
    showcontrol::MediaService& media = showcontrol::MediaService::service();
    ASSERT_NE(media.preview(), nullptr);
    ASSERT_EQ(media.output().layersInUse(), 1);
    Main::endProgram = [](int) {};
    Main::endTheProgram(0);
    Main::endProgram = nullptr;
    EXPECT_EQ(media.preview(), nullptr);
    EXPECT_EQ(media.output().layersInUse(), 0);
}

TEST_F(MonitorDialogTest, ThePreviewOpenAtTheProgramsEndDoesNotCrashIt) {
    const testsupport::ChildRun run =
        testsupport::runOnScreen(QSize(1280, 800), QStringLiteral("ShutdownChild.*"),
                                 QStringLiteral("CORVANTA_MEDIA_SHUTDOWN_CHILD"), QStringLiteral("1"));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("[  PASSED  ] 1 test")) << run.output.toStdString();
    EXPECT_FALSE(run.output.contains("AddressSanitizer")) << run.output.toStdString();
}
