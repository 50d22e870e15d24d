// The real UDP socket on loopback: what the Art-Net node relies on when it is
// not given another socket.
#include "platform/UdpSocket.h"
#include "platform/Error.h"
#include "support/TestEnv.h"

#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>
#include <vector>

using platform::UdpSocket;

namespace {

// Reads a until it has count datagrams or two seconds have passed.
void receive(UdpSocket& s, const std::vector<QByteArray>& got, size_t count) {
    QElapsedTimer t;
    t.start();
    while (got.size() < count && t.elapsed() < 2000)
        if (s.pollDatagrams() == 0) QThread::msleep(2);
}

} // namespace

TEST(UdpSocket, DatagramsGoBothWaysOnLoopback) {
    UdpSocket a, b;
    ASSERT_TRUE(a.bind(QStringLiteral("127.0.0.1"), 0));
    ASSERT_TRUE(b.bind(QStringLiteral("127.0.0.1"), 0));
    EXPECT_EQ(a.localAddress(), QStringLiteral("127.0.0.1"));
    EXPECT_NE(a.localPort(), 0);
    std::vector<QByteArray> atA, atB;
    std::vector<quint16> fromPorts;
    a.onDatagram = [&](const QByteArray& d, const QString&, quint16) { atA.push_back(d); };
    b.onDatagram = [&](const QByteArray& d, const QString& host, quint16 port) {
        atB.push_back(d);
        EXPECT_EQ(host, QStringLiteral("127.0.0.1"));
        fromPorts.push_back(port);
    };
    const QByteArray big(530, '\x5A');
    a.sendTo(big, QStringLiteral("127.0.0.1"), b.localPort());
    a.sendTo(QByteArray("\x00\x01", 2), QStringLiteral("127.0.0.1"), b.localPort());
    receive(b, atB, 2);
    ASSERT_EQ(atB.size(), 2u);
    EXPECT_EQ(atB[0], big);
    EXPECT_EQ(atB[1], QByteArray("\x00\x01", 2));
    EXPECT_EQ(fromPorts[0], a.localPort());
    b.sendTo(QByteArray("back"), QStringLiteral("127.0.0.1"), a.localPort());
    receive(a, atA, 1);
    ASSERT_EQ(atA.size(), 1u);
    EXPECT_EQ(atA[0], QByteArray("back"));
}

TEST(UdpSocket, RefusalsAreReported) {
    UdpSocket first, second;
    ASSERT_TRUE(first.bind(QStringLiteral("127.0.0.1"), 0));
    QString error;
    EXPECT_FALSE(second.bind(QStringLiteral("127.0.0.1"), first.localPort(), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(second.isOpen());
    EXPECT_FALSE(second.bind(QStringLiteral("127.0.0.300"), 0, &error));
    EXPECT_EQ(error, QStringLiteral("Invalid address 127.0.0.300"));
    // Sending raises when the socket is closed or the host is no address.
    EXPECT_EQ(testsupport::errorNumberOf([&] { second.sendTo("x", QStringLiteral("127.0.0.1"), 9); }),
              platform::ErrInvalidCall);
    EXPECT_EQ(testsupport::errorNumberOf([&] { first.sendTo("x", QStringLiteral("nowhere"), 9); }),
              platform::ErrInvalidCall);
    first.close();
    EXPECT_FALSE(first.isOpen());
    EXPECT_EQ(first.localPort(), 0);
}
