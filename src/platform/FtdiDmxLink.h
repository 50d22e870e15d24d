#pragma once
// The link to real USB-to-DMX interfaces through libftdi. Only devices with the
// interface's USB ids are counted and opened, never every FTDI adapter on the
// machine; device number N is the N-th such device in the bus's order.
#include "platform/DmxLink.h"

#include <QList>
#include <QPair>
#include <map>

struct ftdi_context;

namespace platform {

// "0403:6001" or a comma-separated list of such pairs; pairs that do not parse
// are left out.
QList<QPair<int, int>> parseUsbIds(const QString& text);

class FtdiDmxLink : public DmxLink {
  public:
    FtdiDmxLink();
    ~FtdiDmxLink() override;
    void setUsbIds(const QList<QPair<int, int>>& ids) { ids_ = ids; }
    const QList<QPair<int, int>>& usbIds() const { return ids_; }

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
    void sleep(int ms) override;
    // libftdi's text for the last open that failed.
    QString lastError() const { return lastError_; }

  private:
    struct Dev {
        ftdi_context* ctx = nullptr;
        int readTimeoutMs = 100;
    };
    Dev* byHandle(long handle);
    // The user area lies between the string descriptors and the checksum word.
    bool userAreaBounds(Dev& d, int& start, int& end, unsigned short* words);
    QList<QPair<int, int>> ids_;
    QString lastError_;
    std::map<long, Dev> devs_;
    long nextHandle_ = 1;
};

} // namespace platform
