/*
 * Lists, opens and watches MIDI ports through RtMidi. The constructor settles on one driver and
 * tries to start a watcher for it: a sequencer client read through socket notifiers, or a JACK
 * client whose callback queues work to the constructing thread. Both lead to portsChanged(), which
 * lists again and calls onDevicesChanged only if the names differ from the last lists kept in
 * Impl. Opened ports are separate RtMidi objects owned by the caller, found by name and not by
 * list position.
 */
#include "platform/RtMidiBackend.h"

#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <alsa/asoundlib.h>
#include <jack/jack.h>
#include <rtmidi/RtMidi.h>
#include <vector>

namespace platform {

namespace {

const char* const kClient = "Corvanta";

// Errors and warnings of RtMidi (no server, a port gone) mean "no device";
// without this handler RtMidi prints them or throws from inside its calls.
void quietErrors(RtMidiError::Type, const std::string&, void*) {}

// The listers and opened ports are clients named kClient too, so they turn up in a listing;
// comparing the client part alone catches them whatever the port is called.
bool ownPort(const QString& name) {
    const QString client = midiClientName(name);
    return client == QLatin1String(kClient);
}

template <typename Port> QStringList listPorts(Port& port) {
    QStringList names;
    const unsigned n = port.getPortCount();
    for (unsigned i = 0; i < n; ++i) {
        const QString name = QString::fromStdString(port.getPortName(i));
        if (!name.isEmpty() && !ownPort(name)) names << name;
    }
    return names;
}

// Searches RtMidi's own numbering, because listPorts() leaves names out and its positions need not
// match port numbers. With duplicate names the first wins; -1 means none.
template <typename Port> int indexOf(Port& port, const QString& name) {
    const unsigned n = port.getPortCount();
    for (unsigned i = 0; i < n; ++i)
        if (QString::fromStdString(port.getPortName(i)) == name) return int(i);
    return -1;
}

class RtIn : public MidiInPort {
  public:
    explicit RtIn(MidiInputCallback cb) : onMessage(std::move(cb)) {}
    ~RtIn() override {
        // Destroying the port stops its thread (or leaves the JACK graph)
        // before the callback it calls goes.
        port.reset();
    }
    // RtMidi takes a plain function and a pointer, so self carries the RtIn back in. It is called
    // on the driver's thread, not the user-interface thread.
    static void received(double delta, std::vector<unsigned char>* message, void* self) {
        if (message && !message->empty())
            static_cast<RtIn*>(self)->onMessage(message->data(), message->size(), delta);
    }
    MidiInputCallback onMessage;
    std::unique_ptr<RtMidiIn> port;
};

class RtOut : public MidiOutPort {
  public:
    bool send(const std::vector<uint8_t>& bytes) override {
        if (bytes.empty()) return false;
        try {
            port->sendMessage(bytes.data(), bytes.size());
            return true;
        } catch (const RtMidiError&) {
            return false;
        }
    }
    std::unique_ptr<RtMidiOut> port;
};

} // namespace

// The client is what stands before the first colon, and JACK adds a dash and two digits when a
// client name is taken: "Corvanta-01:in" gives "Corvanta-01", then "Corvanta". A name without a
// colon is kept whole apart from that suffix.
QString midiClientName(const QString& device) {
    QString client = device.section(QLatin1Char(':'), 0, 0);
    static const QRegularExpression jackSuffix(QStringLiteral("-\\d\\d$"));
    client.remove(jackSuffix);
    return client;
}

struct RtMidiBackend::Impl {
    RtMidi::Api api = RtMidi::UNSPECIFIED;
    // Listing clients, made on first use.
    std::unique_ptr<RtMidiIn> inLister;
    std::unique_ptr<RtMidiOut> outLister;
    // The sequencer's announcements of ports that come and go.
    snd_seq_t* seq = nullptr;
    std::vector<std::unique_ptr<QSocketNotifier>> notifiers;
    // JACK's notices of ports registered and unregistered, from its own
    // thread, handed to the user-interface thread through `context`.
    jack_client_t* jack = nullptr;
    std::unique_ptr<QObject> context;
    QStringList lastInputs, lastOutputs;
};

RtMidiBackend::RtMidiBackend(Driver driver) : d_(std::make_unique<Impl>()) {
    std::vector<RtMidi::Api> compiled;
    RtMidi::getCompiledApi(compiled);
    auto has = [&](RtMidi::Api a) {
        return std::find(compiled.begin(), compiled.end(), a) != compiled.end();
    };
    // Automatic goes by the sequencer's device file. If the chosen driver is not compiled into
    // RtMidi, the other one is not tried and api stays UNSPECIFIED, which makes listing return
    // nothing and opening return null.
    const bool alsa = driver == Driver::Alsa ||
                      (driver == Driver::Automatic && QFile::exists(QStringLiteral("/dev/snd/seq")));
    if (alsa && has(RtMidi::LINUX_ALSA))
        d_->api = RtMidi::LINUX_ALSA;
    else if (!alsa && has(RtMidi::UNIX_JACK))
        d_->api = RtMidi::UNIX_JACK;

    if (d_->api == RtMidi::UNIX_JACK) {
        watchJack();
        return;
    }
    if (d_->api != RtMidi::LINUX_ALSA) return;
    // Nonblocking, so that the read loop below ends when the queue is empty instead of stalling
    // the event loop.
    if (snd_seq_open(&d_->seq, "default", SND_SEQ_OPEN_INPUT, SND_SEQ_NONBLOCK) < 0) {
        d_->seq = nullptr;
        return;
    }
    snd_seq_set_client_name(d_->seq, kClient);
    const int port = snd_seq_create_simple_port(d_->seq, "announcements",
                                                SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_NO_EXPORT,
                                                SND_SEQ_PORT_TYPE_APPLICATION);
    // Failing here costs only the announcements: api stays set, so ports can still be listed and
    // opened.
    if (port < 0 ||
        snd_seq_connect_from(d_->seq, port, SND_SEQ_CLIENT_SYSTEM, SND_SEQ_PORT_SYSTEM_ANNOUNCE) < 0) {
        snd_seq_close(d_->seq);
        d_->seq = nullptr;
        return;
    }
    const int count = snd_seq_poll_descriptors_count(d_->seq, POLLIN);
    std::vector<pollfd> fds(size_t(std::max(count, 0)));
    snd_seq_poll_descriptors(d_->seq, fds.data(), unsigned(fds.size()), POLLIN);
    for (const pollfd& p : fds) {
        auto n = std::make_unique<QSocketNotifier>(p.fd, QSocketNotifier::Read);
        QObject::connect(n.get(), &QSocketNotifier::activated, n.get(), [this] {
            bool portsMoved = false;
            snd_seq_event_t* ev = nullptr;
            // Empties the queue first, so several announcements waiting together cause one new
            // listing.
            while (snd_seq_event_input(d_->seq, &ev) >= 0 && ev) {
                if (ev->type == SND_SEQ_EVENT_PORT_START || ev->type == SND_SEQ_EVENT_PORT_EXIT ||
                    ev->type == SND_SEQ_EVENT_CLIENT_EXIT)
                    portsMoved = true;
            }
            if (portsMoved) portsChanged();
        });
        d_->notifiers.push_back(std::move(n));
    }
}

RtMidiBackend::~RtMidiBackend() {
    // The notifiers watch the sequencer's descriptors and their handlers read from it, so they go
    // before it is closed.
    d_->notifiers.clear();
    if (d_->seq) snd_seq_close(d_->seq);
    // Closing the client ends its notices; calls already queued die with
    // their context.
    if (d_->jack) jack_client_close(d_->jack);
    d_->context.reset();
}

void RtMidiBackend::watchJack() {
    // Without a server there is nothing to watch, and nothing to print.
    jack_set_error_function([](const char*) {});
    jack_set_info_function([](const char*) {});
    jack_status_t status{};
    d_->jack = jack_client_open("Corvanta", JackNoStartServer, &status);
    if (!d_->jack) return;
    // Made before activation because a notice may need it as soon as the client is active; the
    // queued calls run on the thread that makes it.
    d_->context = std::make_unique<QObject>();
    auto notice = [](jack_port_id_t, int, void* arg) {
        auto* self = static_cast<RtMidiBackend*>(arg);
        QMetaObject::invokeMethod(
            self->d_->context.get(), [self] { self->portsChanged(); }, Qt::QueuedConnection);
    };
    // The callback must be set before jack_activate. Listing only afterwards leaves no gap: a port
    // registered in between is in the base or brings a notice.
    if (jack_set_port_registration_callback(d_->jack, notice, this) != 0 || jack_activate(d_->jack) != 0) {
        jack_client_close(d_->jack);
        d_->jack = nullptr;
        d_->context.reset();
        return;
    }
    // What is there now is the base the first notice is compared with.
    inputNames();
    outputNames();
}

void RtMidiBackend::portsChanged() {
    // The console's own ports come and go too; only a change in the devices
    // it lists is a device that came or went.
    if (!onDevicesChanged) return;
    // Copied first, since inputNames() and outputNames() overwrite the stored lists.
    const QStringList beforeIn = d_->lastInputs, beforeOut = d_->lastOutputs;
    const QStringList in = inputNames(), out = outputNames();
    if (in == beforeIn && out == beforeOut) return;
    onDevicesChanged();
}

bool RtMidiBackend::announcesDevices() const {
    return d_->seq != nullptr || d_->jack != nullptr;
}

QStringList RtMidiBackend::inputNames() {
    if (d_->api == RtMidi::UNSPECIFIED) return {};
    try {
        // The lister is kept between calls; an RtMidiError drops it and empties the list, so the
        // next call starts with a new one.
        if (!d_->inLister) {
            d_->inLister = std::make_unique<RtMidiIn>(d_->api, kClient);
            d_->inLister->setErrorCallback(quietErrors, nullptr);
        }
        d_->lastInputs = listPorts(*d_->inLister);
    } catch (const RtMidiError&) {
        d_->inLister.reset();
        d_->lastInputs.clear();
    }
    return d_->lastInputs;
}

QStringList RtMidiBackend::outputNames() {
    if (d_->api == RtMidi::UNSPECIFIED) return {};
    try {
        if (!d_->outLister) {
            d_->outLister = std::make_unique<RtMidiOut>(d_->api, kClient);
            d_->outLister->setErrorCallback(quietErrors, nullptr);
        }
        d_->lastOutputs = listPorts(*d_->outLister);
    } catch (const RtMidiError&) {
        d_->outLister.reset();
        d_->lastOutputs.clear();
    }
    return d_->lastOutputs;
}

std::unique_ptr<MidiInPort> RtMidiBackend::openInput(const QString& name, MidiInputCallback onMessage) {
    if (d_->api == RtMidi::UNSPECIFIED) return nullptr;
    try {
        auto in = std::make_unique<RtIn>(std::move(onMessage));
        in->port = std::make_unique<RtMidiIn>(d_->api, kClient);
        in->port->setErrorCallback(quietErrors, nullptr);
        // Looked up on the port about to be opened, just before use, since numbers can shift as
        // devices come and go.
        const int index = indexOf(*in->port, name);
        if (index < 0) return nullptr;
        // Time code quarter frames must reach the decoder; system exclusive
        // and active sensing are not read.
        in->port->ignoreTypes(true, false, true);
        // Set before opening so that the first message already reaches it. The raw pointer stays
        // valid when in is returned, because moving a unique_ptr leaves the object where it is.
        in->port->setCallback(&RtIn::received, in.get());
        in->port->openPort(unsigned(index), "in");
        if (!in->port->isPortOpen()) return nullptr;
        return in;
    } catch (const RtMidiError&) {
        return nullptr;
    }
}

std::unique_ptr<MidiOutPort> RtMidiBackend::openOutput(const QString& name) {
    if (d_->api == RtMidi::UNSPECIFIED) return nullptr;
    try {
        auto out = std::make_unique<RtOut>();
        out->port = std::make_unique<RtMidiOut>(d_->api, kClient);
        out->port->setErrorCallback(quietErrors, nullptr);
        const int index = indexOf(*out->port, name);
        if (index < 0) return nullptr;
        out->port->openPort(unsigned(index), "out");
        // With quietErrors installed a failed open need not throw, so the port is asked whether it
        // is open.
        if (!out->port->isPortOpen()) return nullptr;
        return out;
    } catch (const RtMidiError&) {
        return nullptr;
    }
}

namespace {
// Not owned: the backend passed in must outlive its use here. Null brings back the real one, which
// is built on first need.
MidiBackend* installed = nullptr;
} // namespace

MidiBackend& midiBackend() {
    if (installed) return *installed;
    static RtMidiBackend real;
    return real;
}

void setMidiBackend(MidiBackend* backend) {
    installed = backend;
}

} // namespace platform
