#pragma once
// Byte access to I/O ports, for the port-mapped DMX card. Nothing touches real
// ports unless the operator switched it on and the process may do port I/O
// (/dev/port); otherwise ports read as FF and writes go nowhere. Tests install
// the simulated card.
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace platform {

class PortIo {
  public:
    virtual ~PortIo() = default;
    virtual void writePort(int port, uint8_t value) = 0;
    virtual uint8_t readPort(int port) = 0;
};

PortIo& portIo();
// Installs a backend (tests: SimPortIo); nullptr returns to the default.
void setPortIo(PortIo* io);
// Switches the default to real port access; false (and left off) when the
// process may not do port I/O.
bool enableRealPortIo(bool on);
bool realPortIoEnabled();

// Cards at some base addresses, each with 64 KiB of memory behind its address
// low, address high and data ports; every port access is recorded.
class SimPortIo : public PortIo {
  public:
    void addCard(int base) { cards_[base] = Card{}; }
    void writePort(int port, uint8_t value) override;
    uint8_t readPort(int port) override;
    std::vector<std::pair<int, int>> writes; // (port, byte)
    uint8_t memory(int base, int address) const;

  private:
    struct Card {
        std::vector<uint8_t> mem = std::vector<uint8_t>(65536, 0);
        int lo = 0, hi = 0;
    };
    std::map<int, Card> cards_;
};

} // namespace platform
