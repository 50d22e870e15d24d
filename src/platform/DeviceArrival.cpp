/*
 * Turns udev's device notices into one delayed callback. A socket notifier reads the monitor,
 * filters what arrives and emits deviceAdded on the shared hub; a DeviceArrival connected to it
 * enables its settle timer on that signal and calls its callback when the timer ticks. The udev
 * notices flow only after startDeviceMonitor has succeeded and while the event loop runs.
 */
#include "platform/DeviceArrival.h"

#include <QSocketNotifier>
#include <libudev.h>

namespace platform {

DeviceEvents& deviceEvents() {
    static DeviceEvents* hub = new DeviceEvents; // lives as long as the process
    return *hub;
}

namespace {

bool wanted(udev_device* d) {
    const char* action = udev_device_get_action(d);
    if (!action || qstrcmp(action, "add") != 0) return false;
    const char* subsystem = udev_device_get_subsystem(d);
    if (!subsystem) return false;
    if (qstrcmp(subsystem, "usb") == 0) {
        const char* type = udev_device_get_devtype(d);
        return type && qstrcmp(type, "usb_device") == 0; // not each interface of it again
    }
    return qstrcmp(subsystem, "tty") == 0 || qstrcmp(subsystem, "sound") == 0;
}

} // namespace

bool startDeviceMonitor() {
    // The static runs the set-up on the first call only; a failure is remembered too and not tried
    // again.
    static const bool started = [] {
        udev* u = udev_new();
        if (!u) return false;
        udev_monitor* m = udev_monitor_new_from_netlink(u, "udev");
        if (!m) {
            udev_unref(u);
            return false;
        }
        udev_monitor_filter_add_match_subsystem_devtype(m, "usb", "usb_device");
        udev_monitor_filter_add_match_subsystem_devtype(m, "tty", nullptr);
        udev_monitor_filter_add_match_subsystem_devtype(m, "sound", nullptr);
        if (udev_monitor_enable_receiving(m) < 0) {
            udev_monitor_unref(m);
            udev_unref(u);
            return false;
        }
        // The monitor and its notifier stay for the life of the process.
        auto* notifier = new QSocketNotifier(udev_monitor_get_fd(m), QSocketNotifier::Read, &deviceEvents());
        QObject::connect(notifier, &QSocketNotifier::activated, &deviceEvents(), [m] {
            // Reads until nothing is waiting, as one activation may cover several notices. The
            // subsystem string belongs to d, so it is copied into the QString before the unref.
            while (udev_device* d = udev_monitor_receive_device(m)) {
                if (wanted(d))
                    emit deviceEvents().deviceAdded(QString::fromLatin1(udev_device_get_subsystem(d)));
                udev_device_unref(d);
            }
        });
        return true;
    }();
    return started;
}

DeviceArrival::DeviceArrival(DeviceEvents& source, std::function<void()> onArrival, int settleMs,
                             QObject* parent)
    : QObject(parent), settle(this), onArrival_(std::move(onArrival)) {
    settle.setInterval(settleMs);
    settle.onTick = [this] {
        // Switched off before the callback, so that a retryLater() made from inside it is not
        // undone.
        settle.setEnabled(false);
        if (onArrival_) onArrival_();
    };
    connect(&source, &DeviceEvents::deviceAdded, this, [this] { settle.setEnabled(true); });
}

void DeviceArrival::retryLater() {
    settle.setEnabled(true);
}

} // namespace platform
