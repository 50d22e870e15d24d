#pragma once
// Runs this test program again on an offscreen screen of a given size, with
// only the tests a filter names: the window tests that must see a full HD or a
// laptop screen run as such a child.
#include <QByteArray>
#include <QSize>
#include <QString>

namespace testsupport {

struct ChildRun {
    bool finished = false;
    int exitCode = -1;
    QByteArray output;
};

// envName=envValue tells the child that it is the child.
ChildRun runOnScreen(QSize size, const QString& gtestFilter, const QString& envName, const QString& envValue,
                     int timeoutMs = 120000);

} // namespace testsupport
