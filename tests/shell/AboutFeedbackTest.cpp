// The about window, the splash and the feedback window, reached as the
// program reaches them: the Help menu and the start-up's progress lines.
#include "core/Main.h"
#include "core/ZLC1.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/AppShell.h"
#include "platform/Dialogs.h"
#include "shell/Feedback.h"
#include "shell/InstallSeams.h"
#include "shell/frmAbout.h"
#include "shell/frmTop.h"
#include "support/LoopbackHttps.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Compares the whole caption, with any mnemonic & in it, and gives null when no entry has it.
QAction* entry(QMenu* menu, const QString& caption) {
    for (QAction* a : menu->actions())
        if (a->text() == caption) return a;
    return nullptr;
}

class AboutFeedbackTest : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        // The globals come first, then the seams, then the windows: help() needs the built menu,
        // and the splash lines go through the app shell service.
        ZLC1::initialiseForStartup();
        installAllSeams();
        shell::openConsoleWindows();
    }
    void TearDown() override {
        // A failed send leaves its window open, so it is deleted here; otherwise current() would
        // still find it in the next test.
        if (frmSendFeedBack* f = frmSendFeedBack::current()) delete f;
        frmCorvantaSplash::closeSplash();
        Main::releaseInstanceLock();
        ProgramFolderTest::TearDown();
    }
    // ASSERT_ returns from this function only, so the calling test runs on after a failure here.
    void help(const char* caption) {
        QAction* a = entry(frmTop::instance().clkHelp, QLatin1String(caption));
        ASSERT_NE(a, nullptr) << caption;
        // Triggering a disabled action does nothing, so checking first makes the failure name the
        // entry.
        ASSERT_TRUE(a->isEnabled()) << caption;
        a->trigger();
    }
    static void shot(QWidget& w, const char* name) {
        ASSERT_TRUE(w.grab().save(testsupport::screenshotFolder() + QLatin1Char('/') + QLatin1String(name)));
    }
    frmSendFeedBack& openFeedback() {
        help("Send Us Feedback/Bug Reports/Questions/Profile Request");
        frmSendFeedBack* f = frmSendFeedBack::current();
        EXPECT_NE(f, nullptr);
        return *f;
    }
    // The address travels through the settings file, so it has to be written before the report is
    // sent.
    void sendTo(const QString& address) {
        miscGlobalFunctions::writeIniValue(miscGlobalFunctions::settingsFile(), QStringLiteral("Feedback"),
                                           QStringLiteral("Address"), address);
    }
};

} // namespace

TEST_F(AboutFeedbackTest, CreditsShowsTitleVersionAndCopyright) {
    help("Credits");
    About* about = nullptr;
    // The test is handed no pointer to the window, so it looks for a visible top-level one by
    // object name; the cast rests on that name belonging to an About.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("About") && w->isVisible()) about = static_cast<About*>(w);
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->windowTitle(), QStringLiteral("About Corvanta"));
    EXPECT_EQ(about->lblVersion->text(), QStringLiteral("Version 2.1.5"));
    EXPECT_FALSE(about->copyright->text().isEmpty());
    shot(*about, "about.png");
    QTest::mouseClick(about->cmdOk, Qt::LeftButton);
    EXPECT_FALSE(about->isVisible());
}

// A fresh data folder has no help pages: the Help entry says so on screen
// instead of doing nothing.
TEST_F(AboutFeedbackTest, HelpWithoutItsPageSaysTheFileIsMissing) {
    // Dialog texts pile up in one list, so the count from before the menu entry runs is what
    // proves that exactly one was added.
    const qsizetype asked = dialogs().texts().size();
    dialogs().answer(platform::vbOK);
    help("Help");
    ASSERT_EQ(dialogs().texts().size(), asked + 1) << "nothing on screen";
    const QString said = dialogs().texts().back();
    EXPECT_TRUE(said.contains(QLatin1String("Help.htm"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QLatin1String("missing"))) << said.toStdString();
}

TEST_F(AboutFeedbackTest, TheSplashShowsEachProgressLineUntilTheStartUpClosesIt) {
    services::appShell().splashStatus(QStringLiteral("Loading Initial Settings"));
    frmCorvantaSplash* splash = frmCorvantaSplash::current();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->lblVersion->text(), QStringLiteral("Version 2.1.5"));
    services::appShell().splashStatus(QStringLiteral("Loading 3D Visualizer Settings"));
    // The second line must reuse the window and not open another, hence the pointer comparison.
    EXPECT_EQ(frmCorvantaSplash::current(), splash);
    EXPECT_EQ(splash->lblLoadStatus->text(), QStringLiteral("Loading 3D Visualizer Settings"));
    shot(*splash, "splash.png");
    services::appShell().closeSplash();
    EXPECT_EQ(frmCorvantaSplash::current(), nullptr);
}

TEST_F(AboutFeedbackTest, FeedbackGoesAsOnePercentEncodedValueInAPostBody) {
    testsupport::LoopbackHttps https;
    // Declared for the whole test, so that the loopback server's certificate is accepted when the
    // report is sent.
    testsupport::TrustLoopbackCertificate trust;
    https.files[QStringLiteral("/feedBack.php")] = "ok";
    sendTo(https.base());
    frmSendFeedBack& f = openFeedback();
    // Fatal, because actions()[1] below needs at least two entries.
    ASSERT_EQ(f.feedbackTypes->actions().size(), 4);
    f.feedbackTypes->actions()[1]->trigger();
    EXPECT_EQ(f.cmdFeedBackType->text(), QStringLiteral("Feature Request"));
    // A click into a box still showing its prompt empties it; typed text stays.
    QTest::mouseClick(f.TxtEmail, Qt::LeftButton);
    EXPECT_TRUE(f.TxtEmail->text().isEmpty());
    // The phone box is never touched, so its prompt must turn up as the last part of the body.
    f.TxtEmail->setText(QStringLiteral("a@b.example"));
    QTest::mouseClick(f.TxtEmail, Qt::LeftButton);
    EXPECT_EQ(f.TxtEmail->text(), QStringLiteral("a@b.example"));
    // & and = separate fields in a form body, and ü takes two bytes in UTF-8, so a report sent
    // unencoded would be cut or changed.
    const QString report = QStringLiteral("fog & haze #2 = on,\nline two ü");
    f.txtReport->setPlainText(report);
    shot(f, "feedback.png");
    dialogs().answer(platform::vbOK);
    QTest::mouseClick(f.cmdSendFeedback, Qt::LeftButton);

    ASSERT_EQ(https.requests.size(), 1u);
    const auto& r = https.requests[0];
    EXPECT_EQ(r.method, QByteArray("POST"));
    EXPECT_EQ(r.path, QStringLiteral("/feedBack.php"));
    EXPECT_EQ(r.contentType, QByteArray("application/x-www-form-urlencoded"));
    ASSERT_TRUE(r.body.startsWith("feedBack="));
    // "feedBack=" is 9 characters long, and its own = is the only one that may stay bare.
    const QByteArray encoded = r.body.mid(9);
    for (char c : {'&', '#', '=', ',', '\n', ' '})
        EXPECT_FALSE(encoded.contains(c)) << c;
    // Decoded, the value is an empty first part, the type, the report, the e-mail address and the
    // phone box, joined by commas.
    EXPECT_EQ(QUrl::fromPercentEncoding(encoded), QStringLiteral(" , Feature Request , ") + report +
                                                      QStringLiteral(",a@b.example,Optional Phone Number"));
    EXPECT_EQ(dialogs().texts().back(),
              QStringLiteral("Thank you for helping us improve your user experience"));
    // A deferred delete is only a posted event, and no event loop runs here to deliver it, so it
    // is flushed by hand before current() is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmSendFeedBack::current(), nullptr); // closed
}

TEST_F(AboutFeedbackTest, FeedbackThatDoesNotArriveIsReportedAndKept) {
    testsupport::LoopbackHttps https;
    testsupport::TrustLoopbackCertificate trust;
    https.files[QStringLiteral("/feedBack.php")] = "broken";
    // The page exists and answers, but with status 500, so a reply alone must not count as
    // arrival.
    https.status = 500;
    struct Case {
        QString address;
        const char* said;
    };
    // Only the first address leads to a request; the plain http one and the empty one are turned
    // down before anything is sent.
    for (const Case& c :
         {Case{https.base(), "could not be sent"}, Case{https.base("http"), "only over HTTPS"},
          Case{QString(), "no feedback address"}}) {
        sendTo(c.address);
        frmSendFeedBack& f = openFeedback();
        dialogs().answer(platform::vbOK);
        QTest::mouseClick(f.cmdSendFeedback, Qt::LeftButton);
        EXPECT_TRUE(dialogs().texts().back().contains(QLatin1String(c.said))) << c.said;
        EXPECT_EQ(frmSendFeedBack::current(), &f) << "the window stays with its text";
    }
    EXPECT_EQ(https.requests.size(), 1u); // only the https address was asked
}

// Opened while a top-most window of the console is up (the 3D view), the
// feedback window lies above it, not behind it.
TEST_F(AboutFeedbackTest, FeedbackOpensOverTheTopMostWindows) {
    QWidget view(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
    view.show();
    // Qt has to work through the show before the stacking order is read. The check that follows
    // makes sure that the view was on top before the feedback window opens.
    QApplication::processEvents();
    ASSERT_EQ(platform::topmostWindow(), &view);
    frmSendFeedBack& f = openFeedback();
    QApplication::processEvents();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(platform::topmostWindow(), &f);
}
