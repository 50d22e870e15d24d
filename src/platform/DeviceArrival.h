#pragma once
// Devices plugged in while the console runs. The system's device manager
// (udev) is watched for USB devices, serial ports and sound (MIDI) devices
// being added; everything else it reports is ignored. A plug-in raises a
// burst of notices (the hub, then each of its functions), so they are
// collected: the console hears once, when the burst has settled.
#include "platform/Timer.h"

#include <QObject>
#include <QString>
#include <functional>

namespace platform {

// Where the notices arrive; the udev monitor feeds it, a test may too.
class DeviceEvents : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;
  signals:
    // subsystem: "usb", "tty" or "sound".
    void deviceAdded(const QString& subsystem);
};

DeviceEvents& deviceEvents();

// Starts watching the device manager (once per process); false where it
// cannot be watched, and the console then goes on without the notices.
bool startDeviceMonitor();

// One call of onArrival per burst, settleMs after its last notice.
class DeviceArrival : public QObject {
  public:
    DeviceArrival(DeviceEvents& source, std::function<void()> onArrival, int settleMs = 750,
                  QObject* parent = nullptr);
    // Calls again after the settling time (for a moment the console is busy).
    void retryLater();
    Timer settle;

  private:
    std::function<void()> onArrival_;
};

} // namespace platform
