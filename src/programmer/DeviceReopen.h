#pragma once
// The console's answer to a device plugged in: the USB-to-DMX interfaces are
// detected and opened again and MIDI is re-opened, once per plug-in; the
// master tick runs afterwards only if it ran before. While a show loads the
// answer waits until the load is over.
#include "platform/DeviceArrival.h"

namespace programmer {

void deviceArrived();
// Listens to the platform's device notices (once per process).
void installDeviceArrival();
platform::DeviceArrival& deviceArrival();

} // namespace programmer
