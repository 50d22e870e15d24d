#pragma once
// The wire: the thread that puts each finished frame out to the USB-to-DMX
// interfaces and Art-Net, so that no window on the user-interface thread can
// pause the output.
//
// The frame send (user-interface thread) fills the back frame and publishes
// it; the thread sends it at once, so the tick that made it is its deadline
// (a frame that comes early after a late one waits a few milliseconds at most
// for its even place).
// When no new frame has come for an interval and a quarter (the
// user-interface thread is late) it sends the last one again. Only the thread
// calls the sinks while it runs; every other use of a device from the
// user-interface thread (detection, timing, input, the Art-Net node's start,
// stop and poll replies) holds the devices (holdDevices()), and whatever
// changes the set of sinks first drops the frames held (forgetSinks()).
//
// Until start() (tests: the tick is stepped by hand) publish() sends the
// frame at once on the caller's thread, so a frame send is seen whole by the
// next line of a test.
#include <QString>
#include <QStringList>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

class OutputSink;

namespace playback {

// One tick's output: the universes built by the frame send and, in order,
// which sink gets which of them.
struct WireFrame {
    struct Packet {
        OutputSink* sink = nullptr;
        int universe = 0;
        bool follower = false; // sent through sendUniverse (the node that follows the interfaces)
        int levels = 0;        // index into universes
    };
    std::vector<std::array<uint8_t, 512>> universes;
    std::vector<Packet> packets;
    int universeCount = 0; // universes in use (the vector keeps its capacity)

    void clear() {
        packets.clear();
        universeCount = 0;
    }
    // A fresh universe to fill; its index for the packets.
    int addUniverse() {
        if (universeCount == static_cast<int>(universes.size())) universes.emplace_back();
        return universeCount++;
    }
};

class OutputThread {
  public:
    OutputThread() = default;
    ~OutputThread();
    OutputThread(const OutputThread&) = delete;
    OutputThread& operator=(const OutputThread&) = delete;

    // Starts the thread with the tick's period; from then on publish() only
    // hands over. Stop waits for the send in progress.
    void start(int periodMs);
    void stop();
    bool running() const { return running_.load(); }
    // The master tick's interval: how long the thread waits for a new frame
    // before it repeats the last.
    void setPeriod(int periodMs);
    int period() const { return periodMs_.load(); }

    // User-interface thread: the frame to fill, then publish() hands it over.
    WireFrame& back() { return back_; }
    void publish();

    // Drops every frame held, waiting for a send in progress: called before
    // a sink is removed or changes what it is (a detection, Art-Net stopped).
    void forgetSinks();
    // Keeps the thread from the devices while the caller works them.
    std::unique_lock<std::recursive_mutex> holdDevices() {
        return std::unique_lock<std::recursive_mutex>(devices_);
    }

    // The failures of sends since the last call, each text once, for the
    // caller to report on its own thread.
    QStringList takeErrors();

    // Frames put on the wire, how many of them repeated the previous one
    // because no new frame had come in time, and how many published frames
    // never went out because a newer one came before the wire was free.
    long framesSent() const { return framesSent_.load(); }
    long framesRepeated() const { return framesRepeated_.load(); }
    long framesLost() const { return framesLost_.load(); }

  private:
    void run();
    void send(const WireFrame& frame);

    WireFrame back_;    // filled by the user-interface thread
    WireFrame pending_; // the newest published frame
    WireFrame front_;   // the frame on the wire
    bool havePending_ = false;
    std::chrono::steady_clock::time_point publishedAt_;
    bool haveFront_ = false;

    std::mutex handover_; // pending_, havePending_, stopping_, errors_
    std::condition_variable wake_;
    std::recursive_mutex devices_; // held while the sinks are called
    std::thread thread_;
    std::atomic<bool> running_{false};
    bool stopping_ = false;
    std::atomic<int> periodMs_{50};
    std::atomic<long> framesSent_{0};
    std::atomic<long> framesRepeated_{0};
    std::atomic<long> framesLost_{0};
    QStringList errors_;
};

// The program's wire.
OutputThread& outputThread();

} // namespace playback
