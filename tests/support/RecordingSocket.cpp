/*
 * Plays a datagram socket in memory: binds and sends are noted in lists, failures follow the
 * test's fields, and arrivals wait in a queue until they are polled.
 */
#include "support/RecordingSocket.h"

#include "dmxio/clsArtNet.h"
#include "platform/Error.h"

namespace testsupport {

// Closing first means that binding again counts as a close. The attempt is noted before bindError
// is looked at, so failed binds are in the list too.
bool RecordingSocket::bind(const QString& address, quint16 port, QString* error, const QString& device) {
    close();
    binds.push_back({address, port, device});
    if (!bindError.isEmpty()) {
        if (error) *error = bindError;
        return false;
    }
    open_ = true;
    deviceBound_ = !device.isEmpty() && deviceBindWorks;
    return true;
}

void RecordingSocket::close() {
    if (open_) ++closes;
    open_ = false;
    deviceBound_ = false;
}

void RecordingSocket::sendTo(const QByteArray& datagram, const QString& host, quint16 port) {
    if (!open_) platform::raise(platform::ErrInvalidCall, QStringLiteral("Socket not open"));
    if (!sendError.isEmpty()) platform::raise(platform::ErrInvalidCall, sendError);
    sent.push_back({datagram, host, port});
}

// Returns how many datagrams went out before the first refusal: if refuses picks the second of
// three, the result is 1 and one is kept.
int RecordingSocket::sendBatch(const QByteArray* datagrams, int count, const platform::DatagramAddress& to,
                               QString* error) {
    batches.push_back(count);
    const auto refuse = [&](const QString& why, int at) {
        if (error) *error = why;
        return at;
    };
    if (!open_) return refuse(QStringLiteral("Socket not open"), 0);
    for (int i = 0; i < count; ++i) {
        if (!sendError.isEmpty() && (!refuses || refuses(datagrams[i]))) return refuse(sendError, i);
        sent.push_back({datagrams[i], platform::addressText(to.ip), to.port});
    }
    return count;
}

int RecordingSocket::pollDatagrams(int max) {
    int count = 0;
    // open_ is tested on each round because the handler may close the socket.
    while (open_ && count < max && !arrivals.empty()) {
        const QByteArray d = arrivals.front();
        arrivals.pop_front();
        ++count;
        if (onDatagram) onDatagram(d, QStringLiteral("127.0.0.1"), 6454);
    }
    return count;
}

ScopedRecordingSocket::ScopedRecordingSocket(clsArtNet& node) : node_(node) {
    auto s = std::make_unique<RecordingSocket>();
    // The raw pointer must be taken before the move empties s.
    socket_ = s.get();
    saved_ = node_.replaceSocket(std::move(s));
}

ScopedRecordingSocket::~ScopedRecordingSocket() {
    node_.replaceSocket(std::move(saved_));
}

} // namespace testsupport
