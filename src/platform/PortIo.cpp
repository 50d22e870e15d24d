/*
 * Routes byte port access to one of three backends: portIo returns the installed one if there is
 * one, else /dev/port once enableRealPortIo has opened it, else a stub that reads 0xFF and drops
 * writes. The simulated cards keep their memory in the process.
 */
#include "platform/PortIo.h"

#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {
class NoPortIo : public PortIo {
  public:
    void writePort(int, uint8_t) override {}
    uint8_t readPort(int) override { return 0xFF; }
};

class DevPortIo : public PortIo {
  public:
    ~DevPortIo() override { close(); }
    bool open() {
        // An open descriptor is kept, so enabling twice does not leak one.
        if (fd_ < 0) fd_ = ::open("/dev/port", O_RDWR | O_CLOEXEC);
        return fd_ >= 0;
    }
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    void writePort(int port, uint8_t value) override {
        // The port number is the file offset in /dev/port.
        if (fd_ >= 0 && port >= 0 && port <= 0xFFFF) (void)!::pwrite(fd_, &value, 1, port);
    }
    uint8_t readPort(int port) override {
        uint8_t v = 0xFF;
        if (fd_ >= 0 && port >= 0 && port <= 0xFFFF && ::pread(fd_, &v, 1, port) != 1) v = 0xFF;
        return v;
    }

  private:
    int fd_ = -1;
};

PortIo* g_io = nullptr;
bool g_real = false;
NoPortIo& none() {
    static NoPortIo n;
    return n;
}
DevPortIo& dev() {
    static DevPortIo d;
    return d;
}
} // namespace

PortIo& portIo() {
    if (g_io) return *g_io;
    return g_real ? static_cast<PortIo&>(dev()) : none();
}

// The pointer is not owned: it must stay valid until another backend or nullptr is set.
void setPortIo(PortIo* io) {
    g_io = io;
}

bool enableRealPortIo(bool on) {
    if (!on) {
        dev().close();
        g_real = false;
        return true;
    }
    g_real = dev().open();
    return g_real;
}

bool realPortIoEnabled() {
    return g_real;
}

void SimPortIo::writePort(int port, uint8_t value) {
    writes.emplace_back(port, value);
    // The address ports are latched for the data port: after low 2 and high 1, a data write goes
    // to cell 1 * 256 + 2 = 258.
    for (auto& [base, c] : cards_) {
        if (port == base)
            c.lo = value;
        else if (port == base + 1)
            c.hi = value;
        else if (port == base + 2)
            c.mem[static_cast<size_t>(c.hi * 256 + c.lo)] = value;
    }
}

uint8_t SimPortIo::readPort(int port) {
    for (auto& [base, c] : cards_)
        if (port == base + 2) return c.mem[static_cast<size_t>(c.hi * 256 + c.lo)];
    return 0xFF;
}

uint8_t SimPortIo::memory(int base, int address) const {
    auto it = cards_.find(base);
    return it == cards_.end() ? 0 : it->second.mem[static_cast<size_t>(address & 0xFFFF)];
}

} // namespace platform
