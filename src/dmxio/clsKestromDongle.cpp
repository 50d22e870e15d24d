#include "dmxio/clsKestromDongle.h"
#include "core/ShowLimits.h"

#include "dmxio/DmxMain.h"
#include "platform/Dialogs.h"
#include "platform/DmxLink.h"
#include "platform/Error.h"
#include "platform/Numeric.h"
#include "playback/frame/OutputThread.h"

#include <algorithm>
#include <cmath>
#include <vector>

using platform::dmxLink;

namespace {
// The wire's thread sends frames through the same link: every other use of
// it waits for the send in progress, and the send for it.
auto holdLink() {
    return playback::outputThread().holdDevices();
}
} // namespace

namespace {
constexpr int kFrameSize = 515;
// A device that keeps sending while the host drains would hold the loop for
// ever; the drains stop at these many bytes.
constexpr int kOpenDrainMax = 5001;
constexpr int kTimingReplyMax = 3001;
constexpr int kSerialReplyMax = 256;
constexpr int kIoErrorsBeforeRedetect = 25;

// The signed form of the break and mark-after-break bytes: bias 255, both ways.
long signedTimingByte(long n) {
    if (n < -255 || n > 255) platform::raise(platform::ErrOverflow);
    const long b = n < 0 ? n + 255 : n;
    if (b > 255) platform::raise(platform::ErrOverflow);
    return b;
}
long halfOf(long v) {
    return static_cast<long>(platform::roundHalfEven(static_cast<double>(v) / 2.0));
}
} // namespace

clsKestromDongle::~clsKestromDongle() {
    const auto hold = holdLink();
    if (myPortNumber != 0) dmxLink().close(myPortNumber);
}

int clsKestromDongle::drain(int max) {
    int n = 0;
    uint8_t b = 0;
    int got = 0;
    while (n < max) {
        dmxLink().read(myPortNumber, &b, 1, got);
        if (got <= 0) break;
        ++n;
    }
    return n;
}

long clsKestromDongle::openPort(long ThePortToOpen) {
    const auto hold = holdLink();
    auto& link = dmxLink();
    long handle = 0;
    const long status = link.open(static_cast<int>(static_cast<int16_t>(ThePortToOpen)), handle);
    if (handle > 0) {
        myPortNumber = handle;
        dongleEnabled = true;
    }
    link.setTimeouts(myPortNumber, 100, 100);
    const uint8_t zero = 0;
    for (int i = 0; i < 10; ++i)
        link.write(myPortNumber, &zero, 1, lastCount_);
    link.purge(myPortNumber, platform::PurgeRx | platform::PurgeTx);
    if (drain(kOpenDrainMax + 1) > kOpenDrainMax) {
        // More than the drain buffer holds: the device is streaming.
        purgeData();
        platform::notify(QStringLiteral("Open Failed purging data, Please try again"));
    }
    return status;
}

long clsKestromDongle::sendDmxData(const platform::Arr<long>& dataPointer) {
    const auto hold = holdLink();
    if (myPortNumber == 0) return 0;
    uint8_t data[showlimits::channelsPerUniverse];
    for (long i = 1; i <= showlimits::channelsPerUniverse; ++i) {
        const long v = dataPointer(i);
        data[i - 1] = (v >= 1 && v <= 255) ? static_cast<uint8_t>(v) : 0;
    }
    return sendFrame(data);
}

void clsKestromDongle::sendDmxData(const uint8_t* levels512) {
    sendFrame(levels512);
}

long clsKestromDongle::sendFrame(const uint8_t* data512) {
    const auto hold = holdLink();
    if (myPortNumber == 0) return 0;
    frame_[0] = 0x02;
    frame_[1] = 0x00;
    frame_[2] = 0x02;
    std::copy(data512, data512 + showlimits::channelsPerUniverse, frame_.begin() + 3);
    auto& link = dmxLink();
    const long status = link.getStatus(myPortNumber, rxQueue_, txQueue_, events_);
    if (status == platform::LinkIoError) {
        // The re-detection closes this object; it runs after the tick, never
        // from inside the frame send.
        if (++ioErrors_ > kIoErrorsBeforeRedetect) DmxMain::requestRedetection();
        return 0;
    }
    if (events_ <= 0 && txQueue_ < 512)
        return link.write(myPortNumber, frame_.data(), kFrameSize, lastCount_);
    return 0;
}

QString clsKestromDongle::dmxReadSerialNumber() {
    const auto hold = holdLink();
    auto& link = dmxLink();
    std::vector<uint8_t> zeros(256, 0);
    link.write(myPortNumber, zeros.data(), 256, lastCount_);
    link.purge(myPortNumber, platform::PurgeRx | platform::PurgeTx);
    const uint8_t cmd = 0x04;
    link.write(myPortNumber, &cmd, 1, lastCount_);
    QString text;
    uint8_t b = 0;
    int got = 0;
    for (int n = 0; n < kSerialReplyMax; ++n) {
        link.read(myPortNumber, &b, 1, got);
        if (got <= 0) break;
        text += QString::number(b);
    }
    mySerialNumber = text.left(10);
    return mySerialNumber;
}

QString clsKestromDongle::readUserMemory() {
    const auto hold = holdLink();
    uint8_t buf[16] = {0};
    int got = 0;
    if (dmxLink().userAreaRead(myPortNumber, buf, 16, got) != platform::LinkOk) return QStringLiteral("-1");
    QString text;
    for (int i = 0; i < got; ++i)
        text += QChar(buf[i] ? buf[i] : ' ');
    // A NUL ends the stored digits.
    const int nul = static_cast<int>(std::find(buf, buf + got, 0) - buf);
    text = text.left(nul);
    const double v = platform::val(text);
    if (v > 0) {
        const double r = std::min(platform::roundHalfEven(v), 2147483647.0);
        myUniverseNumber = static_cast<long>(r);
        return QString::number(myUniverseNumber);
    }
    myUniverseNumber = 1;
    return QStringLiteral("1");
}

long clsKestromDongle::getSizeOfUserMemory() {
    const auto hold = holdLink();
    long size = 0;
    if (dmxLink().userAreaSize(myPortNumber, size) != platform::LinkOk) return -1;
    return size;
}

long clsKestromDongle::writeToUserMemory(const QString& dataToWrite) {
    const auto hold = holdLink();
    const long size = getSizeOfUserMemory();
    QByteArray buf = dataToWrite.left(16).toLatin1();
    const long len = static_cast<long>(buf.size());
    if (size < len) return 0;
    if (len == 0) return 0;
    if (dmxLink().userAreaWrite(myPortNumber, reinterpret_cast<const uint8_t*>(buf.constData()),
                                static_cast<int>(len)) != platform::LinkOk)
        return -1;
    return len;
}

bool clsKestromDongle::writeUniverse(long u) {
    if (u < 1 || u > 9999) return false;
    const QString text = QStringLiteral("%1").arg(u, 4, 10, QLatin1Char('0'));
    if (writeToUserMemory(text) != 4) return false;
    const long before = myUniverseNumber;
    const bool same = readUserMemory() == QString::number(u);
    if (!same) myUniverseNumber = before;
    return same;
}

void clsKestromDongle::readBuffer(platform::Arr<long>& array1) {
    const auto hold = holdLink();
    try {
        uint8_t b = 0;
        int got = 0;
        long count = 0;
        long l = 0;
        for (;;) {
            dmxLink().read(myPortNumber, &b, 1, got);
            if (got <= 0) break;
            ++count;
            if (count == 1)
                l = b;
            else if (count == 2)
                l += 256L * b;
            else if (count >= 4)
                array1(count - 3) = b;
            if (count > l + 1) break;
        }
    } catch (const platform::Error&) {
        // The frame ran past the array: what is queued is out of step with
        // the frame starts, so all of it goes.
        dmxLink().purge(myPortNumber, platform::PurgeRx);
    }
}

void clsKestromDongle::switchToReadMode() {
    // An interface that listens takes no more frames, not even the last one
    // the wire would repeat.
    playback::outputThread().forgetSinks();
    const auto hold = holdLink();
    if (myPortNumber == 0) openPort(0);
    const uint8_t cmd = 0x03;
    lastCount_ = 0;
    dmxLink().write(myPortNumber, &cmd, 1, lastCount_);
    const int written = lastCount_;
    purgeData();
    myReadMode = written > 0;
}

void clsKestromDongle::readMyConfigurationData() {
    drain(kTimingReplyMax);
    const uint8_t cmd = 0x08;
    dmxLink().write(myPortNumber, &cmd, 1, lastCount_);
    std::vector<uint8_t> buf(kTimingReplyMax, 0);
    int n = 0;
    int got = 0;
    while (n < kTimingReplyMax) {
        dmxLink().read(myPortNumber, &buf[static_cast<size_t>(n)], 1, got);
        if (got <= 0) break;
        ++n;
    }
    // Whatever follows a full buffer is dropped with the next drain.
    decodeTiming(buf.data());
}

void clsKestromDongle::getMyConfigurationSettings() {
    const auto hold = holdLink();
    if (myPortNumber <= 0) openPort(0);
    readMyConfigurationData();
}

std::array<uint8_t, 8> clsKestromDongle::encodeTiming() const {
    const long btb = halfOf(myBreakToBreakTime - 1204);
    // Times below the standard's 1204 us cannot be encoded.
    if (btb < 0 || btb > 0xFFFF) platform::raise(platform::ErrOverflow);
    const long brk = signedTimingByte(halfOf(myBreakTime - 176));
    const long mab = signedTimingByte(halfOf(myMarkAfterBreak - 20));
    return {static_cast<uint8_t>(doNotUseConfigData ? 255 : 0),
            platform::checkedByte(myStartCode),
            static_cast<uint8_t>(btb / 256),
            static_cast<uint8_t>(btb % 256),
            static_cast<uint8_t>(brk),
            static_cast<uint8_t>(mab),
            platform::checkedByte(myRepeatDataTime),
            platform::checkedByte(myInterByteDelay)};
}

void clsKestromDongle::decodeTiming(const uint8_t* b) {
    auto signedN = [](uint8_t v) { return v > 128 ? long(v) - 255 : long(v); };
    doNotUseConfigData = b[0] != 0;
    myStartCode = b[1];
    myBreakToBreakTime = 1204 + 2 * (b[2] * 256L + b[3]);
    myBreakTime = 176 + 2 * signedN(b[4]);
    myMarkAfterBreak = 20 + 2 * signedN(b[5]);
    myRepeatDataTime = b[6];
    myInterByteDelay = b[7];
}

void clsKestromDongle::setMyConfigurationData(bool) {
    const auto hold = holdLink();
    const auto t = encodeTiming();
    uint8_t msg[11];
    msg[0] = 0x09;
    std::copy(t.begin(), t.end(), msg + 1);
    msg[9] = 0x00;
    msg[10] = 0x20;
    lastTimingN_ = {t[2] * 256L + t[3], t[4], t[5]};
    dmxLink().write(myPortNumber, msg, 11, lastCount_);
}

void clsKestromDongle::purgeData() {
    const auto hold = holdLink();
    dmxLink().getStatus(myPortNumber, rxQueue_, txQueue_, events_);
    if (rxQueue_ > kFrameSize) dmxLink().purge(myPortNumber, platform::PurgeRx);
}

void clsKestromDongle::closeUSB() {
    const auto hold = holdLink();
    if (myPortNumber != 0) dmxLink().close(myPortNumber);
    dongleEnabled = false;
    myPortNumber = 0;
}

void clsKestromDongle::Class_Terminate() {
    const auto hold = holdLink();
    // The handle value stays; the next openPort replaces it. Closing twice is
    // harmless: the link no longer knows the handle.
    if (myPortNumber != 0) dmxLink().close(myPortNumber);
    dongleEnabled = false;
}

void clsKestromDongle::resetMe() {
    const auto hold = holdLink();
    dmxLink().resetDevice(myPortNumber);
}

void clsKestromDongle::pleaseSleep(long ms) {
    dmxLink().sleep(static_cast<int>(ms));
}

long clsKestromDongle::dmxSendString(const QByteArray& stringToSend, long) {
    const auto hold = holdLink();
    const int n = static_cast<int>(std::clamp<long>(myBufferSize, 0, stringToSend.size()));
    if (n > 0)
        dmxLink().write(myPortNumber, reinterpret_cast<const uint8_t*>(stringToSend.constData()), n,
                        lastCount_);
    return 0;
}
