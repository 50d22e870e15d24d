#pragma once
// Services of the DMX interfaces: the USB-to-DMX interfaces and the Art-Net
// node. Implemented by DmxMain.
#include "core/Services.h"

#include <vector>

class OutputSink;

namespace services {

class DmxInterfaces {
  public:
    static constexpr const char* serviceName = "DMX interfaces";
    virtual ~DmxInterfaces() = default;

    // Where this tick's frames go: every interface of the last detection
    // (while one opened), then one Art-Net sink per universe of the show
    // (while Art-Net is on). Valid until the next detection.
    virtual std::vector<OutputSink*> outputSinks() {
        absent(serviceName);
        return {};
    }
    // Called by the frame after each send: runs a re-detection that an
    // interface asked for during the send.
    virtual void afterFrameSend() { absent(serviceName); }
    // Main.clkKestromDmxDongle_Click.
    virtual void clkKestromDmxDongle_Click() { absent(serviceName); }
    virtual void startArtNet() { absent(serviceName); }
    virtual void stopArtnet() { absent(serviceName); }
    // Start-up step: open the interfaces, start Art-Net when [ArtNet] "Enabled".
    virtual void startUp() { clkKestromDmxDongle_Click(); }
};

inline DmxInterfaces& dmxInterfaces() {
    return get<DmxInterfaces>();
}

} // namespace services
