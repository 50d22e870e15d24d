#include "support/TestEnv.h"

#include "core/Main.h"
#include "core/ShowFile.h"
#include "core/ShowIO.h"
#include "core/ShowReset.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/AppShell.h"
#include "core/services/PatchStage.h"
#include "core/services/PlaybackFrame.h"
#include "core/services/Programmer.h"
#include "platform/DialogScript.h"
#include "platform/IniFile.h"
#include "platform/Timer.h"
#include "platform/UserStore.h"
#include "playback/frame/frmPageSubmasters.h"
#include "shell/InstallSeams.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QResizeEvent>
#include <algorithm>
#include <cstdio>
#include <string>

namespace testsupport {

void Environment::SetUp() {}

TestDialogs& TestDialogs::answer(platform::Answer a) {
    queued_.push_back(a);
    platform::DialogScript::answer(std::move(a));
    return *this;
}

std::vector<platform::Answer> TestDialogs::unused() const {
    // Answers are taken in queue order, one by each prompt that found one
    // waiting; notices never take one.
    size_t taken = 0;
    for (const auto& p : prompts())
        if (p.kind != platform::Prompt::Notify) ++taken;
    taken -= std::min(taken, static_cast<size_t>(unexpectedCount()));
    return {queued_.begin() + static_cast<std::ptrdiff_t>(std::min(taken, queued_.size())), queued_.end()};
}

std::string describe(const platform::Answer& a) {
    if (const auto* text = std::get_if<QString>(&a)) return '"' + text->toStdString() + '"';
    static const char* const names[] = {nullptr,   "vbOK",     "vbCancel", "vbAbort",
                                        "vbRetry", "vbIgnore", "vbYes",    "vbNo"};
    const int n = std::get<int>(a);
    if (n >= platform::vbOK && n <= platform::vbNo) return names[n];
    return std::to_string(n);
}

namespace {

bool isPlainWindow(const QWidget* w) {
    return platform::isOperatorWindowKind(w);
}

// The windows a snapshot covers: the top-level windows and, inside each
// frame, its sub-windows.
std::vector<QWidget*> consoleWindows() {
    std::vector<QWidget*> all;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!isPlainWindow(w)) continue;
        all.push_back(w);
        for (QMdiArea* area : w->findChildren<QMdiArea*>())
            for (QMdiSubWindow* sub : area->subWindowList())
                all.push_back(sub);
    }
    return all;
}

} // namespace

void WindowsSnapshot::take() {
    windows_.clear();
    stacks_.clear();
    // A hidden sub-window given a new size lays its widget out only when it
    // is shown or grabbed: an earlier test's resize would reach this test
    // at its first screenshot. Its widget takes the window's size now.
    for (QWidget* w : QApplication::topLevelWidgets())
        for (QMdiArea* area : w->findChildren<QMdiArea*>())
            for (QMdiSubWindow* sub : area->subWindowList())
                if (sub->isHidden() && sub->widget() && sub->widget()->size() != sub->contentsRect().size()) {
                    QResizeEvent settle(sub->size(), sub->size());
                    QCoreApplication::sendEvent(sub, &settle);
                }
    for (QWidget* w : consoleWindows())
        windows_.push_back({w, w->geometry(), w->isHidden()});
    for (QWidget* w : QApplication::topLevelWidgets())
        for (QMdiArea* area : w->findChildren<QMdiArea*>()) {
            std::vector<QPointer<QWidget>> stack;
            for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::StackingOrder))
                stack.emplace_back(sub);
            stacks_.push_back(std::move(stack));
        }
}

void WindowsSnapshot::restore() const {
    std::vector<QWidget*> known;
    for (const Window& k : windows_)
        if (k.widget) known.push_back(k.widget);
    for (QWidget* w : consoleWindows()) {
        if (std::find(known.begin(), known.end(), w) != known.end() || w->isHidden()) continue;
        // The frame the program keeps open for its whole run stays open.
        if (w->isWindow() && w->findChild<QMdiArea*>()) continue;
        w->hide();
    }
    for (const Window& k : windows_) {
        if (!k.widget) continue;
        if (k.widget->geometry() != k.geometry) k.widget->setGeometry(k.geometry);
        if (k.widget->isHidden() != k.hidden) k.widget->setHidden(k.hidden);
    }
    for (const auto& stack : stacks_)
        for (const QPointer<QWidget>& sub : stack)
            if (sub && !sub->isHidden()) sub->raise();
}

void ProgramFolderTest::SetUp() {
    // The program's own reset, as New and Load run it: nothing of an
    // earlier test's show (its auto-pilot, timers, locate, list rows, update
    // download) reaches this one.
    showreset::resetShow();
    // Nothing has been told yet: a notice an earlier test left as the one
    // repeating would keep this test's first notice from being shown (a
    // scope that ends without a prompt ends the repeat).
    { const platform::PromptsAsNotices quiet; }
    // No control keeps the keyboard from an earlier test: a key sent to the
    // application goes where this test puts the focus.
    if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
    // The offscreen screen never takes the focus from a window it hides, so
    // after one test hid the active window the next one's activation of it
    // would change nothing and no window would take keys. A window shown
    // and gone leaves none focused, as at the program's start.
    if (QGuiApplication::focusWindow() && !QApplication::activeWindow()) {
        QWidget passing;
        passing.show();
        QCoreApplication::processEvents();
    }
    // The console-wide controls stand where a start puts them: their windows
    // live as long as the program, and a grand master left at half or a
    // blackout left on would darken this test's output.
    for (QWidget* w : QApplication::allWidgets())
        if (auto* page = qobject_cast<frmPageSubmasters*>(w); page && page->grandMaster() != 100)
            page->setGrandMaster(100);
    if (services::programmer().returnGrandBlackoutState()) services::appShell().cmdBlackOut_Click();
    // The console's time boxes are the operator's, kept through a load; a
    // test's times would be the next one's cue times.
    if (Main::exists())
        for (int box = 0; box < int(Main::instance().txtfadeTime.size()); ++box)
            Main::instance().txtfadeTime[size_t(box)]->setText(Main::fadeTimeStartText(box));
    // A test that ended the program left it ended; this one starts it anew.
    Main::programEnded = false;
    windows_.take();
    dir_ = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(dir_->isValid());
    platform::setProgramFolder(dir_->path());
    // The tick's interval is this folder's, as a start reads it, and the tick
    // is stopped until this test's own start (or the test) runs it: one an
    // earlier test left running would play this test's presses on its own.
    services::playbackFrame().setUpMasterTick();
    services::playbackFrame().setTickEnabled(false);
    // The show file an earlier test saved lay in that test's own folder.
    showio::showFilePath().clear();
    // Every test starts on hand-stepped time, as the test program does, even
    // after one that ran on the real clock.
    platform::ManualTime::enable(true);
    // Window places of a test stay in its own folder, never in the real ~/.config.
    platform::setUserStoreFolder(dir_->path() + QStringLiteral("/.userstore"));
    // A patch dialog an earlier test left loaded would open again with that
    // test's start channel and channel map: it goes as its Cancel
    // takes it, keeping its place in this test's own folder.
    services::patchStage().unloadPatchDialog();
    script_ = std::make_unique<TestDialogs>();
    script_->onUnexpected = [this](const platform::Prompt& p) {
        if (!allowUnexpectedPrompts) ADD_FAILURE() << "unexpected prompt: " << p.text.toStdString();
    };
}

void ProgramFolderTest::TearDown() {
    windows_.restore();
    // A window shown without the event loop running (a click, a tick) asks
    // the window system for the focus, and the answer waits in the queue;
    // left there, it reaches the next test at its first processEvents and
    // takes the keys and the active sub-window from what that test opened.
    // The answers belong to this test's windows: they arrive now.
    QCoreApplication::processEvents();
    if (!allowUnusedAnswers) {
        const auto left = script_->unused();
        if (!left.empty()) {
            std::string names;
            for (const auto& a : left)
                names += (names.empty() ? "" : ", ") + describe(a);
            ADD_FAILURE() << left.size() << " queued answer(s) no prompt took: " << names;
        }
    }
    script_.reset();
    // Nothing left for the disk may land in the folder while it goes.
    platform::iniFlushPending();
    dir_.reset();
}

void ProgramFolderTest::writeFile(const QString& relative, const QByteArray& bytes) {
    QString path = file(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray ProgramFolderTest::readFile(const QString& relative) const {
    QFile f(file(relative));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

QString dataFile(const QString& name) {
    QByteArray d = qgetenv("CORVANTA_TEST_DATA");
    QString folder = d.isEmpty() ? QStringLiteral(CORVANTA_TEST_DATA_DIR) : QString::fromLocal8Bit(d);
    return folder + QLatin1Char('/') + name;
}

} // namespace testsupport

namespace testsupport {

void ProgramFolderTest::startConsoleOnEmptyShow() {
    installAllSeams();
    shell::openConsoleWindows();
    showfile::ShowFileData show;
    show.resize(512);
    writeFile(QStringLiteral("Configurations/Demo.ZCF"), showfile::write(show));
    miscGlobalFunctions::writeIniValue(file(QStringLiteral("zlc.ini")), QStringLiteral("StartupConfig"),
                                       QStringLiteral("File"), QStringLiteral("Demo.ZCF"));
    Main::programEnded = false;
    Main::endProgram = [](int) {};
    Main::instance().Form_Load();
    Main::endProgram = nullptr;
    Main::releaseInstanceLock();
}

} // namespace testsupport

namespace testsupport {

namespace {
QString& screenshotFolderName() {
    static QString name;
    return name;
}

// Whether this program made the folder (rather than being given it), and so
// removes it again.
bool& screenshotFolderIsOwn() {
    static bool own = false;
    return own;
}

// Names the screenshots' folder under each failing test, where a reader of
// the output looks for what the window showed; a run that passed needs no
// pictures, and the folder it made goes at its end.
class ScreenshotFolderOnFailure : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo& info) override {
        if (info.result()->Failed() && !screenshotFolderName().isEmpty())
            std::printf("Screenshots of this run: %s\n", qPrintable(screenshotFolderName()));
    }
    void OnTestProgramEnd(const ::testing::UnitTest& run) override {
        if (run.Passed() && screenshotFolderIsOwn() && !screenshotFolderName().isEmpty())
            QDir(screenshotFolderName()).removeRecursively();
    }
};
} // namespace

QString screenshotFolder() {
    QString& name = screenshotFolderName();
    if (name.isEmpty()) {
        const QString given = qEnvironmentVariable("CORVANTA_SCREENSHOTS");
        screenshotFolderIsOwn() = given.isEmpty();
        name = !given.isEmpty() ? given
                                : QDir(qEnvironmentVariable("CORVANTA_TEST_TMPDIR", QDir::tempPath()))
                                      .filePath(QStringLiteral("corvanta-screenshots-%1-%2")
                                                    .arg(QDateTime::currentDateTime().toString(
                                                        QStringLiteral("yyyyMMdd-HHmmss")))
                                                    .arg(QCoreApplication::applicationPid()));
        QDir().mkpath(name);
        // A test program that starts itself again on a real display puts
        // that run's pictures beside this one's.
        qputenv("CORVANTA_SCREENSHOTS", name.toLocal8Bit());
    }
    return name;
}

void nameScreenshotFolderOnFailure() {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ScreenshotFolderOnFailure);
}

} // namespace testsupport
