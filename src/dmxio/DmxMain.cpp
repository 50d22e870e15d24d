#include "dmxio/DmxMain.h"
#include "core/ShowLimits.h"

#include "core/Main.h"
#include "core/ShowIO.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/AppShell.h"
#include "core/services/DmxInterfaces.h"
#include "core/services/PlaybackFrame.h"
#include "dmxio/ShowAccess.h"
#include "dmxio/clsArtNet.h"
#include "dmxio/clsKestromDongle.h"
#include "platform/Dialogs.h"
#include "platform/DmxLink.h"
#include "platform/Error.h"
#include "platform/Numeric.h"
#include "platform/ProgramFolder.h"
#include "playback/frame/OutputThread.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTimer>
#include <atomic>

namespace DmxMain {

clsKestromDongle* currentDmxClass = nullptr;

namespace {
bool g_detecting = false;
// Set from the wire's thread when an interface keeps failing.
std::atomic<bool> g_redetectPending{false};

QString zlcIni() {
    return miscGlobalFunctions::settingsFile();
}

void setTick(bool on) {
    services::playbackFrame().setTickEnabled(on);
}
void setCaption(const QString& text) {
    services::playbackFrame().setCaption(text);
}

std::vector<std::unique_ptr<ArtNetUniverseSink>>& artNetSinks() {
    static std::vector<std::unique_ptr<ArtNetUniverseSink>> v;
    return v;
}
} // namespace

std::vector<std::shared_ptr<clsKestromDongle>>& dmxDongleCollection() {
    static std::vector<std::shared_ptr<clsKestromDongle>> c;
    return c;
}

clsKestromDongle* dongleAt(int k) {
    auto& c = dmxDongleCollection();
    return (k >= 1 && k <= static_cast<int>(c.size())) ? c[static_cast<size_t>(k - 1)].get() : nullptr;
}

bool detectingInterfaces() {
    return g_detecting;
}

QString noOutputCaption() {
    return QStringLiteral("CorvantaDMX DMX Software No DMX Output ") + showio::versionText();
}

void closeAllDmxInterfaces() {
    playback::outputThread().forgetSinks();
    auto& c = dmxDongleCollection();
    currentDmxClass = nullptr;
    while (!c.empty()) {
        c.back()->closeUSB();
        c.pop_back();
    }
}

void stopDMXOutput() {
    Main::DMXDongle = false;
    playback::outputThread().forgetSinks();
    if (!services::appShell().oneConsole())
        setCaption(QStringLiteral("Dmx to USB Interface Disconected, Please Check USB Cable"));
}

void clkKestromDmxDongle_Click() {
    if (g_detecting) return;
    g_detecting = true;
    g_redetectPending = false;
    // Whatever ends the detection, the guard and the tick come back.
    struct Restore {
        ~Restore() {
            g_detecting = false;
            setTick(true);
        }
    } restore;
    setTick(false);
    closeAllDmxInterfaces();
    stopDMXOutput();
    platform::setDmxUsbIds(miscGlobalFunctions::readIniValue(
        zlcIni(), QStringLiteral("DMX"), QStringLiteral("USB Ids"), QStringLiteral("0403:6001")));
    auto& c = dmxDongleCollection();
    std::shared_ptr<clsKestromDongle> working;
    int tries = 0;
    while (static_cast<int>(c.size()) < kMaxInterfaces) {
        if (!working) working = std::make_shared<clsKestromDongle>();
        long status = working->openPort(static_cast<long>(c.size()));
        working->dmxReadSerialNumber();
        working->readUserMemory();
        const long channels = dmxio::channelCount();
        if (working->myUniverseNumber * showlimits::channelsPerUniverse > channels)
            working->myUniverseNumber = channels / showlimits::channelsPerUniverse;
        if (status == platform::LinkInvalidHandle) status = platform::LinkDeviceNotFound;
        // A device that keeps failing ends the search as a missing one would.
        if (status != platform::LinkOk && status != platform::LinkDeviceNotFound && ++tries >= kOpenTries)
            status = platform::LinkDeviceNotFound;
        if (status == platform::LinkDeviceNotFound) {
            if (c.empty()) {
                setCaption(noOutputCaption());
                miscGlobalFunctions::showStatusText(noOutputCaption());
            }
            break;
        }
        if (status == platform::LinkOk) {
            Main::DMXDongle = true;
            c.push_back(std::move(working));
            working.reset();
            tries = 0;
        }
    }
}

void requestRedetection() {
    if (g_redetectPending.exchange(true)) return;
    // If the frame does not call afterFrameSend, the event loop runs it once
    // the tick has returned.
    if (auto* app = QCoreApplication::instance()) QTimer::singleShot(0, app, [] { afterFrameSend(); });
}

bool redetectionPending() {
    return g_redetectPending;
}

void afterFrameSend() {
    if (!g_redetectPending || g_detecting) return;
    clkKestromDmxDongle_Click();
}

clsArtNet& myArtnet() {
    static clsArtNet node;
    return node;
}

void startArtNet() {
    playback::outputThread().forgetSinks();
    artNetSinks().clear();
    try {
        const QString card = miscGlobalFunctions::readIniValue(
            zlcIni(), QStringLiteral("ArtNet"), QStringLiteral("NetworkCard"), QStringLiteral("127.0.0.1"));
        Main::artNetEnabled = myArtnet().ArtNet_InitNode(card) != 0;
        if (!Main::artNetEnabled) {
            platform::notify(QStringLiteral("Error setting up ArtNet Drivers: ") + myArtnet().lastStatus());
            // The notice may be closed unread: the title keeps saying it.
            miscGlobalFunctions::showStatusText(myArtnet().lastStatus());
        }
    } catch (const platform::Error& e) {
        Main::artNetEnabled = false;
        platform::notify(QStringLiteral("Error setting up ArtNet Drivers: ") + e.description());
    }
}

void stopArtnet() {
    Main::artNetEnabled = false;
    playback::outputThread().forgetSinks();
    artNetSinks().clear();
    myArtnet().close();
}

void startUp() {
    clkKestromDmxDongle_Click();
    const QString on = miscGlobalFunctions::readIniValue(zlcIni(), QStringLiteral("ArtNet"),
                                                         QStringLiteral("Enabled"), QStringLiteral("0"))
                           .trimmed();
    if (platform::val(on) != 0 || on.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) startArtNet();
}

std::vector<OutputSink*> outputSinks() {
    std::vector<OutputSink*> out;
    if (Main::DMXDongle)
        for (auto& d : dmxDongleCollection())
            out.push_back(d.get());
    if (Main::artNetEnabled) {
        auto& sinks = artNetSinks();
        const long universes = dmxio::channelCount() / showlimits::channelsPerUniverse;
        // Grown, never shrunk while Art-Net runs: a universe a Load drops must
        // still have its sink for the dark frames the send gives it (a node
        // holds the last frame it was sent). The send skips a sink beyond the
        // show's universes otherwise, and the sinks already handed to the wire
        // stay where they are.
        for (long u = static_cast<long>(sinks.size()) + 1; u <= universes; ++u)
            sinks.push_back(std::make_unique<ArtNetUniverseSink>(myArtnet(), static_cast<int>(u)));
        for (auto& s : sinks)
            out.push_back(s.get());
    }
    return out;
}

namespace {
class Service final : public services::DmxInterfaces {
  public:
    std::vector<OutputSink*> outputSinks() override { return DmxMain::outputSinks(); }
    void afterFrameSend() override { DmxMain::afterFrameSend(); }
    void clkKestromDmxDongle_Click() override { DmxMain::clkKestromDmxDongle_Click(); }
    void startArtNet() override { DmxMain::startArtNet(); }
    void stopArtnet() override { DmxMain::stopArtnet(); }
    void startUp() override { DmxMain::startUp(); }
};
} // namespace

services::DmxInterfaces& service() {
    static Service s;
    return s;
}

} // namespace DmxMain
