/*
 * Sends and receives IPv4 datagrams through a non-blocking socket, and lists the network
 * interfaces with their broadcast addresses. bind opens the descriptor and attaches a notifier to
 * it, so arriving data runs pollDatagrams from the event loop, which hands what it reads to
 * onDatagram; close undoes both. Sending needs an open socket: sendTo raises on failure, while
 * sendBatch returns how many datagrams went out, trying one system call for many before it falls
 * back to one call a datagram.
 */
#include "platform/UdpSocket.h"

#include "platform/Error.h"

#include <QSocketNotifier>

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {
QString ipText(const sockaddr* sa) {
    // Null or another family gives an empty string; an interface may come without a netmask, and
    // directedBroadcast then finds nothing to parse and returns empty too.
    if (!sa || sa->sa_family != AF_INET) return QString();
    char buf[INET_ADDRSTRLEN] = {0};
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(sa)->sin_addr, buf, sizeof buf);
    return QString::fromLatin1(buf);
}
QString sysError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}
sockaddr_in socketAddress(const DatagramAddress& to) {
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    // DatagramAddress holds address and port in host byte order, the kernel wants network order;
    // datagramAddress does the reverse.
    sa.sin_port = htons(to.port);
    sa.sin_addr.s_addr = htonl(to.ip);
    return sa;
}
// Process-wide: a kernel without sendmmsg lacks it for every socket.
std::atomic<bool> batchCall{true};
} // namespace

// Kept from one batch to the next, so a steady stream of batches allocates nothing.
struct UdpSocket::Batch {
    std::vector<mmsghdr> messages;
    std::vector<iovec> parts;
};

std::optional<DatagramAddress> datagramAddress(const QString& host, quint16 port) {
    in_addr a{};
    // Takes dotted numbers only: a host name is not looked up but gives nullopt, so the call never
    // waits on a name server.
    if (inet_pton(AF_INET, host.toLatin1().constData(), &a) != 1) return std::nullopt;
    return DatagramAddress{ntohl(a.s_addr), port};
}

QString addressText(quint32 ip) {
    in_addr a{};
    a.s_addr = htonl(ip);
    char buf[INET_ADDRSTRLEN] = {0};
    inet_ntop(AF_INET, &a, buf, sizeof buf);
    return QString::fromLatin1(buf);
}

QString directedBroadcast(const QString& address, const QString& netmask) {
    in_addr a{}, m{};
    if (inet_pton(AF_INET, address.toLatin1().constData(), &a) != 1 ||
        inet_pton(AF_INET, netmask.toLatin1().constData(), &m) != 1)
        return QString();
    const uint32_t mask = ntohl(m.s_addr);
    // /31 and /32 have no address left over for a broadcast.
    if ((~mask & 0xFFFFFFFEu) == 0) return QString();
    in_addr b{};
    // All host bits set: a /24 mask inverts to 0xFF, so the address keeps its first three bytes
    // and ends in 255.
    b.s_addr = htonl(ntohl(a.s_addr) | ~mask);
    char buf[INET_ADDRSTRLEN] = {0};
    inet_ntop(AF_INET, &b, buf, sizeof buf);
    return QString::fromLatin1(buf);
}

QList<NetInterface> ipv4Interfaces() {
    QList<NetInterface> out;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return out;
    for (ifaddrs* p = list; p; p = p->ifa_next) {
        // The list has an entry for every address of an interface, so one with two IPv4 addresses
        // appears twice in the result; entries may also have no address at all.
        if (!p->ifa_addr || p->ifa_addr->sa_family != AF_INET || !(p->ifa_flags & IFF_UP)) continue;
        NetInterface n;
        n.name = QString::fromLocal8Bit(p->ifa_name);
        n.address = ipText(p->ifa_addr);
        n.netmask = ipText(p->ifa_netmask);
        // Not the kernel's broadcast field: an address added without one
        // reports the interface's own address there.
        if (p->ifa_flags & IFF_BROADCAST) n.broadcast = directedBroadcast(n.address, n.netmask);
        n.loopback = (p->ifa_flags & IFF_LOOPBACK) != 0;
        out.append(n);
    }
    // The list owns the names and addresses, so it is freed only after they have been copied into
    // the result.
    freeifaddrs(list);
    return out;
}

UdpSocket::UdpSocket(QObject* parent) : QObject(parent) {}

UdpSocket::~UdpSocket() {
    close();
}

bool UdpSocket::bind(const QString& address, quint16 port, QString* error, const QString& device) {
    // A second bind replaces the first. The old socket is gone even when the new address then
    // proves invalid.
    close();
    auto fail = [&](const QString& what) {
        if (error) *error = what;
        close();
        return false;
    };
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    if (address.isEmpty()) {
        sa.sin_addr.s_addr = htonl(INADDR_ANY);
    } else if (inet_pton(AF_INET, address.toLatin1().constData(), &sa.sin_addr) != 1) {
        if (error) *error = QStringLiteral("Invalid address ") + address;
        return false;
    }
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    // The error text is made before fail runs, because closing the descriptor there may change
    // errno.
    if (fd_ < 0) return fail(sysError());
    const int one = 1;
    setsockopt(fd_, SOL_SOCKET, SO_BROADCAST, &one, sizeof one);
    // Shared, so that a visualiser or another node on this computer that
    // shares the port too can listen beside us: each hears the broadcasts.
    setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    // The device is a wish, not a condition: when the system refuses it, the bind goes on across
    // interfaces and deviceBound_ stays false to tell the caller.
    deviceBound_ = false;
    if (!device.isEmpty()) {
        const QByteArray dev = device.toLocal8Bit();
        deviceBound_ = setsockopt(fd_, SOL_SOCKET, SO_BINDTODEVICE, dev.constData(),
                                  static_cast<socklen_t>(dev.size())) == 0;
    }
    // The options above come first because the kernel checks address sharing at this call.
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
        const QString why = sysError();
        if (errno == EADDRINUSE)
            return fail(
                QStringLiteral("UDP port %1 is held by another program that does not share it (%2)").arg(port).arg(why));
        return fail(why);
    }
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    // Connected with this as context, so the notifier cannot call into a destroyed socket.
    connect(notifier_, &QSocketNotifier::activated, this, [this] { pollDatagrams(); });
    return true;
}

void UdpSocket::close() {
    if (notifier_) {
        notifier_->setEnabled(false);
        // Deleted later, not here: an onDatagram handler may close the socket while this
        // notifier's own signal is still being delivered. It is disabled first so that it stops
        // watching the descriptor before that is closed and its number can be reused.
        notifier_->deleteLater();
        notifier_ = nullptr;
    }
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    deviceBound_ = false;
}

QString UdpSocket::localAddress() const {
    if (fd_ < 0) return QString();
    sockaddr_in sa{};
    socklen_t len = sizeof sa;
    if (getsockname(fd_, reinterpret_cast<sockaddr*>(&sa), &len) != 0) return QString();
    return ipText(reinterpret_cast<sockaddr*>(&sa));
}

quint16 UdpSocket::localPort() const {
    if (fd_ < 0) return 0;
    sockaddr_in sa{};
    socklen_t len = sizeof sa;
    if (getsockname(fd_, reinterpret_cast<sockaddr*>(&sa), &len) != 0) return 0;
    // Asked of the kernel, not remembered: after a bind to port 0 this is the port the kernel
    // chose.
    return ntohs(sa.sin_port);
}

void UdpSocket::sendTo(const QByteArray& datagram, const QString& host, quint16 port) {
    if (fd_ < 0) raise(ErrInvalidCall, QStringLiteral("Socket not open"));
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    if (inet_pton(AF_INET, host.toLatin1().constData(), &sa.sin_addr) != 1)
        raise(ErrInvalidCall, QStringLiteral("Invalid address ") + host);
    // The socket does not block, so a full send buffer is a failure as well and raises below.
    const ssize_t n = ::sendto(fd_, datagram.constData(), static_cast<size_t>(datagram.size()), 0,
                               reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    if (n < 0) raise(ErrInvalidCall, sysError());
}

void UdpSocket::setBatchCall(bool on) {
    batchCall = on;
}

int UdpSocket::sendBatch(const QByteArray* datagrams, int count, const DatagramAddress& to, QString* error) {
    const auto refused = [&](const QString& why) {
        if (error) *error = why;
    };
    if (fd_ < 0) {
        refused(QStringLiteral("Socket not open"));
        return 0;
    }
    sockaddr_in sa = socketAddress(to);
    int sent = 0;
    // Relaxed is enough, as the flag guards no other data: a thread that still reads true makes
    // one more call that answers ENOSYS.
    if (batchCall.load(std::memory_order_relaxed)) {
        if (!batch_) batch_ = std::make_unique<Batch>();
        auto& messages = batch_->messages;
        auto& parts = batch_->parts;
        // The arrays grow and never shrink. They are resized before the loop below takes pointers
        // into parts, which a later resize could leave dangling.
        if (messages.size() < static_cast<size_t>(count)) {
            messages.resize(static_cast<size_t>(count));
            parts.resize(static_cast<size_t>(count));
        }
        for (int i = 0; i < count; ++i) {
            const size_t k = static_cast<size_t>(i);
            parts[k].iov_base = const_cast<char*>(datagrams[i].constData());
            parts[k].iov_len = static_cast<size_t>(datagrams[i].size());
            // Filled anew for every batch, since the entries point at this call's sa and at the
            // caller's bytes, neither of which outlives the call. The bytes are not copied, so the
            // datagrams must stay unchanged until it returns.
            messages[k] = mmsghdr{};
            messages[k].msg_hdr.msg_name = &sa;
            messages[k].msg_hdr.msg_namelen = sizeof sa;
            messages[k].msg_hdr.msg_iov = &parts[k];
            messages[k].msg_hdr.msg_iovlen = 1;
        }
        while (sent < count) {
            // The kernel takes at most its own limit of messages a call and
            // answers how many it took; a refusal comes on the call that
            // starts with the refused datagram.
            const int n = ::sendmmsg(fd_, messages.data() + sent, static_cast<unsigned>(count - sent), 0);
            if (n > 0) {
                // A partial send goes on from the first datagram not taken: with 100 to send and
                // 64 taken, the next call starts at index 64 and offers 36.
                sent += n;
            } else if (n < 0 && errno == EINTR) {
                // A signal came before anything was sent; the same datagrams are offered again.
                continue;
            } else if (n < 0 && errno == ENOSYS) {
                // Turned off for the whole process, so later batches go straight to the loop
                // below, which takes over this one from sent.
                batchCall = false;
                break;
            } else {
                refused(sysError());
                return sent;
            }
        }
        if (sent == count) return sent;
    }
    for (; sent < count; ++sent) {
        const QByteArray& d = datagrams[sent];
        if (::sendto(fd_, d.constData(), static_cast<size_t>(d.size()), 0, reinterpret_cast<sockaddr*>(&sa),
                     sizeof sa) < 0) {
            refused(sysError());
            // Stops at the first refusal, so the result is also the index of the refused datagram
            // and a caller can tell what went out.
            return sent;
        }
    }
    return sent;
}

int UdpSocket::pollDatagrams(int max) {
    int count = 0;
    char buf[2048];
    // The descriptor is tested again on each round because the handler may close the socket. The
    // limit keeps a steady stream from holding the thread.
    while (fd_ >= 0 && count < max) {
        sockaddr_in from{};
        socklen_t len = sizeof from;
        const ssize_t n = ::recvfrom(fd_, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len);
        // Ends the loop when the queue is empty, which a non-blocking socket reports as an error.
        // Zero is no end here: an empty datagram is valid, counted and handed on.
        if (n < 0) break;
        ++count;
        if (onDatagram)
            onDatagram(QByteArray(buf, static_cast<int>(n)), ipText(reinterpret_cast<sockaddr*>(&from)),
                       ntohs(from.sin_port));
    }
    return count;
}

} // namespace platform
