#pragma once
// The wire: the thread that puts each finished frame out to the USB-to-DMX
// interfaces and Art-Net, so that no window on the user-interface thread can
// pause the output or bend its spacing.
//
// The wire keeps its own time: it sends at even deadlines of the steady
// clock, one interval apart, and never at another moment. At each deadline
// it sends the newest frame published since the last one, or the last one
// again when none came (the tick was late). The frame send (user-interface
// thread) fills the back frame and publishes it; publish() answers the
// deadline the frame will go out at, which the master tick aims its next
// firing from. Only the thread calls the sinks while it runs; every other use
// of a device from the user-interface thread (detection, timing, input, the
// Art-Net node's start, stop and poll replies) holds the devices
// (holdDevices()), and whatever changes the set of sinks first drops the
// frames held (forgetSinks()).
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

// The wire's deadlines, one interval apart. Apart from the thread, so its
// arithmetic can be held by a test without one.
class WireClock {
  public:
    using Clock = std::chrono::steady_clock;
    // The first deadline comes an interval after `now`.
    void start(Clock::time_point now, Clock::duration period);
    Clock::time_point next() const { return next_; }
    Clock::duration period() const { return period_; }
    // The thread kept the deadline next() at `now` (on time or late): the
    // one after it. Deadlines a stall has passed are dropped, the grid keeps
    // its phase, so the next one is still in the future.
    void advance(Clock::time_point now);
    // A new interval counts from the last deadline kept.
    void setPeriod(Clock::duration period);

  private:
    Clock::time_point last_{};
    Clock::time_point next_{};
    Clock::duration period_{std::chrono::milliseconds(50)};
};

class OutputThread {
  public:
    using Clock = std::chrono::steady_clock;
    OutputThread() = default;
    ~OutputThread();
    OutputThread(const OutputThread&) = delete;
    OutputThread& operator=(const OutputThread&) = delete;

    // Starts the thread at the period it was told; from then on publish()
    // only hands over. Stop waits for the send in progress.
    void start();
    void start(int periodMs) {
        setPeriod(periodMs);
        start();
    }
    void stop();
    bool running() const { return running_.load(); }
    // The master tick tells the wire its interval, the spacing of the
    // deadlines; a new one counts from the last deadline kept.
    void setPeriod(int periodMs);
    int period() const { return periodMs_.load(); }

    // User-interface thread: the frame to fill, then publish() hands it over
    // and answers the deadline it goes out at (now, while the thread is not
    // running).
    WireFrame& back() { return back_; }
    Clock::time_point publish();
    // The next deadline the thread will keep (now while it is not running).
    Clock::time_point nextDeadline();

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
    // because no new frame had come by their deadline, and how many published
    // frames never went out because a newer one came before their deadline.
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
    bool haveFront_ = false;
    WireClock clock_; // the deadlines, under handover_

    std::mutex handover_; // pending_, havePending_, clock_, stopping_, errors_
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
