#pragma once
// A simulated USB-to-DMX interface that speaks the interface's byte protocol,
// for tests: it answers the serial-number and timing queries, takes output
// frames and timing writes, streams queued input bytes, keeps an EEPROM user
// area, and can be told to fail (I/O-error status, a full transmit queue, a
// held device, failing EEPROM access).
#include "platform/DmxLink.h"

#include <QByteArray>
#include <array>
#include <deque>
#include <map>
#include <memory>
#include <vector>

namespace platform {

struct SimDmxDevice {
    // What the device answers.
    QByteArray serialBytes;                     // reply to the serial-number query
    QByteArray userArea = QByteArray(64, '\0'); // the EEPROM user area; its size is the area's size
    std::array<uint8_t, 8> timing{0, 0, 0, 0, 0, 0, 0, 0};

    // Faults.
    long openStatus = LinkOk;   // forced status of every open (3: held by another program)
    long statusResult = LinkOk; // status of every status query (4: I/O error)
    long txQueue = 0;           // bytes reported waiting in the transmit queue
    long events = 0;            // event word reported by the status query
    bool userAreaReadFails = false;
    bool userAreaWriteFails = false;
    bool userAreaSizeFails = false;
    bool streaming = false; // never falls silent: every read gets a byte (01)

    // What the host did.
    bool held = false;
    bool inputMode = false;
    int opens = 0;
    int purges = 0;
    int resets = 0;
    int readTimeoutMs = 0;
    std::vector<QByteArray> writes;       // one entry per write call
    std::vector<QByteArray> frames;       // the 515-byte output frames
    std::vector<QByteArray> timingWrites; // the 11-byte timing messages
    std::deque<uint8_t> rx;               // bytes waiting for the host

    // Queues bytes for the host (input frames, stray bytes).
    void pushInput(const QByteArray& bytes);
    // Queues one input frame: L = channels + 1, start code 0, the levels.
    void pushInputFrame(const QByteArray& levels);
    // The universe text in the user area (what the preferences write).
    void setUserAreaText(const QByteArray& text);
};

class DmxLinkSim : public DmxLink {
  public:
    SimDmxDevice& addDevice(const QByteArray& serialBytes = QByteArray(),
                            const QByteArray& userAreaText = QByteArray());
    SimDmxDevice& device(int i) { return *devices_.at(static_cast<size_t>(i)); }
    int deviceCount() const { return static_cast<int>(devices_.size()); }
    // Every sleep the host asked for, in ms.
    const std::vector<int>& sleeps() const { return sleeps_; }

    long open(int device, long& handle) override;
    long close(long handle) override;
    long setTimeouts(long handle, int readMs, int writeMs) override;
    long write(long handle, const uint8_t* bytes, int count, int& written) override;
    long read(long handle, uint8_t* buffer, int count, int& got) override;
    long purge(long handle, int mask) override;
    long getStatus(long handle, long& rxQueue, long& txQueue, long& events) override;
    long resetDevice(long handle) override;
    long userAreaSize(long handle, long& size) override;
    long userAreaRead(long handle, uint8_t* buffer, int count, int& got) override;
    long userAreaWrite(long handle, const uint8_t* bytes, int count) override;
    void sleep(int ms) override { sleeps_.push_back(ms); }

  private:
    SimDmxDevice* byHandle(long handle);
    std::vector<std::unique_ptr<SimDmxDevice>> devices_;
    std::map<long, SimDmxDevice*> handles_;
    long nextHandle_ = 0x1000;
    std::vector<int> sleeps_;
};

// Installs a simulator as the link for the life of the object.
class ScopedDmxLink {
  public:
    explicit ScopedDmxLink(DmxLink* link) { setDmxLink(link); }
    ~ScopedDmxLink() { setDmxLink(nullptr); }
    ScopedDmxLink(const ScopedDmxLink&) = delete;
    ScopedDmxLink& operator=(const ScopedDmxLink&) = delete;
};

} // namespace platform
