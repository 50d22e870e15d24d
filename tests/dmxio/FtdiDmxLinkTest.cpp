// The libftdi backend against a USB device that umockdev fakes for libusb: an
// FT232R (0403:6001) with a serial number, and a second FTDI adapter with other
// ids that the backend must leave alone. The device's answers are written
// here; libusb and libftdi are the real ones.
#ifdef CORVANTA_HAVE_UMOCKDEV

// glib's headers name a member "signals", which Qt defines as a macro: they go first.
#include <umockdev.h>

#include <linux/usbdevice_fs.h>
#include <sys/ioctl.h>

#include "dmxio/clsKestromDongle.h"
#include "platform/DmxLink.h"
#include "platform/DmxLinkSim.h"
#include "platform/FtdiDmxLink.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Tells the child process from its parent by the preload library the wrapper adds to the
// environment. An unset variable gives a null pointer, which is tested before strstr reads it.
bool underWrapper() {
    const char* p = std::getenv("LD_PRELOAD");
    return p && std::strstr(p, "umockdev-preload");
}

// Bytes 10 and 11 hold the product id, low byte first. addDevice overwrites them in its own copy,
// while controlIn answers with this table as it stands.
const uint8_t kDeviceDescriptor[18] = {18,   1,    0x00, 0x02, 0,    0, 0, 8, 0x03,
                                       0x04, 0x01, 0x60, 0x00, 0x06, 1, 2, 3, 1};
// 9 + 9 + 7 + 7 = 32 bytes, a size that controlIn and addDevice repeat. The endpoints 0x81 and
// 0x02 are the ones onIoctl answers, so a change here needs one there.
const uint8_t kConfigDescriptor[32] = {9,    2, 32,   0, 1,  1,    0,    0xA0, 0x2D, // configuration
                                       9,    4, 0,    0, 2,  0xFF, 0xFF, 0xFF, 2,    // interface
                                       7,    5, 0x81, 2, 64, 0,    0,    7,    5,
                                       0x02, 2, 64,   0, 0}; // endpoints

// State shared between the worker thread, where onIoctl runs, and the test, which reads it through
// FakeUsb. Once the worker has started, access goes through m.
struct FakeChip {
    std::mutex m;
    std::string serial;
    std::vector<uint8_t> bulkOut;        // everything written to endpoint 2
    std::vector<int> stringsAsked;       // string descriptor indexes asked for
    // Each entry owns one reference, taken when the URB is submitted and dropped when it is
    // reaped.
    std::deque<UMockdevIoctlData*> done; // URBs waiting to be reaped
    uint16_t eeprom[64] = {};            // the chip's EEPROM words
};

// Builds a USB string descriptor: total length, type 3, then two bytes per character, low byte
// first. "KS0042" gives 2 + 2 * 6 = 14 bytes. The length has to fit one byte, so 126 characters is
// the limit, and only ASCII comes out right.
std::vector<uint8_t> stringDescriptor(const std::string& s) {
    std::vector<uint8_t> d{static_cast<uint8_t>(2 + 2 * s.size()), 3};
    for (char c : s) {
        d.push_back(static_cast<uint8_t>(c));
        d.push_back(0);
    }
    return d;
}

// Answers a control request that reads from the device, using the 8-byte setup packet. The caller
// holds the lock and cuts the reply to the length asked for. An unknown request gets an empty
// reply, which the caller completes as a transfer of 0 bytes, not as an error.
std::vector<uint8_t> controlIn(FakeChip& chip, const uint8_t* setup) {
    const int request = setup[1];
    const int value = setup[2] | (setup[3] << 8);
    if ((setup[0] & 0x60) == 0) { // standard requests
        if (request == 6) {
            // The high byte is the descriptor type and the low byte its index: 0x0302 asks for
            // string 2.
            const int type = value >> 8, index = value & 0xFF;
            if (type == 1) return {kDeviceDescriptor, kDeviceDescriptor + 18};
            if (type == 2) return {kConfigDescriptor, kConfigDescriptor + 32};
            if (type == 3) {
                // Noted before the answer is chosen, so a request for an index without a string is
                // recorded too.
                chip.stringsAsked.push_back(index);
                // String 0 is not text but the list of language ids, here just 0x0409.
                if (index == 0) return {4, 3, 0x09, 0x04};
                if (index == 1) return stringDescriptor("FTDI");
                if (index == 2) return stringDescriptor("FT232R USB UART");
                if (index == 3) return stringDescriptor(chip.serial);
            }
        }
        if (request == 8) return {1};
        return {};
    }
    if (request == 0x05) return {0x01, 0x60}; // modem status
    if (request == 0x0A) return {16};         // latency timer
    if (request == 0x90) {                    // read EEPROM word wIndex
        // The mask keeps the index within the 64 words; index 64 wraps to word 0. The word goes
        // out low byte first.
        const int index = (setup[4] | (setup[5] << 8)) & 63;
        return {static_cast<uint8_t>(chip.eeprom[index] & 0xFF),
                static_cast<uint8_t>(chip.eeprom[index] >> 8)};
    }
    return {};
}

// The counterpart of the EEPROM read: the setup packet's value field carries the word and its
// index field the address, so there is no data stage to read. Other writes, such as line settings,
// are accepted and have no effect.
void controlOut(FakeChip& chip, const uint8_t* setup) {
    if ((setup[0] & 0x60) == 0x40 && setup[1] == 0x91) // write EEPROM word wIndex
        chip.eeprom[(setup[4] | (setup[5] << 8)) & 63] = static_cast<uint16_t>(setup[2] | (setup[3] << 8));
}

// Plays the kernel's part for the ioctls libusb makes on the device file. The lock is held for the
// whole call, so the test never sees half a transfer. A case that succeeds completes the call and
// returns; one whose argument cannot be resolved breaks out to the common ENOTTY answer at the
// end.
gboolean onIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer user) {
    FakeChip& chip = *static_cast<FakeChip*>(user);
    std::lock_guard<std::mutex> lock(chip.m);
    const gulong request = umockdev_ioctl_client_get_request(client);
    UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client);
    GError* error = nullptr;
    switch (request) {
    case USBDEVFS_GET_CAPABILITIES: {
        UMockdevIoctlData* caps = umockdev_ioctl_data_resolve(arg, 0, sizeof(uint32_t), &error);
        if (!caps) break;
        // No capability bits set: libusb is told that it can count on none of the optional URB
        // features.
        const uint32_t none = 0;
        std::memcpy(caps->data, &none, sizeof none);
        umockdev_ioctl_client_complete(client, 0, 0);
        return TRUE;
    }
    case USBDEVFS_CLAIMINTERFACE:
    case USBDEVFS_RELEASEINTERFACE:
    case USBDEVFS_SETINTERFACE:
    case USBDEVFS_SETCONFIGURATION:
    case USBDEVFS_CLEAR_HALT:
    case USBDEVFS_RESET:
        umockdev_ioctl_client_complete(client, 0, 0);
        return TRUE;
    case USBDEVFS_IOCTL:
    case USBDEVFS_CONNECTINFO:
        // ENODATA tells libusb that no kernel driver is bound to the interface, so there is
        // nothing to detach.
        umockdev_ioctl_client_complete(client, -1, ENODATA);
        return TRUE;
    case USBDEVFS_SUBMITURB: {
        UMockdevIoctlData* urbData = umockdev_ioctl_data_resolve(arg, 0, sizeof(usbdevfs_urb), &error);
        if (!urbData) break;
        auto* urb = reinterpret_cast<usbdevfs_urb*>(urbData->data);
        // Follows the buffer pointer inside the URB. The length is read from the URB itself, so
        // that has to be resolved first.
        UMockdevIoctlData* buf = umockdev_ioctl_data_resolve(urbData, offsetof(usbdevfs_urb, buffer),
                                                             static_cast<gsize>(urb->buffer_length), &error);
        if (!buf) break;
        urb->status = 0;
        urb->actual_length = 0;
        if (urb->type == USBDEVFS_URB_TYPE_CONTROL) {
            // The top bit of the first setup byte gives the direction: set means the device sends
            // data to the host.
            if (buf->data[0] & 0x80) {
                const int want = buf->data[6] | (buf->data[7] << 8);
                std::vector<uint8_t> reply = controlIn(chip, buf->data);
                // The reply goes behind the 8 setup bytes, which buffer_length includes. The
                // smallest of the three sizes wins: a request for 255 bytes of the serial number
                // string gets its 14.
                const int n = std::min<int>({want, static_cast<int>(reply.size()), urb->buffer_length - 8});
                std::memcpy(buf->data + 8, reply.data(), static_cast<size_t>(n));
                urb->actual_length = n;
            } else {
                controlOut(chip, buf->data);
            }
        } else if (urb->endpoint == 0x02) {
            // Appends without ever clearing, so the vector is the history of all bulk writes and a
            // test has to look at its tail or at the growth.
            chip.bulkOut.insert(chip.bulkOut.end(), buf->data, buf->data + urb->buffer_length);
            urb->actual_length = urb->buffer_length;
        } else if (urb->endpoint == 0x81) {
            buf->data[0] = 0x01; // status bytes only: no data waiting
            buf->data[1] = 0x60;
            urb->actual_length = 2;
        }
        // The transfer is already finished here, but libusb learns of it only by reaping. The
        // extra reference keeps the URB data alive after this callback returns.
        g_object_ref(urbData);
        chip.done.push_back(urbData);
        umockdev_ioctl_client_complete(client, 0, 0);
        return TRUE;
    }
    case USBDEVFS_REAPURB:
    case USBDEVFS_REAPURBNDELAY: {
        // EAGAIN means that nothing has finished yet. The blocking form gets the same answer,
        // because waiting here would stop the loop that has to serve the next submission.
        if (chip.done.empty()) {
            umockdev_ioctl_client_complete(client, -1, EAGAIN);
            return TRUE;
        }
        // The argument points at the caller's URB pointer, which gets the
        // address of the URB that finished.
        UMockdevIoctlData* slot = umockdev_ioctl_data_resolve(arg, 0, sizeof(void*), &error);
        if (!slot) break;
        UMockdevIoctlData* urbData = chip.done.front();
        chip.done.pop_front();
        umockdev_ioctl_data_set_ptr(slot, 0, urbData);
        // Dropped only after the pointer has been written to the slot, as this may be the last
        // reference.
        g_object_unref(urbData);
        umockdev_ioctl_client_complete(client, 0, 0);
        return TRUE;
    }
    // Submission finishes a URB at once, so there is never a pending one to cancel; EINVAL is the
    // kernel's answer for a URB that is no longer in flight.
    case USBDEVFS_DISCARDURB:
        umockdev_ioctl_client_complete(client, -1, EINVAL);
        return TRUE;
    default:
        break;
    }
    // Reached by an unknown request, with error still null, or by a failed resolve, which may have
    // set it.
    if (error) g_error_free(error);
    umockdev_ioctl_client_complete(client, -1, ENOTTY);
    return TRUE;
}

// One testbed with the interface and a stranger, the handler running in its own thread.
class FakeUsb {
  public:
    // Sets up the chip before the worker starts, which is why it needs no lock, and returns only
    // when the handler is attached, so a test can open the device at once.
    FakeUsb() {
        bed = umockdev_testbed_new();
        addDevice("1-1", "0403", "6001", "001", "002", "KS0042");
        // Only its product id tells it apart by ids. No ioctl handler is attached to its node, so
        // it can be listed but does not answer requests.
        addDevice("1-2", "0403", "6010", "001", "003", "OTHER1");
        chip.serial = "KS0042";
        // String descriptors at 18, 22 and 42 hex (10, 32 and 14 bytes): the
        // user area runs from 50 hex to the checksum word at 7E hex.
        auto setByte = [this](int b, uint8_t v) {
            // Replaces one half of a 16-bit word: byte 0x0F is in word 7, and being odd it takes
            // the high half, a shift by 8.
            chip.eeprom[b / 2] =
                static_cast<uint16_t>((chip.eeprom[b / 2] & ~(0xFF << (b % 2 * 8))) | (v << (b % 2 * 8)));
        };
        // Offset and length for each string, with 0x80 added to the offset: 0x18 + 10 = 0x22, 0x22
        // + 32 = 0x42, 0x42 + 14 = 0x50. The lengths are those stringDescriptor gives for the
        // three strings.
        const uint8_t pointers[] = {0x98, 10, 0xA2, 32, 0xC2, 14};
        for (int i = 0; i < 6; ++i)
            setByte(0x0E + i, pointers[i]);
        for (int b = 0x50; b < 0x7E; ++b)
            setByte(b, 0xFF);
        // Computed last, as it covers words 0 to 62: each word is XORed in and the sum rotated
        // left by one bit, so 0x8001 becomes 0x0003. Any word set later would make it wrong.
        uint16_t sum = 0xAAAA;
        for (int i = 0; i < 63; ++i) {
            sum ^= chip.eeprom[i];
            sum = static_cast<uint16_t>((sum << 1) | (sum >> 15));
        }
        chip.eeprom[63] = sum;
        // A local captured by reference: the constructor waits below until it is true, and the
        // worker does not touch it after setting it.
        std::atomic<bool> ready{false};
        worker = std::thread([this, &ready] {
            ctx = g_main_context_new();
            // Has to come before the handler is attached, so that its events are delivered to this
            // context and served by the loop in this thread.
            g_main_context_push_thread_default(ctx);
            handler = umockdev_ioctl_base_new();
            g_signal_connect(handler, "handle-ioctl", G_CALLBACK(onIoctl), &chip);
            GError* error = nullptr;
            attached = umockdev_testbed_attach_ioctl(bed, "/dev/bus/usb/001/002", handler, &error);
            if (error) g_error_free(error);
            loop = g_main_loop_new(ctx, FALSE);
            ready = true;
            g_main_loop_run(loop);
            g_main_context_pop_thread_default(ctx);
        });
        while (!ready)
            std::this_thread::yield();
    }
    // The loop has to end before join can return, and the objects the worker uses are released
    // only after that. The chip is a member and goes last of all.
    ~FakeUsb() {
        g_main_loop_quit(loop);
        worker.join();
        g_main_loop_unref(loop);
        g_object_unref(handler);
        g_main_context_unref(ctx);
        g_object_unref(bed);
    }
    // Returns a copy made under the lock, because the handler may append to the original while the
    // test looks at it.
    std::vector<uint8_t> bulkOut() {
        std::lock_guard<std::mutex> lock(chip.m);
        return chip.bulkOut;
    }
    std::vector<uint16_t> eeprom() {
        std::lock_guard<std::mutex> lock(chip.m);
        return {chip.eeprom, chip.eeprom + 64};
    }
    std::vector<int> stringsAsked() {
        std::lock_guard<std::mutex> lock(chip.m);
        return chip.stringsAsked;
    }
    bool attached = false;

  private:
    // Describes one device in umockdev's text format and adds it to the testbed. A failure is
    // reported without ending the constructor; the test then goes on to its check of attached.
    void addDevice(const char* name, const char* vid, const char* pid, const char* bus, const char* dev,
                   const char* serial) {
        uint8_t desc[50];
        std::memcpy(desc, kDeviceDescriptor, 18);
        std::memcpy(desc + 18, kConfigDescriptor, 32);
        // 6010 becomes 0x10 in byte 10 and 0x60 in byte 11. The vendor id is not patched, as both
        // devices share the one in the table.
        desc[10] = static_cast<uint8_t>(std::strtol(pid, nullptr, 16) & 0xFF);
        desc[11] = static_cast<uint8_t>(std::strtol(pid, nullptr, 16) >> 8);
        std::string hex;
        char h[3];
        for (uint8_t b : desc) {
            std::snprintf(h, sizeof h, "%02X", b);
            hex += h;
        }
        const std::string node = std::string("bus/usb/") + bus + "/" + dev;
        // The node path keeps the leading zeros, while atoi removes them for the sysfs attributes:
        // "002" gives devnum 2 and dev 189:2.
        const std::string text =
            std::string("P: /devices/") + name + "\nN: " + node + "\nE: SUBSYSTEM=usb\nE: DEVNAME=/dev/" +
            node + "\nE: DEVTYPE=usb_device\nE: BUSNUM=" + bus + "\nE: DEVNUM=" + dev +
            "\nA: busnum=" + std::to_string(std::atoi(bus)) +
            "\nA: devnum=" + std::to_string(std::atoi(dev)) +
            "\nA: dev=189:" + std::to_string(std::atoi(dev)) + "\nA: idVendor=" + vid +
            "\nA: idProduct=" + pid +
            "\nA: speed=12\nA: bConfigurationValue=1\nA: bNumConfigurations=1\nA: serial=" + serial +
            "\nA: manufacturer=FTDI\nA: product=FT232R USB UART\nH: descriptors=" + hex + "\n";
        GError* error = nullptr;
        if (!umockdev_testbed_add_from_string(bed, text.c_str(), &error)) {
            ADD_FAILURE() << (error ? error->message : "add_from_string failed");
            if (error) g_error_free(error);
        }
    }
    UMockdevTestbed* bed = nullptr;
    UMockdevIoctlBase* handler = nullptr;
    GMainContext* ctx = nullptr;
    GMainLoop* loop = nullptr;
    std::thread worker;
    FakeChip chip;
};

} // namespace

// Runs the checks below in a child process under umockdev-wrapper, which
// redirects libusb's device access to the fake.
TEST(FtdiDmxLink, OpensTheInterfaceByItsIdsAndWritesTheFrameUnderUmockdev) {
    // Without this the child, if run without a filter, would start a child of its own.
    if (underWrapper()) GTEST_SKIP() << "the child runs the checks";
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The wrapper's preload comes before the sanitizer runtime.
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0:verify_asan_link_order=0"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Starts this same test program again, with a filter that picks only the suite below.
    child.start(QStringLiteral("umockdev-wrapper"), {QCoreApplication::applicationFilePath(),
                                                     QStringLiteral("--gtest_filter=FtdiUnderUmockdev.*")});
    ASSERT_TRUE(child.waitForStarted(10000)) << "umockdev-wrapper not found";
    ASSERT_TRUE(child.waitForFinished(60000));
    const QByteArray out = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << out.constData();
    // A skipped test also ends with exit code 0, so the count of passed tests is what proves that
    // the checks ran.
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.constData();
}

TEST(FtdiUnderUmockdev, OpenByIdsAndSerialThenWriteTheFrame) {
    if (!underWrapper()) GTEST_SKIP() << "runs only under umockdev-wrapper";
    // Declared before link, so it is destroyed after it and still answers while link is cleaned
    // up.
    FakeUsb usb;
    ASSERT_TRUE(usb.attached);
    platform::FtdiDmxLink link;
    long handle = 0;
    ASSERT_EQ(link.open(0, handle), platform::LinkOk) << link.lastError().toStdString();
    EXPECT_GT(handle, 0);
    // The serial number was read and used to open that very device.
    const auto asked = usb.stringsAsked();
    // Index 3 is the string descriptor that holds the serial number.
    EXPECT_NE(std::find(asked.begin(), asked.end(), 3), asked.end());

    uint8_t frame[515];
    frame[0] = 0x02;
    frame[1] = 0x00;
    frame[2] = 0x02;
    // Steps of 3 that wrap at 256 (i = 86 gives 258, stored as 2), so neighbouring bytes differ
    // and a frame shifted by one would not match.
    for (int i = 0; i < 512; ++i)
        frame[3 + i] = static_cast<uint8_t>(i * 3);
    int written = 0;
    ASSERT_EQ(link.write(handle, frame, 515, written), platform::LinkOk);
    EXPECT_EQ(written, 515);
    const auto out = usb.bulkOut();
    ASSERT_GE(out.size(), 515u);
    // Compares the tail only, since bulkOut also holds anything written earlier. The size check
    // above keeps end() - 515 within the vector.
    EXPECT_TRUE(std::equal(frame, frame + 515, out.end() - 515));

    // The second FTDI adapter has other ids: it is not counted.
    long other = 0;
    EXPECT_EQ(link.open(1, other), platform::LinkDeviceNotFound);

    // The universe text lives in the EEPROM's user area, checksum kept.
    long size = 0;
    ASSERT_EQ(link.userAreaSize(handle, size), platform::LinkOk);
    // 46 bytes: from the end of the serial number string up to the checksum word.
    EXPECT_EQ(size, 0x7E - 0x50);
    ASSERT_EQ(link.userAreaWrite(handle, reinterpret_cast<const uint8_t*>("0007"), 4), platform::LinkOk)
        << link.lastError().toStdString();
    const auto words = usb.eeprom();
    // Byte 0x50 is word 0x28, and the first character of each pair goes into the low byte, so
    // "0007" fills words 0x28 and 0x29.
    EXPECT_EQ(words[0x28], '0' | ('0' << 8));
    EXPECT_EQ(words[0x29], '0' | ('7' << 8));
    // The same sum as in the FakeUsb constructor, taken over the words now in the chip: a write to
    // the user area has to renew word 63 as well.
    uint16_t sum = 0xAAAA;
    for (int i = 0; i < 63; ++i) {
        sum ^= words[static_cast<size_t>(i)];
        sum = static_cast<uint16_t>((sum << 1) | (sum >> 15));
    }
    EXPECT_EQ(words[63], sum);
    uint8_t back[16] = {};
    int got = 0;
    ASSERT_EQ(link.userAreaRead(handle, back, 16, got), platform::LinkOk);
    EXPECT_EQ(got, 16);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(back), 4), QByteArray("0007"));
    // One byte more than the 46 available. As back holds just 16 bytes, the length has to be
    // refused before any data is read.
    EXPECT_EQ(link.userAreaWrite(handle, back, 47), platform::LinkInvalidParameter);
    // Gives the device back before the interface object below opens it again.
    EXPECT_EQ(link.close(handle), platform::LinkOk);

    // The interface object over the same backend: open sequence, then a frame.
    platform::ScopedDmxLink scoped(&link);
    // Created after scoped has put link in place, so that it works through this backend.
    clsKestromDongle d;
    ASSERT_EQ(d.openPort(0), platform::LinkOk);
    // The stored "0007" comes back without its leading zeros.
    EXPECT_EQ(d.readUserMemory(), QStringLiteral("7"));
    EXPECT_TRUE(d.writeUniverse(12));
    EXPECT_EQ(d.myUniverseNumber, 12);
    // Earlier frames are still in the history, so the new one is found by its offset. The exact
    // growth of 515 shows that one frame and nothing else was written.
    const size_t before = usb.bulkOut().size();
    platform::Arr<long> levels(1, 512, 0);
    levels(1) = 255;
    levels(512) = 17;
    EXPECT_EQ(d.sendDmxData(levels), platform::LinkOk);
    const auto sent = usb.bulkOut();
    ASSERT_EQ(sent.size(), before + 515);
    EXPECT_EQ(sent[before], 0x02);
    EXPECT_EQ(sent[before + 2], 0x02);
    // Channel 1 follows the three leading bytes, and channel 512 is at 3 + 511 = 514, the last
    // byte of the frame.
    EXPECT_EQ(sent[before + 3], 255);
    EXPECT_EQ(sent[before + 514], 17);
    d.closeUSB();
}

#endif
