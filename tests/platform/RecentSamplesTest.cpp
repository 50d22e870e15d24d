// The recent samples the master tick and its timer learn their margins from.
#include "platform/RecentSamples.h"

#include <cstdint>
#include <gtest/gtest.h>

using platform::RecentSamples;

// Only the last 64 count, none below zero; a run of months (2^31 samples at a
// tick of 1 ms is 25 days) goes on counting the same way.
TEST(RecentSamples, KeepTheLast64ThroughAnyNumberOfSamples) {
    RecentSamples<int> s;
    EXPECT_FALSE(s.fraction(1, 2));
    s.record(-5);
    EXPECT_EQ(s.fraction(1, 1), 0);
    for (int v = 1; v <= 100; ++v)
        s.record(v);
    EXPECT_EQ(s.fraction(0, 1), 37);
    EXPECT_EQ(s.fraction(1, 1), 100);
    const int64_t many = (int64_t(1) << 31) + 10;
    for (int64_t i = 0; i < many; ++i)
        s.record(int(i & 7));
    for (int v = 1001; v <= 1064; ++v)
        s.record(v);
    EXPECT_EQ(s.fraction(0, 1), 1001);
    EXPECT_EQ(s.fraction(1, 2), 1033);
    s.clear();
    EXPECT_FALSE(s.fraction(1, 2));
}
