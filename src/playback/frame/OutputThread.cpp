#include "playback/frame/OutputThread.h"

#include "core/ErrorReport.h"
#include "platform/ThreadPriority.h"
#include "playback/frame/OutputSink.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <utility>

namespace playback {

namespace {
using Clock = std::chrono::steady_clock;

QString failureText(const OutputSink& sink, const std::exception& e) {
    return QStringLiteral("sendDmxFrame ") + sink.sinkName() + QStringLiteral(": ") + errorText(e);
}
} // namespace

void WireClock::start(Clock::time_point now, Clock::duration period) {
    period_ = std::max<Clock::duration>(period, std::chrono::microseconds(100));
    last_ = now;
    next_ = now + period_;
}

void WireClock::advance(Clock::time_point now) {
    last_ = next_;
    next_ = last_ + period_;
    if (next_ <= now) {
        // A stall: the deadlines it passed are gone, the grid's phase stays.
        const auto missed = (now - last_) / period_;
        last_ += missed * period_;
        next_ = last_ + period_;
    }
}

void WireClock::setPeriod(Clock::duration period) {
    period_ = std::max<Clock::duration>(period, std::chrono::microseconds(100));
    next_ = last_ + period_;
}

OutputThread::~OutputThread() {
    stop();
}

void OutputThread::start() {
    if (running_.load()) return;
    {
        std::lock_guard<std::mutex> g(handover_);
        stopping_ = false;
        clock_.start(Clock::now(), std::chrono::milliseconds(periodMs_.load()));
    }
    running_ = true;
    thread_ = std::thread([this] { run(); });
}

void OutputThread::stop() {
    if (!running_.load()) return;
    {
        std::lock_guard<std::mutex> g(handover_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    running_ = false;
}

void OutputThread::setPeriod(int periodMs) {
    periodMs_ = std::max(1, periodMs);
    {
        std::lock_guard<std::mutex> g(handover_);
        if (clock_.period() == std::chrono::milliseconds(periodMs_.load())) return;
        clock_.setPeriod(std::chrono::milliseconds(periodMs_.load()));
    }
    wake_.notify_all();
}

OutputThread::Clock::time_point OutputThread::publish() {
    if (!running_.load()) {
        // Stepped by hand: the frame goes out now, on this thread.
        std::lock_guard<std::recursive_mutex> d(devices_);
        std::swap(back_, front_);
        haveFront_ = true;
        send(front_);
        return Clock::now();
    }
    std::lock_guard<std::mutex> g(handover_);
    // Two frames before one deadline: the older one never reaches the wire.
    if (havePending_) ++framesLost_;
    std::swap(back_, pending_);
    havePending_ = true;
    return clock_.next();
}

OutputThread::Clock::time_point OutputThread::nextDeadline() {
    if (!running_.load()) return Clock::now();
    std::lock_guard<std::mutex> g(handover_);
    return clock_.next();
}

void OutputThread::forgetSinks() {
    std::lock_guard<std::recursive_mutex> d(devices_);
    std::lock_guard<std::mutex> g(handover_);
    havePending_ = false;
    haveFront_ = false;
    pending_.clear();
    front_.clear();
    back_.clear();
}

QStringList OutputThread::takeErrors() {
    std::lock_guard<std::mutex> g(handover_);
    QStringList out;
    out.swap(errors_);
    return out;
}

void OutputThread::send(const WireFrame& frame) {
    // One sink's failure never keeps the frame from the others.
    QStringList failed;
    static std::atomic<std::uint64_t> sends{0};
    const std::uint64_t mark = ++sends;
    thread_local std::vector<OutputSink*> sinks; // each once; the storage stays
    sinks.clear();
    for (const WireFrame::Packet& p : frame.packets)
        if (std::exchange(p.sink->frameMark_, mark) != mark) sinks.push_back(p.sink);
    for (OutputSink* s : sinks)
        s->beginFrame();
    for (const WireFrame::Packet& p : frame.packets) {
        const uint8_t* levels = frame.universes[static_cast<size_t>(p.levels)].data();
        try {
            if (p.follower)
                p.sink->sendUniverse(p.universe, levels);
            else
                p.sink->sendDmxData(levels);
        } catch (const std::exception& e) {
            failed << failureText(*p.sink, e);
        }
    }
    for (OutputSink* s : sinks) {
        try {
            s->endFrame();
        } catch (const std::exception& e) {
            failed << failureText(*s, e);
        }
    }
    ++framesSent_;
    if (failed.isEmpty()) return;
    std::lock_guard<std::mutex> g(handover_);
    for (const QString& f : failed)
        if (!errors_.contains(f)) errors_ << f;
}

void OutputThread::run() {
    // On a busy machine an ordinary thread can wait tens of milliseconds for
    // a processor; the wire must not.
    platform::makeThisThreadTimeCritical();
    // A sleeping processor (a virtual machine's above all) can take a
    // millisecond or two to wake the thread: it sleeps until a little before
    // the deadline and spins the rest of the way.
    constexpr auto spin = std::chrono::microseconds(1500);
    for (;;) {
        {
            std::unique_lock<std::mutex> g(handover_);
            // A new interval moves the deadline: wait again for the one it gives.
            for (;;) {
                if (stopping_) return;
                const auto deadline = clock_.next();
                const auto early = deadline - std::min<Clock::duration>(spin, clock_.period() / 4);
                if (Clock::now() < early) {
                    wake_.wait_until(g, early);
                    continue;
                }
                g.unlock();
                while (Clock::now() < deadline)
                    std::atomic_signal_fence(std::memory_order_seq_cst);
                g.lock();
                if (stopping_) return;
                if (clock_.next() == deadline) break;
            }
        }
        // The devices first, then the hand-over: the order forgetSinks takes them.
        std::lock_guard<std::recursive_mutex> d(devices_);
        bool fresh = false;
        {
            std::lock_guard<std::mutex> g(handover_);
            if (stopping_) return;
            if (havePending_) {
                std::swap(pending_, front_);
                havePending_ = false;
                haveFront_ = true;
                fresh = true;
            }
            // A frame published from here on waits for the next deadline.
            clock_.advance(Clock::now());
        }
        if (!haveFront_) continue;
        if (!fresh) ++framesRepeated_;
        send(front_);
    }
}

OutputThread& outputThread() {
    static OutputThread wire;
    return wire;
}

} // namespace playback
