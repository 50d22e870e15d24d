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

OutputThread::~OutputThread() {
    stop();
}

void OutputThread::start(int periodMs) {
    setPeriod(periodMs);
    if (running_.load()) return;
    {
        std::lock_guard<std::mutex> g(handover_);
        stopping_ = false;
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
}

void OutputThread::publish() {
    if (!running_.load()) {
        // Stepped by hand: the frame goes out now, on this thread.
        std::lock_guard<std::recursive_mutex> d(devices_);
        std::swap(back_, front_);
        haveFront_ = true;
        send(front_);
        return;
    }
    {
        std::lock_guard<std::mutex> g(handover_);
        // Two frames within one send: the older one never reaches the wire.
        if (havePending_) ++framesLost_;
        std::swap(back_, pending_);
        havePending_ = true;
        publishedAt_ = Clock::now();
    }
    wake_.notify_one();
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
    // A frame that comes early after a late one waits at most this long for
    // its even place, and the places creep back towards the ticks by the
    // slack each frame: the wire stays even without holding a press back.
    constexpr auto maxHold = std::chrono::microseconds(1500);
    constexpr auto slack = std::chrono::microseconds(100);
    auto lastSend = Clock::now();
    for (;;) {
        // A frame goes out as its tick ends; the last one again only when the
        // tick is a quarter interval late, so the refresh never stops.
        const auto period = std::chrono::milliseconds(periodMs_.load());
        const auto repeatAt = lastSend + period + period / 4;
        bool fresh = false;
        {
            std::unique_lock<std::mutex> g(handover_);
            wake_.wait_until(g, repeatAt, [this] { return stopping_ || havePending_; });
            if (stopping_) return;
            if (havePending_) {
                const auto hold = std::min<Clock::duration>(maxHold, period / 4);
                const auto even = lastSend + period - slack;
                const auto sendAt = std::min(std::max(publishedAt_, even), publishedAt_ + hold);
                // A frame that comes meanwhile takes this one's place.
                if (wake_.wait_until(g, sendAt, [this] { return stopping_; })) return;
            }
        }
        const auto started = Clock::now();
        {
            // The devices first, then the hand-over: the order forgetSinks takes them.
            std::lock_guard<std::recursive_mutex> d(devices_);
            {
                std::lock_guard<std::mutex> g(handover_);
                if (havePending_) {
                    std::swap(pending_, front_);
                    havePending_ = false;
                    haveFront_ = true;
                    fresh = true;
                }
            }
            if (haveFront_) {
                if (!fresh) ++framesRepeated_;
                send(front_);
            }
        }
        // Repeats keep their spacing while the tick stays away; after a long
        // stall (the machine suspended) they start again from now.
        if (fresh || repeatAt + period < started)
            lastSend = started;
        else
            lastSend = repeatAt;
    }
}

OutputThread& outputThread() {
    static OutputThread wire;
    return wire;
}

} // namespace playback
