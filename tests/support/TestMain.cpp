// Every test program starts here: a Qt application on the offscreen platform,
// hand-stepped time, and a fresh program folder per test.
#include "support/TestEnv.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // A test that needs a real display (two X screens) starts this program
    // again with CORVANTA_TEST_QPA=xcb.
    qputenv("QT_QPA_PLATFORM",
            qEnvironmentVariable("CORVANTA_TEST_QPA", QStringLiteral("offscreen")).toUtf8());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("corvanta"));
    platform::ManualTime::enable(true);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new testsupport::Environment);
    testsupport::nameScreenshotFolderOnFailure();
    return RUN_ALL_TESTS();
}
