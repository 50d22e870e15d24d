// Real dialogs on screen, closed from outside as the end of the program asked
// for by a signal closes them: each returns the answer that changes nothing,
// also a box opened from inside another.
#include "platform/DialogScript.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

TEST(DismissOpenDialogs, EachBoxOnScreenGetsTheAnswerThatChangesNothing) {
    ASSERT_FALSE(platform::DialogScript::active());
    struct Case {
        int style;
        int answer;
    } cases[] = {
        {platform::vbYesNoCancel, platform::vbCancel},
        {platform::vbYesNo, platform::vbNo},
        {platform::vbAbortRetryIgnore, platform::vbIgnore},
        {platform::vbOKOnly | platform::vbCritical, platform::vbOK},
        {platform::vbOKCancel, platform::vbCancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        // A box waits under a second one that waits on top of it.
        int inner = -1;
        QTimer::singleShot(0, [&] {
            QTimer::singleShot(0, [] { platform::dismissOpenDialogs(); });
            inner = platform::msgBox(QStringLiteral("on top"), c.style);
        });
        // Should the boxes stay, they go anyway: a failure, not a hung test.
        QTimer watchdog;
        watchdog.setInterval(5000);
        QObject::connect(&watchdog, &QTimer::timeout, [] {
            if (QWidget* w = QApplication::activeModalWidget()) w->hide();
        });
        watchdog.start();
        const int outer = platform::msgBox(QStringLiteral("underneath"), c.style);
        EXPECT_EQ(inner, c.answer);
        EXPECT_EQ(outer, c.answer);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}
