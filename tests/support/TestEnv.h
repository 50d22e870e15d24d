#pragma once
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/ProgramFolder.h"
#include "platform/Timer.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace testsupport {

class Environment : public ::testing::Environment {
  public:
    void SetUp() override;
};

// A fixture with its own empty program folder and a dialog script that fails
// the test on any prompt it was not told to expect.
class ProgramFolderTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    QString folder() const { return dir_->path(); }
    QString file(const QString& relative) const { return dir_->path() + QLatin1Char('/') + relative; }
    // Writes a file below the program folder, creating folders as needed.
    void writeFile(const QString& relative, const QByteArray& bytes);
    QByteArray readFile(const QString& relative) const;
    platform::DialogScript& dialogs() { return *script_; }
    bool allowUnexpectedPrompts = false;

  private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<platform::DialogScript> script_;
};

// The error number that f raises (0 when it raises none).
template <typename F> int errorNumberOf(F&& f) {
    try {
        f();
    } catch (const platform::Error& e) {
        return e.number();
    }
    return 0;
}

// Path of a fixture file in tests/data.
QString dataFile(const QString& name);

} // namespace testsupport

// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
