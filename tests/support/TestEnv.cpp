#include "support/TestEnv.h"

#include "core/Main.h"
#include "core/ShowFile.h"
#include "core/ShowIO.h"
#include "core/miscGlobalFunctions.h"
#include "platform/IniFile.h"
#include "platform/Timer.h"
#include "platform/UserStore.h"
#include "shell/InstallSeams.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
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

void ProgramFolderTest::SetUp() {
    dir_ = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(dir_->isValid());
    platform::setProgramFolder(dir_->path());
    // The show file an earlier test saved lay in that test's own folder.
    showio::showFilePath().clear();
    // Every test starts on hand-stepped time, as the test program does, even
    // after one that ran on the real clock.
    platform::ManualTime::enable(true);
    // Window places of a test stay in its own folder, never in the real ~/.config.
    platform::setUserStoreFolder(dir_->path() + QStringLiteral("/.userstore"));
    script_ = std::make_unique<TestDialogs>();
    script_->onUnexpected = [this](const platform::Prompt& p) {
        if (!allowUnexpectedPrompts) ADD_FAILURE() << "unexpected prompt: " << p.text.toStdString();
    };
}

void ProgramFolderTest::TearDown() {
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
