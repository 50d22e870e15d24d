/*
 * Reopens the DMX interfaces and then MIDI when a device arrives, or asks for a later retry while
 * a show is loading.
 */
#include "programmer/DeviceReopen.h"

#include "core/MidiService.h"
#include "core/ShowIO.h"
#include "core/services/DmxInterfaces.h"
#include "core/services/PlaybackFrame.h"

namespace programmer {

platform::DeviceArrival& deviceArrival() {
    static auto* arrival = new platform::DeviceArrival(platform::deviceEvents(), [] { deviceArrived(); });
    return *arrival;
}

void deviceArrived() {
    if (showio::loadInProgress()) {
        deviceArrival().retryLater();
        return;
    }
    auto& frame = services::playbackFrame();
    // Read before the interfaces are reopened; afterwards the tick is only switched on, so one
    // that was stopped is not started here.
    const bool ticking = frame.tickEnabled();
    services::dmxInterfaces().clkKestromDmxDongle_Click();
    services::midi().initMidi();
    if (ticking) frame.setTickEnabled(true);
}

void installDeviceArrival() {
    // The listener is built before monitoring starts, so the first notice finds it.
    deviceArrival();
    platform::startDeviceMonitor();
}

} // namespace programmer
