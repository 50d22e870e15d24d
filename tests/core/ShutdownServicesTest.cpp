#include "core/newDoEvents.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>

TEST(NewDoEvents, RunsWaitingEventsOnceAndNeverInsideItself) {
    int ran = 0;
    int nested = 0;
    QTimer::singleShot(0, [&] {
        ++ran;
        EXPECT_TRUE(newDoEvents::pumping());
        // A handler that pumps again while it is being pumped for does nothing.
        QTimer::singleShot(0, [&] { ++nested; });
        newDoEvents::doEventsIfPending();
    });
    newDoEvents::doEventsIfPending();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(nested, 0);
    EXPECT_FALSE(newDoEvents::pumping());
    newDoEvents::doEventsIfPending();
    EXPECT_EQ(nested, 1);
}
