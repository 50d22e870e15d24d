// Every test program starts here: a Qt application on the offscreen platform,
// hand-stepped time, and a fresh program folder per test.
#include "support/TestEnv.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("corvanta"));
    platform::ManualTime::enable(true);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new testsupport::Environment);
    return RUN_ALL_TESTS();
}
