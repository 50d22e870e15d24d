/*
 * Splits a comma-separated list and keeps the valid fixture numbers in order, repeats included.
 */
#include "core/FixtureNumbers.h"

#include <QStringList>

namespace fixturenumbers {

std::vector<long> parse(const QString& list, long fixtureCount) {
    std::vector<long> out;
    for (const QString& entry : list.split(QLatin1Char(','))) {
        const QString t = entry.trimmed();
        // Five digits hold every fixture number the show can have.
        if (t.isEmpty() || t.size() > 5) continue;
        // The digit test comes before toLong(), which would accept a sign. With 100 fixtures, "2,
        // 07,x,300" gives 2 and 7.
        bool digits = true;
        for (QChar ch : t)
            digits = digits && ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
        if (!digits) continue;
        const long k = t.toLong();
        if (k >= 1 && k <= fixtureCount) out.push_back(k);
    }
    return out;
}

} // namespace fixturenumbers
