/*
 * Holds the program's single table of core hooks, built on first use.
 */
#include "core/CoreSeams.h"

namespace seams {

ShowCore& showCore() {
    static ShowCore s;
    return s;
}

} // namespace seams
