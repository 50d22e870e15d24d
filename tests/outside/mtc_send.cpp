// A MIDI time-code sender on a JACK server, for the outside walk: a client
// with one MIDI output port that sends quarter-frame messages (25 frames a
// second) once it reads "go" on its standard input.
//
//   mtc_send <client name> <segment>...
//
// Each segment is first:last:seconds, frames counted from 00:00:00:00: the
// codes first to last, each one sent whole as its eight quarter frames
// spread over `seconds` (0.08 sends two frames' worth a frame, as a player
// at half speed; longer holds each code for the walk to tell them apart).
// For every code sent whole it prints "<monotonic seconds> hh:mm:ss:ff",
// the moment its last quarter frame went to the server, and "done" at the
// end; then it holds the last code until its input closes.
#include <jack/jack.h>
#include <jack/midiport.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Message {
    jack_time_t due; // microseconds after the start
    unsigned char data;
    int code;      // the code this quarter frame belongs to
    bool last;     // the eighth of its code
    double sentAt; // monotonic seconds, written by the callback
};

jack_port_t* port = nullptr;
std::vector<Message> plan;
std::atomic<size_t> sent{0};
std::atomic<bool> going{false};
jack_time_t startedAt = 0;

double monotonic() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

unsigned char piece(int code, int n) {
    const int frames = code % 25, seconds = code / 25 % 60, minutes = code / 1500 % 60, hours = code / 90000;
    const int values[8] = {frames & 15,  frames >> 4,  seconds & 15, seconds >> 4,
                           minutes & 15, minutes >> 4, hours & 15,   (hours >> 4 & 1) | 1 << 1};
    return static_cast<unsigned char>(n << 4 | values[n]);
}

int process(jack_nframes_t frames, void*) {
    void* buffer = jack_port_get_buffer(port, frames);
    jack_midi_clear_buffer(buffer);
    if (!going.load(std::memory_order_acquire)) return 0;
    const jack_time_t now = jack_get_time();
    if (startedAt == 0) startedAt = now;
    size_t i = sent.load(std::memory_order_relaxed);
    for (; i < plan.size() && plan[i].due <= now - startedAt; ++i) {
        const unsigned char bytes[2] = {0xF1, plan[i].data};
        if (jack_midi_event_write(buffer, 0, bytes, 2) != 0) break;
        plan[i].sentAt = monotonic();
    }
    sent.store(i, std::memory_order_release);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: mtc_send <client name> <first:last:seconds>...\n");
        return 2;
    }
    jack_time_t at = 0;
    for (int a = 2; a < argc; ++a) {
        int first = 0, last = 0;
        double seconds = 0;
        if (std::sscanf(argv[a], "%d:%d:%lf", &first, &last, &seconds) != 3 || last < first || seconds <= 0) {
            std::fprintf(stderr, "mtc_send: bad segment %s\n", argv[a]);
            return 2;
        }
        const auto step = static_cast<jack_time_t>(seconds * 1e6 / 8);
        for (int code = first; code <= last; ++code)
            for (int n = 0; n < 8; ++n, at += step)
                plan.push_back({at, piece(code, n), code, n == 7, 0});
    }
    jack_client_t* client = jack_client_open(argv[1], JackNoStartServer, nullptr);
    if (!client) {
        std::fprintf(stderr, "mtc_send: no JACK server\n");
        return 1;
    }
    port = jack_port_register(client, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    if (!port || jack_set_process_callback(client, process, nullptr) != 0 || jack_activate(client) != 0) {
        std::fprintf(stderr, "mtc_send: the port could not be made\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line) && line != "go") {
    }
    going.store(true, std::memory_order_release);
    size_t told = 0;
    while (told < plan.size()) {
        const size_t now = sent.load(std::memory_order_acquire);
        for (; told < now; ++told) {
            const Message& m = plan[told];
            if (!m.last) continue;
            std::printf("%.4f %02d:%02d:%02d:%02d\n", m.sentAt, m.code / 90000, m.code / 1500 % 60,
                        m.code / 25 % 60, m.code % 25);
        }
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::printf("done\n");
    std::fflush(stdout);
    while (std::getline(std::cin, line)) {
    }
    jack_client_close(client);
    return 0;
}
