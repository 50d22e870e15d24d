/*
 * Narrows a range from both ends; a text of spaces alone becomes empty.
 */
#include "platform/TextRules.h"

namespace platform {

QString trimBlanks(const QString& t) {
    qsizetype s = 0, e = t.size();
    while (s < e && t[s] == u' ')
        ++s;
    while (e > s && t[e - 1] == u' ')
        --e;
    return t.mid(s, e - s);
}

} // namespace platform
