#pragma once
// The console window's side of the DMX interfaces: the interface collection,
// the detection that rebuilds it, the Art-Net node and its switch, and the
// list of output sinks the frame send serves each tick.
#include <QString>
#include <memory>
#include <vector>

class clsKestromDongle;
class clsArtNet;
class OutputSink;
namespace services {
class DmxInterfaces;
}

namespace DmxMain {

// Main.dmxDongleCollection: the open interfaces in the order they were opened;
// position k (from 1) is element k - 1.
std::vector<std::shared_ptr<clsKestromDongle>>& dmxDongleCollection();
// Interface at position k (from 1), or nullptr.
clsKestromDongle* dongleAt(int k);
// Main.currentDmxClass: the interface a caller is working on.
extern clsKestromDongle* currentDmxClass;

// Main.clkKestromDmxDongle_Click: detects and opens every interface. The
// re-entry guard and the master tick are restored on every way out.
void clkKestromDmxDongle_Click();
bool detectingInterfaces();
// modMouseWheel.closeAllDmxInterfaces.
void closeAllDmxInterfaces();
// frmPlayBackManager.stopDMXOutput: no frames until a detection opens one.
void stopDMXOutput();
// Tries of one device number that answers neither "opened" nor "not found".
constexpr int kOpenTries = 3;
// Devices beyond this many are not looked for.
constexpr int kMaxInterfaces = 32;

// An interface met too many I/O errors: one re-detection runs after the tick
// (from afterFrameSend, or from the event loop, whichever comes first).
void requestRedetection();
bool redetectionPending();
void afterFrameSend();

// The caption shown when no interface is found.
QString noOutputCaption();

// Main.myArtnet, created on first use. Main::DMXDongle and
// Main::artNetEnabled are set here and read by all.
clsArtNet& myArtnet();
// Main.startArtNet: starts the node on [ArtNet] "NetworkCard" (default
// 127.0.0.1); a failure is reported and leaves Art-Net off.
void startArtNet();
// Main.stopArtnet: closes the node's socket and stops Art-Net output.
void stopArtnet();
// The start-up step: open the interfaces; start Art-Net when [ArtNet]
// "Enabled" is set.
void startUp();

// The sinks of this tick: the interfaces (while Main::DMXDongle), then one Art-Net
// sink per universe of the show (while Art-Net is on).
std::vector<OutputSink*> outputSinks();

// The DMX interfaces' service, registered by installAllSeams().
services::DmxInterfaces& service();

} // namespace DmxMain
