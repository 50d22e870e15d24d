/*
 * Lists the services by name and tells which still answer through their Absent implementation.
 * Each table row pairs an interface's name with its slot's isAbsent function, so absentServices()
 * can go through them without knowing their types. Slot::install() calls raiseSecondRegistration()
 * when a service is registered again.
 */
#include "core/Services.h"

#include "core/Host.h"
#include "core/MidiService.h"
#include "core/services/AppShell.h"
#include "core/services/BeatDetector.h"
#include "core/services/ButtonAutomation.h"
#include "core/services/ButtonScreen.h"
#include "core/services/DmxInterfaces.h"
#include "core/services/EffectGenerators.h"
#include "core/services/FixtureList.h"
#include "core/services/LedMatrix.h"
#include "core/services/MediaPlayer.h"
#include "core/services/PaletteWindow.h"
#include "core/services/PatchStage.h"
#include "core/services/PlaybackEditors.h"
#include "core/services/PlaybackEngine.h"
#include "core/services/PlaybackFrame.h"
#include "core/services/PresetModel.h"
#include "core/services/ProfileEditor.h"
#include "core/services/Programmer.h"
#include "core/services/Scheduler.h"
#include "core/services/StagePlot.h"
#include "core/services/Visualizer.h"
#include "platform/Error.h"

namespace services {

void raiseSecondRegistration(const char* service) {
    throw platform::Error(platform::ErrInvalidCall,
                          QStringLiteral("Service registered twice: ") + QLatin1String(service));
}

namespace detail {

// Reduces an interface type to a plain name and function pointer, so services of unrelated types
// fit into one array.
template <class I> Entry entry() {
    return {I::serviceName, &Slot<I>::isAbsent};
}

const Entry* entries(int& count) {
    // Built on the first call and kept for the rest of the program, so the returned pointer stays
    // valid. A service without a row here is missing from absentServices().
    static const Entry all[] = {
        entry<Host>(),             // the windows
        entry<ProfileEditor>(),    // 2
        entry<PatchStage>(),       // 3
        entry<StagePlot>(),        // 3
        entry<FixtureList>(),      // 3
        entry<PlaybackFrame>(),    // 4
        entry<DmxInterfaces>(),    // 5
        entry<PlaybackEngine>(),   // 6
        entry<PlaybackEditors>(),  // 6
        entry<Programmer>(),       // 7
        entry<PresetModel>(),      // 8
        entry<PaletteWindow>(),    // 9
        entry<ButtonScreen>(),     // 11
        entry<ButtonAutomation>(), // 12
        entry<EffectGenerators>(), // 13
        entry<LedMatrix>(),        // 14
        entry<MidiService>(),      // 15
        entry<BeatDetector>(),     // 15
        entry<Scheduler>(),        // 15
        entry<MediaPlayer>(),      // 15
        entry<Visualizer>(),       // 16
        entry<AppShell>(),         // 17
    };
    count = int(sizeof(all) / sizeof(all[0]));
    return all;
}

} // namespace detail

QStringList absentServices() {
    QStringList out;
    int count = 0;
    const detail::Entry* all = detail::entries(count);
    // isAbsent() looks at the slot at this moment, so the result changes with install() and
    // exchange(); a caller that wants the final state asks after the registrations.
    for (int i = 0; i < count; ++i)
        if (all[i].isAbsent()) out << QLatin1String(all[i].name);
    return out;
}

} // namespace services
