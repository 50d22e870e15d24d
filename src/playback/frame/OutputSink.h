#pragma once
// Where the frame send delivers each universe: a USB-to-DMX interface, the
// Art-Net node, or a capturing sink in tests. One sink's failure never stops
// the others.
#include <QString>
#include <cstdint>

namespace playback {
class OutputThread;
}

class OutputSink {
  public:
    virtual ~OutputSink() = default;
    // Only sinks in output mode get frames (an interface switched to input does not).
    virtual bool inOutputMode() const { return true; }
    // 1-based universe this sink carries.
    virtual int universeNumber() const = 0;
    // The 512 levels (0..255) of that universe, after inversion and blind values.
    // Throws platform::Error on a device error.
    virtual void sendDmxData(const uint8_t* levels512) = 0;
    virtual QString sinkName() const { return QString(); }
    // Around each frame send, once per sink: between the two a sink may hold
    // what it was sent and deliver it all at the end (the Art-Net node sends
    // a frame's universes as one batch). endFrame throws as sendDmxData does.
    virtual void beginFrame() {}
    virtual void endFrame() {}

    // A sink that follows the interfaces (the Art-Net node) gets a universe
    // only right after an interface in output mode was sent it, through
    // sendUniverse; its universeNumber() is the universe it carries, or 0 for
    // every universe. So with no interface in output mode it gets nothing,
    // and two interfaces on one universe send it twice.
    virtual bool followsInterfaces() const { return false; }
    virtual void sendUniverse(int universe, const uint8_t* levels512) {
        (void)universe;
        sendDmxData(levels512);
    }

  private:
    // Which frame send last counted this sink among its own, so that it finds
    // each sink once without a search.
    friend class playback::OutputThread;
    std::uint64_t frameMark_ = 0;
};
