#include "support/TestEnv.h"

#include "platform/UserStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace testsupport {

void Environment::SetUp() {}

void ProgramFolderTest::SetUp() {
    dir_ = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(dir_->isValid());
    platform::setProgramFolder(dir_->path());
    // Window places of a test stay in its own folder, never in the real ~/.config.
    platform::setUserStoreFolder(dir_->path() + QStringLiteral("/.userstore"));
    script_ = std::make_unique<platform::DialogScript>();
    script_->onUnexpected = [this](const platform::Prompt& p) {
        if (!allowUnexpectedPrompts) ADD_FAILURE() << "unexpected prompt: " << p.text.toStdString();
    };
}

void ProgramFolderTest::TearDown() {
    script_.reset();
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
