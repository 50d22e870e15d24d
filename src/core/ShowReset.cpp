#include "core/ShowReset.h"

#include "core/ZLC1.h"
#include "core/services/AppShell.h"
#include "core/services/BeatDetector.h"
#include "core/services/ButtonAutomation.h"
#include "core/services/FixtureList.h"
#include "core/services/Programmer.h"
#include "core/services/StagePlot.h"

namespace showreset {

void resetShow() {
    // The areas first: what they keep (a located fixture, a list row) still
    // names the old show's fixtures and channels.
    services::buttonAutomation().resetShow();
    services::beatDetector().resetShow();
    services::programmer().resetShow();
    services::fixtureList().resetShow();
    services::stagePlot().resetShow();
    services::appShell().resetShow();
    ZLC1::emptyStoredTables();
}

} // namespace showreset
