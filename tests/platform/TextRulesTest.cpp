/*
 * Checks that trimBlanks strips spaces from both ends but keeps a leading tab and the spaces
 * between words.
 */
#include "platform/TextRules.h"
#include "support/TestEnv.h"

TEST(TextRules, TrimBlanksRemovesSpacesOnlyAtBothEnds) {
    const struct {
        QString in, out;
    } cases[] = {
        {"  Spot 250  ", "Spot 250"}, {"\tpan ", "\tpan"}, {"   ", ""}, {"", ""}, {"a  b", "a  b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::trimBlanks(c.in), c.out) << c.in.toStdString();
}
