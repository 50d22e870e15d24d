#pragma once
// One USB-to-DMX interface. The host hands it whole frames of 512 levels; the
// interface makes the DMX signal from its own timing configuration, and
// switched to input it streams the frames it receives. A small text in its
// EEPROM user area names the universe it serves.
#include "platform/Arr.h"
#include "playback/frame/OutputSink.h"

#include <QString>
#include <array>
#include <cstdint>

class clsKestromDongle : public OutputSink {
  public:
    clsKestromDongle() = default;
    ~clsKestromDongle() override;
    clsKestromDongle(const clsKestromDongle&) = delete;
    clsKestromDongle& operator=(const clsKestromDongle&) = delete;

    // Properties.
    long myInterByteDelay = 0;
    long myRepeatDataTime = 0;
    bool doNotUseConfigData = false;
    long myBreakTime = 0;
    long myMarkAfterBreak = 0;
    long myBreakToBreakTime = 0;
    long myStartCode = 0;
    bool myReadMode = false;
    QString mySerialNumber;
    long myUniverseNumber = 0;
    long myChannelsOutCount = 0;
    long myBufferSize = 0;
    long myPortNumber = 0; // the link's handle; 0 = not open
    QString sendStringArray;
    bool dongleEnabled = false;

    // Opens device `ThePortToOpen` (from 0) and prepares the link; the open's
    // status (0 = opened).
    long openPort(long ThePortToOpen);
    // Sends one output frame from elements 1..512; the write's status, or 0
    // when nothing was written.
    long sendDmxData(const platform::Arr<long>& dataPointer);
    QString dmxReadSerialNumber();
    // The universe as text, "-1" when the area cannot be read.
    QString readUserMemory();
    // Bytes written, 0 when the area is too small (or the text empty), -1 on failure.
    long writeToUserMemory(const QString& dataToWrite);
    // Writes universe u (1..9999) as four digits and reads it back; false when
    // u is out of range, the write fails or the area reads back another number.
    bool writeUniverse(long u);
    long getSizeOfUserMemory();
    // Reads one input frame, channel 1 into element 1.
    void readBuffer(platform::Arr<long>& array1);
    void switchToReadMode();
    void getMyConfigurationSettings();
    // Raises ErrOverflow (nothing written) when a value does not fit its byte.
    void setMyConfigurationData(bool ignoreThem = false);
    void purgeData();
    void closeUSB();
    void Class_Terminate();
    void resetMe();
    void pleaseSleep(long ms);
    long dmxSendString(const QByteArray& stringToSend, long portNumber);
    long getBufferSize() { return 0; }

    // The 8 timing bytes of the current properties (ErrOverflow when one does
    // not fit), and the properties from 8 bytes.
    std::array<uint8_t, 8> encodeTiming() const;
    void decodeTiming(const uint8_t* bytes8);

    // I/O-error statuses met by sendDmxData over the object's life.
    int ioErrorCount() const { return ioErrors_; }

    // OutputSink: the frame send hands this interface its universe.
    bool inOutputMode() const override { return !myReadMode; }
    int universeNumber() const override { return static_cast<int>(myUniverseNumber); }
    void sendDmxData(const uint8_t* levels512) override;
    QString sinkName() const override { return QStringLiteral("USB interface ") + mySerialNumber; }

  private:
    long sendFrame(const uint8_t* data512);
    // Reads single bytes until none comes or max bytes were read; the count.
    int drain(int max);
    void readMyConfigurationData();

    int ioErrors_ = 0;
    long rxQueue_ = 0, txQueue_ = 0, events_ = 0;
    int lastCount_ = 0;
    std::array<uint8_t, 515> frame_{};
    std::array<long, 3> lastTimingN_{};
};
