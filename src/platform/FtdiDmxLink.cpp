#include "platform/FtdiDmxLink.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QThread>

#ifdef CORVANTA_HAVE_FTDI
#include <ftdi.h>
#include <libusb.h>
#endif

namespace platform {

QList<QPair<int, int>> parseUsbIds(const QString& text) {
    QList<QPair<int, int>> out;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList vp = part.trimmed().split(QLatin1Char(':'));
        if (vp.size() != 2) continue;
        bool ok1 = false, ok2 = false;
        const int vid = vp[0].trimmed().toInt(&ok1, 16);
        const int pid = vp[1].trimmed().toInt(&ok2, 16);
        if (ok1 && ok2 && vid > 0 && vid <= 0xFFFF && pid >= 0 && pid <= 0xFFFF) out.append({vid, pid});
    }
    return out;
}

FtdiDmxLink::FtdiDmxLink() : ids_{{0x0403, 0x6001}} {}

void FtdiDmxLink::sleep(int ms) {
    if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
}

#ifdef CORVANTA_HAVE_FTDI

namespace {
constexpr int kEepromWords = 64; // the FT232R's internal EEPROM
constexpr int kChecksumByte = 0x7E;
} // namespace

FtdiDmxLink::~FtdiDmxLink() {
    for (auto& [h, d] : devs_) {
        ftdi_usb_close(d.ctx);
        ftdi_free(d.ctx);
    }
}

FtdiDmxLink::Dev* FtdiDmxLink::byHandle(long handle) {
    auto it = devs_.find(handle);
    return it == devs_.end() ? nullptr : &it->second;
}

long FtdiDmxLink::open(int device, long& handle) {
    if (device < 0) return LinkDeviceNotFound;
    ftdi_context* ctx = ftdi_new();
    if (!ctx) return LinkOtherError;
    // Count the matching devices id by id, in the order the ids are listed.
    int remaining = device;
    int vid = 0, pid = 0;
    QByteArray serial;
    libusb_device* found = nullptr;
    ftdi_device_list* list = nullptr;
    for (const auto& id : ids_) {
        if (list) ftdi_list_free(&list);
        const int n = ftdi_usb_find_all(ctx, &list, id.first, id.second);
        if (n <= 0) continue;
        if (remaining >= n) {
            remaining -= n;
            continue;
        }
        ftdi_device_list* p = list;
        for (int i = 0; i < remaining && p; ++i)
            p = p->next;
        if (!p) break;
        found = p->dev;
        vid = id.first;
        pid = id.second;
        char s[128] = {0};
        if (ftdi_usb_get_strings(ctx, found, nullptr, 0, nullptr, 0, s, sizeof s) == 0)
            serial = QByteArray(s);
        break;
    }
    long status = LinkDeviceNotFound;
    if (found) {
        int r;
        if (!serial.isEmpty())
            r = ftdi_usb_open_desc(ctx, vid, pid, nullptr, serial.constData());
        else
            r = ftdi_usb_open_dev(ctx, found);
        // -5 (claim failed) and -8 (busy) mean another program holds the device.
        if (r != 0)
            lastError_ = QString::number(r) + QStringLiteral(": ") +
                         QString::fromLocal8Bit(ftdi_get_error_string(ctx));
        status = r == 0 ? LinkOk : (r == -5 || r == -8 || r == -4) ? LinkDeviceNotOpened : LinkDeviceNotFound;
    }
    if (list) ftdi_list_free(&list);
    if (status != LinkOk) {
        ftdi_free(ctx);
        return status;
    }
    ctx->usb_read_timeout = 100;
    ctx->usb_write_timeout = 100;
    handle = nextHandle_++;
    devs_[handle] = Dev{ctx, 100};
    return LinkOk;
}

long FtdiDmxLink::close(long handle) {
    Dev* d = byHandle(handle);
    if (!d) return LinkInvalidHandle;
    ftdi_usb_close(d->ctx);
    ftdi_free(d->ctx);
    devs_.erase(handle);
    return LinkOk;
}

long FtdiDmxLink::setTimeouts(long handle, int readMs, int writeMs) {
    Dev* d = byHandle(handle);
    if (!d) return LinkInvalidHandle;
    d->readTimeoutMs = readMs;
    d->ctx->usb_read_timeout = readMs;
    d->ctx->usb_write_timeout = writeMs;
    return LinkOk;
}

long FtdiDmxLink::write(long handle, const uint8_t* bytes, int count, int& written) {
    written = 0;
    Dev* d = byHandle(handle);
    if (!d) return LinkInvalidHandle;
    const int r = ftdi_write_data(d->ctx, bytes, count);
    if (r < 0) return LinkIoError;
    written = r;
    return LinkOk;
}

long FtdiDmxLink::read(long handle, uint8_t* buffer, int count, int& got) {
    got = 0;
    Dev* d = byHandle(handle);
    if (!d) return LinkInvalidHandle;
    // The chip answers an empty read after its latency time; keep asking until
    // the read time-out has passed.
    QElapsedTimer t;
    t.start();
    while (got < count) {
        const int r = ftdi_read_data(d->ctx, buffer + got, count - got);
        if (r < 0) return LinkIoError;
        got += r;
        if (got >= count || t.elapsed() >= d->readTimeoutMs) break;
        if (r == 0) QThread::msleep(1);
    }
    return LinkOk;
}

long FtdiDmxLink::purge(long handle, int mask) {
    Dev* d = byHandle(handle);
    if (!d) return LinkInvalidHandle;
    if ((mask & PurgeRx) && ftdi_tciflush(d->ctx) < 0) return LinkIoError;
    if ((mask & PurgeTx) && ftdi_tcoflush(d->ctx) < 0) return LinkIoError;
    return LinkOk;
}

long FtdiDmxLink::getStatus(long handle, long& rxQueue, long& txQueue, long& events) {
    rxQueue = txQueue = events = 0;
    Dev* d = byHandle(handle);
    if (!d) return LinkInvalidHandle;
    // libftdi keeps no queue counts; what it has buffered from the chip is the
    // receive queue, and a failing status poll is the device's I/O error.
    unsigned short modem = 0;
    if (ftdi_poll_modem_status(d->ctx, &modem) < 0) return LinkIoError;
    rxQueue = static_cast<long>(d->ctx->readbuffer_remaining);
    return LinkOk;
}

long FtdiDmxLink::resetDevice(long handle) {
    Dev* d = byHandle(handle);
    if (!d) return LinkInvalidHandle;
    return ftdi_usb_reset(d->ctx) < 0 ? LinkIoError : LinkOk;
}

bool FtdiDmxLink::userAreaBounds(Dev& d, int& start, int& end, unsigned short* words) {
    for (int i = 0; i < kEepromWords; ++i)
        if (ftdi_read_eeprom_location(d.ctx, i, &words[i]) < 0) return false;
    auto byteAt = [&](int b) { return (words[b / 2] >> ((b % 2) * 8)) & 0xFF; };
    start = 0x18;
    for (int s = 0x0E; s <= 0x12; s += 2) {
        const int off = byteAt(s) & 0x7F;
        const int len = byteAt(s + 1);
        if (off + len > start) start = off + len;
    }
    start = (start + 1) & ~1;
    end = kChecksumByte;
    if (start > end) start = end;
    return true;
}

long FtdiDmxLink::userAreaSize(long handle, long& size) {
    size = 0;
    Dev* d = byHandle(handle);
    if (!d) return LinkInvalidHandle;
    unsigned short words[kEepromWords];
    int start = 0, end = 0;
    if (!userAreaBounds(*d, start, end, words)) return LinkIoError;
    size = end - start;
    return LinkOk;
}

long FtdiDmxLink::userAreaRead(long handle, uint8_t* buffer, int count, int& got) {
    got = 0;
    Dev* d = byHandle(handle);
    if (!d) return LinkInvalidHandle;
    unsigned short words[kEepromWords];
    int start = 0, end = 0;
    if (!userAreaBounds(*d, start, end, words)) return LinkIoError;
    for (int i = 0; i < count && start + i < end; ++i) {
        const int b = start + i;
        buffer[got++] = static_cast<uint8_t>((words[b / 2] >> ((b % 2) * 8)) & 0xFF);
    }
    return LinkOk;
}

long FtdiDmxLink::userAreaWrite(long handle, const uint8_t* bytes, int count) {
    Dev* d = byHandle(handle);
    if (!d) return LinkInvalidHandle;
    unsigned short words[kEepromWords];
    int start = 0, end = 0;
    if (!userAreaBounds(*d, start, end, words)) return LinkIoError;
    if (count > end - start) return LinkInvalidParameter;
    unsigned short next[kEepromWords];
    std::copy(words, words + kEepromWords, next);
    for (int i = 0; i < count; ++i) {
        const int b = start + i;
        const int shift = (b % 2) * 8;
        next[b / 2] = static_cast<unsigned short>((next[b / 2] & ~(0xFF << shift)) | (bytes[i] << shift));
    }
    unsigned short sum = 0xAAAA;
    for (int i = 0; i < kEepromWords - 1; ++i) {
        sum ^= next[i];
        sum = static_cast<unsigned short>((sum << 1) | (sum >> 15));
    }
    next[kEepromWords - 1] = sum;
    // libftdi writes the words below 80 hex only as a whole EEPROM image.
    uint8_t image[kEepromWords * 2];
    for (int i = 0; i < kEepromWords; ++i) {
        image[2 * i] = static_cast<uint8_t>(next[i] & 0xFF);
        image[2 * i + 1] = static_cast<uint8_t>(next[i] >> 8);
    }
    unsigned char latency = 16;
    ftdi_get_latency_timer(d->ctx, &latency);
    // The image is prepared as libftdi wants (defaults, then a build), then
    // replaced by the device's own words with the user area changed.
    const bool ok = ftdi_eeprom_initdefaults(d->ctx, nullptr, nullptr, nullptr) == 0 &&
                    ftdi_eeprom_build(d->ctx) >= 0 && ftdi_set_eeprom_buf(d->ctx, image, sizeof image) == 0 &&
                    ftdi_write_eeprom(d->ctx) == 0;
    if (!ok) lastError_ = QString::fromLocal8Bit(ftdi_get_error_string(d->ctx));
    // Writing the image leaves the chip with a long latency time.
    ftdi_set_latency_timer(d->ctx, latency);
    if (!ok) return LinkIoError;
    return LinkOk;
}

#else

FtdiDmxLink::~FtdiDmxLink() = default;
FtdiDmxLink::Dev* FtdiDmxLink::byHandle(long) {
    return nullptr;
}
bool FtdiDmxLink::userAreaBounds(Dev&, int&, int&, unsigned short*) {
    return false;
}
long FtdiDmxLink::open(int, long&) {
    return LinkDeviceNotFound;
}
long FtdiDmxLink::close(long) {
    return LinkInvalidHandle;
}
long FtdiDmxLink::setTimeouts(long, int, int) {
    return LinkInvalidHandle;
}
long FtdiDmxLink::write(long, const uint8_t*, int, int& w) {
    w = 0;
    return LinkInvalidHandle;
}
long FtdiDmxLink::read(long, uint8_t*, int, int& g) {
    g = 0;
    return LinkInvalidHandle;
}
long FtdiDmxLink::purge(long, int) {
    return LinkInvalidHandle;
}
long FtdiDmxLink::getStatus(long, long& r, long& t, long& e) {
    r = t = e = 0;
    return LinkInvalidHandle;
}
long FtdiDmxLink::resetDevice(long) {
    return LinkInvalidHandle;
}
long FtdiDmxLink::userAreaSize(long, long& s) {
    s = 0;
    return LinkInvalidHandle;
}
long FtdiDmxLink::userAreaRead(long, uint8_t*, int, int& g) {
    g = 0;
    return LinkInvalidHandle;
}
long FtdiDmxLink::userAreaWrite(long, const uint8_t*, int) {
    return LinkInvalidHandle;
}

#endif

} // namespace platform
