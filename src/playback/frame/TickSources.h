#pragma once
// The master tick is an ordered list of tick sources. The frame window hosts
// the list and runs it once a tick; each source is handed the frame's
// buffers. The built-in places keep the tick's order (playbacks write the
// levels, the frame send puts them out, the displays and pollers read what
// went out, step commands run last, outside the output work); a subsystem
// that needs the tick takes a place between them.
#include "platform/Arr.h"

#include <QtGlobal>
#include <functional>
#include <limits>
#include <vector>

namespace playback {

struct TickBuffers {
    platform::Arr<qint32>& dmxValues;            // the levels the playbacks write
    const platform::Arr<qint32>& lastSentValues; // the frame the send put out
};

class TickSource {
  public:
    virtual ~TickSource() = default;
    virtual void runTick(TickBuffers& frame) = 0;
};

// A source made of one function, for the frame's own steps and for tests.
class FunctionTickSource : public TickSource {
  public:
    explicit FunctionTickSource(std::function<void(TickBuffers&)> run) : run_(std::move(run)) {}
    void runTick(TickBuffers& frame) override { run_(frame); }

  private:
    std::function<void(TickBuffers&)> run_;
};

namespace tickorder {
constexpr int playbacks = 100;
constexpr int frameSend = 200;
constexpr int windows = 250; // the hidden playbacks that ran, shown once the frame is out
constexpr int paletteDisplay = 300;
constexpr int visualizer = 350; // the 3D view follows what went out
constexpr int pollers = 400;    // matrix preview, clock and timers, fade-delay check
constexpr int stepCommands = 500;
} // namespace tickorder

class TickSourceList {
  public:
    // Runs `source` at `order`, after the sources already at that order. A
    // source is in the list once: adding it again raises ErrInvalidCall.
    void add(int order, TickSource& source);
    void remove(TickSource& source);
    bool contains(const TickSource& source) const;
    // Every source in order, up to those at `lastOrder`. A source added while
    // the list runs runs from the next tick; one removed meanwhile is not run
    // again.
    void run(TickBuffers& frame, int lastOrder = std::numeric_limits<int>::max());
    std::vector<int> orders() const;

  private:
    struct Entry {
        int order;
        TickSource* source;
    };
    std::vector<Entry> entries_;
    std::vector<Entry> running_;
};

} // namespace playback
