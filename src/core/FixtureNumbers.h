#pragma once
// Fixture lists as other programs send them ("2,5,9"): each entry a fixture
// number counted from 1, as the stage plot's icons and the groups count them.
#include <QString>
#include <vector>

namespace fixturenumbers {

// The fixtures of `list` in its order. An entry counts only when it is a
// whole decimal number (blanks around it allowed) naming a fixture 1 to
// fixtureCount; every other entry (empty, signed, a fraction, letters, a
// number beyond the show) is skipped.
std::vector<long> parse(const QString& list, long fixtureCount);

} // namespace fixturenumbers
