#pragma once
// Services of the DMX interfaces: the USB-to-DMX interfaces and the Art-Net
// node. Implemented by DmxMain.
#include "core/Services.h"

#include <vector>

class OutputSink;

namespace services {

class AbsentDmxInterfaces;

class DmxInterfaces {
  public:
    using Absent = AbsentDmxInterfaces;
    static constexpr const char* serviceName = "DMX interfaces";
    virtual ~DmxInterfaces() = default;

    // Where this tick's frames go: every interface of the last detection
    // (while one opened), then one Art-Net sink per universe of the show
    // (while Art-Net is on). Valid until the next detection.
    virtual std::vector<OutputSink*> outputSinks() = 0;
    // Called by the frame after each send: runs a re-detection that an
    // interface asked for during the send.
    virtual void afterFrameSend() = 0;
    // Main.clkKestromDmxDongle_Click.
    virtual void clkKestromDmxDongle_Click() = 0;
    virtual void startArtNet() = 0;
    virtual void stopArtnet() = 0;
    // Start-up step: open the interfaces, start Art-Net when [ArtNet] "Enabled".
    virtual void startUp() = 0;
};

// The DMX interfaces absent: what the console answers before installAllSeams()
// and in tests that start below the windows.
class AbsentDmxInterfaces : public DmxInterfaces {
  public:
    std::vector<OutputSink*> outputSinks() override { return {}; }
    void afterFrameSend() override {}
    void clkKestromDmxDongle_Click() override {}
    void startArtNet() override {}
    void stopArtnet() override {}
    void startUp() override { clkKestromDmxDongle_Click(); }
};

inline DmxInterfaces& dmxInterfaces() {
    return get<DmxInterfaces>();
}

} // namespace services
