#pragma once
// The link to USB-to-DMX interfaces: a handle-based set of calls (open by
// device number, timed reads and writes, queue status, purge, reset and the
// EEPROM user area). The program uses the libftdi backend; tests install the
// simulated device (DmxLinkSim.h). Statuses keep the driver's numbers.
#include <QString>
#include <cstdint>

namespace platform {

enum DmxLinkStatus : long {
    LinkOk = 0,
    LinkInvalidHandle = 1,
    LinkDeviceNotFound = 2,
    LinkDeviceNotOpened = 3,
    LinkIoError = 4,
    LinkInvalidParameter = 6,
    LinkOtherError = 18,
};

enum DmxPurgeMask : int { PurgeRx = 1, PurgeTx = 2 };

class DmxLink {
  public:
    virtual ~DmxLink() = default;
    // Opens device number `device` (from 0, among the interfaces the link
    // serves); handle is set to a value above 0 on success.
    virtual long open(int device, long& handle) = 0;
    virtual long close(long handle) = 0;
    virtual long setTimeouts(long handle, int readMs, int writeMs) = 0;
    // written is 0 when nothing went out.
    virtual long write(long handle, const uint8_t* bytes, int count, int& written) = 0;
    // Waits at most the read time-out; got is 0 when nothing came.
    virtual long read(long handle, uint8_t* buffer, int count, int& got) = 0;
    virtual long purge(long handle, int mask) = 0;
    virtual long getStatus(long handle, long& rxQueue, long& txQueue, long& events) = 0;
    virtual long resetDevice(long handle) = 0;
    virtual long userAreaSize(long handle, long& size) = 0;
    // Reads the first `count` bytes of the user area.
    virtual long userAreaRead(long handle, uint8_t* buffer, int count, int& got) = 0;
    virtual long userAreaWrite(long handle, const uint8_t* bytes, int count) = 0;
    // Blocks the calling thread (the open sequences wait for a device to settle).
    virtual void sleep(int ms) = 0;
};

// The link every interface object uses. Until a backend is installed this is
// the libftdi backend when it was built, otherwise a link with no devices.
DmxLink& dmxLink();
// Installs a backend (tests: the simulator); nullptr returns to the default.
// The caller keeps ownership.
void setDmxLink(DmxLink* link);
// The USB ids ("0403:6001", or a comma-separated list) of the devices the
// libftdi backend counts and opens; text that names no valid pair keeps the
// default 0403:6001.
void setDmxUsbIds(const QString& ids);

// A link that has no devices: every open reports "device not found".
class NoDmxLink : public DmxLink {
  public:
    long open(int, long& handle) override {
        handle = 0;
        return LinkDeviceNotFound;
    }
    long close(long) override { return LinkInvalidHandle; }
    long setTimeouts(long, int, int) override { return LinkInvalidHandle; }
    long write(long, const uint8_t*, int, int& written) override {
        written = 0;
        return LinkInvalidHandle;
    }
    long read(long, uint8_t*, int, int& got) override {
        got = 0;
        return LinkInvalidHandle;
    }
    long purge(long, int) override { return LinkInvalidHandle; }
    long getStatus(long, long& rx, long& tx, long& ev) override {
        rx = tx = ev = 0;
        return LinkInvalidHandle;
    }
    long resetDevice(long) override { return LinkInvalidHandle; }
    long userAreaSize(long, long& size) override {
        size = 0;
        return LinkInvalidHandle;
    }
    long userAreaRead(long, uint8_t*, int, int& got) override {
        got = 0;
        return LinkInvalidHandle;
    }
    long userAreaWrite(long, const uint8_t*, int) override { return LinkInvalidHandle; }
    void sleep(int) override {}
};

} // namespace platform
