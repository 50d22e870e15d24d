#include "support/RecordingSocket.h"

#include "dmxio/clsArtNet.h"
#include "platform/Error.h"

namespace testsupport {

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

int RecordingSocket::pollDatagrams(int max) {
    int count = 0;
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
    socket_ = s.get();
    saved_ = node_.replaceSocket(std::move(s));
}

ScopedRecordingSocket::~ScopedRecordingSocket() {
    node_.replaceSocket(std::move(saved_));
}

} // namespace testsupport
