/*
 * Plays a USB-to-DMX interface in memory. A test adds devices and sets their replies and faults;
 * the host opens one by index and gets a handle, through which the later calls find the device
 * again. Writes are logged and then decoded by their first byte, and any reply goes into the
 * device's input queue, which reads drain and a purge can empty.
 */
#include "platform/DmxLinkSim.h"

#include <algorithm>
#include <cstring>

namespace platform {

void SimDmxDevice::pushInput(const QByteArray& bytes) {
    for (char c : bytes)
        rx.push_back(static_cast<uint8_t>(c));
}

// The length goes out low byte first: 512 levels give 513 (0x0201), queued as 01 02 00 and then
// the levels.
void SimDmxDevice::pushInputFrame(const QByteArray& levels) {
    const int l = static_cast<int>(levels.size()) + 1;
    QByteArray f;
    f.append(static_cast<char>(l & 0xFF));
    f.append(static_cast<char>((l >> 8) & 0xFF));
    f.append('\0');
    f.append(levels);
    pushInput(f);
}

// Clearing first keeps the tail of a longer earlier text from surviving; text beyond the area's
// size is cut.
void SimDmxDevice::setUserAreaText(const QByteArray& text) {
    userArea.fill('\0');
    std::memcpy(userArea.data(), text.constData(),
                static_cast<size_t>(std::min(text.size(), userArea.size())));
}

// The reference stays valid as more devices are added, because the vector holds pointers.
SimDmxDevice& DmxLinkSim::addDevice(const QByteArray& serialBytes, const QByteArray& userAreaText) {
    devices_.push_back(std::make_unique<SimDmxDevice>());
    SimDmxDevice& d = *devices_.back();
    d.serialBytes = serialBytes;
    d.setUserAreaText(userAreaText);
    return d;
}

SimDmxDevice* DmxLinkSim::byHandle(long handle) {
    auto it = handles_.find(handle);
    return it == handles_.end() ? nullptr : it->second;
}

// On failure the handle is left untouched. Handles count upwards and are not reused, so one that
// was closed stays invalid after a reopen.
long DmxLinkSim::open(int device, long& handle) {
    if (device < 0 || device >= deviceCount()) return LinkDeviceNotFound;
    SimDmxDevice& d = *devices_[static_cast<size_t>(device)];
    if (d.openStatus != LinkOk) return d.openStatus;
    if (d.held) return LinkDeviceNotOpened;
    d.held = true;
    d.inputMode = false;
    ++d.opens;
    handle = nextHandle_++;
    handles_[handle] = &d;
    return LinkOk;
}

long DmxLinkSim::close(long handle) {
    SimDmxDevice* d = byHandle(handle);
    if (!d) return LinkInvalidHandle;
    d->held = false;
    handles_.erase(handle);
    return LinkOk;
}

long DmxLinkSim::setTimeouts(long handle, int readMs, int) {
    SimDmxDevice* d = byHandle(handle);
    if (!d) return LinkInvalidHandle;
    d->readTimeoutMs = readMs;
    return LinkOk;
}

// Decoding sees one call at a time, so a message split over two writes is not recognised.
long DmxLinkSim::write(long handle, const uint8_t* bytes, int count, int& written) {
    written = 0;
    SimDmxDevice* d = byHandle(handle);
    if (!d) return LinkInvalidHandle;
    QByteArray w(reinterpret_cast<const char*>(bytes), count);
    d->writes.push_back(w);
    written = count;
    if (count == 0) return LinkOk;
    switch (bytes[0]) {
    case 0x02:
        // A frame of another length still shows in writes, but not in frames.
        if (count == 515) d->frames.push_back(w);
        break;
    case 0x03:
        d->inputMode = true;
        break;
    case 0x04:
        d->pushInput(d->serialBytes);
        break;
    case 0x08:
        for (uint8_t b : d->timing)
            d->rx.push_back(b);
        break;
    case 0x09:
        d->timingWrites.push_back(w);
        // Needs the command byte plus eight values; a shorter message is recorded but leaves the
        // timing as it was.
        if (count >= 9) std::copy(bytes + 1, bytes + 9, d->timing.begin());
        break;
    default:
        break;
    }
    return LinkOk;
}

long DmxLinkSim::read(long handle, uint8_t* buffer, int count, int& got) {
    got = 0;
    SimDmxDevice* d = byHandle(handle);
    if (!d) return LinkInvalidHandle;
    while (got < count && !d->rx.empty()) {
        buffer[got++] = d->rx.front();
        d->rx.pop_front();
    }
    // With 2 bytes queued and 10 asked for, streaming adds 8 filler bytes; otherwise got is 2, at
    // once and still with LinkOk.
    while (d->streaming && got < count)
        buffer[got++] = 0x01;
    return LinkOk;
}

long DmxLinkSim::purge(long handle, int mask) {
    SimDmxDevice* d = byHandle(handle);
    if (!d) return LinkInvalidHandle;
    ++d->purges;
    // A transmit purge is only counted; txQueue keeps the value the test set.
    if (mask & PurgeRx) d->rx.clear();
    return LinkOk;
}

long DmxLinkSim::getStatus(long handle, long& rxQueue, long& txQueue, long& events) {
    rxQueue = txQueue = events = 0;
    SimDmxDevice* d = byHandle(handle);
    if (!d) return LinkInvalidHandle;
    rxQueue = static_cast<long>(d->rx.size());
    txQueue = d->txQueue;
    events = d->events;
    // The counts are filled in even when the forced status is an error.
    return d->statusResult;
}

long DmxLinkSim::resetDevice(long handle) {
    SimDmxDevice* d = byHandle(handle);
    if (!d) return LinkInvalidHandle;
    ++d->resets;
    return LinkOk;
}

long DmxLinkSim::userAreaSize(long handle, long& size) {
    size = 0;
    SimDmxDevice* d = byHandle(handle);
    if (!d) return LinkInvalidHandle;
    if (d->userAreaSizeFails) return LinkOtherError;
    size = static_cast<long>(d->userArea.size());
    return LinkOk;
}

long DmxLinkSim::userAreaRead(long handle, uint8_t* buffer, int count, int& got) {
    got = 0;
    SimDmxDevice* d = byHandle(handle);
    if (!d) return LinkInvalidHandle;
    if (d->userAreaReadFails) return LinkOtherError;
    got = std::min(count, static_cast<int>(d->userArea.size()));
    std::memcpy(buffer, d->userArea.constData(), static_cast<size_t>(got));
    return LinkOk;
}

long DmxLinkSim::userAreaWrite(long handle, const uint8_t* bytes, int count) {
    SimDmxDevice* d = byHandle(handle);
    if (!d) return LinkInvalidHandle;
    // An oversized write is refused whole, while a shorter one leaves the rest of the area
    // unchanged.
    if (d->userAreaWriteFails || count > d->userArea.size()) return LinkOtherError;
    std::memcpy(d->userArea.data(), bytes, static_cast<size_t>(count));
    return LinkOk;
}

} // namespace platform
