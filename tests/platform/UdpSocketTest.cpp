// The real UDP socket on loopback: what the Art-Net node relies on when it is
// not given another socket.
#include "platform/UdpSocket.h"
#include "platform/Error.h"
#include "support/TestEnv.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QThread>
#include <QUdpSocket>
#include <gtest/gtest.h>
#include <optional>
#include <string>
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
    // (A port held by another program: the sharing test below.)
    EXPECT_FALSE(second.bind(QStringLiteral("127.0.0.300"), 0, &error));
    EXPECT_FALSE(second.isOpen());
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

// Another program on this computer (a visualiser, another node) holds the
// port: shared, both have it; kept to itself, the refusal says who has it.
TEST(UdpSocket, APortAnotherProgramSharesIsSharedAndOneItKeepsIsSaidSo) {
    struct Case {
        const char* holder;
        QUdpSocket::BindMode mode;
        bool bound;
    };
    const Case cases[] = {{"shares", QUdpSocket::ShareAddress, true},
                          {"keeps it", QUdpSocket::DontShareAddress, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.holder);
        QUdpSocket other;
        ASSERT_TRUE(other.bind(QHostAddress(QStringLiteral("127.0.0.1")), 0, k.mode));
        UdpSocket s;
        QString error;
        EXPECT_EQ(s.bind(QStringLiteral("127.0.0.1"), other.localPort(), &error), k.bound)
            << error.toStdString();
        if (k.bound) {
            EXPECT_EQ(s.localPort(), other.localPort());
            EXPECT_NO_THROW(s.sendTo(QByteArrayLiteral("x"), QStringLiteral("127.0.0.1"), other.localPort()));
        } else {
            EXPECT_TRUE(error.startsWith(
                QStringLiteral("UDP port %1 is held by another program that does not share it")
                    .arg(other.localPort())))
                << error.toStdString();
            EXPECT_FALSE(s.isOpen());
        }
    }
}

TEST(UdpSocket, DestinationsAreReadFromTextOnce) {
    const std::optional<platform::DatagramAddress> loop =
        platform::datagramAddress(QStringLiteral("127.0.0.1"), 6454);
    ASSERT_TRUE(loop.has_value());
    EXPECT_EQ(loop->ip, 0x7F000001u);
    EXPECT_EQ(loop->port, 6454);
    EXPECT_EQ(platform::addressText(0x0AFFFFFFu), QStringLiteral("10.255.255.255"));
    for (const char* notAnAddress : {"nowhere", "127.0.0.300", ""})
        EXPECT_FALSE(platform::datagramAddress(QString::fromLatin1(notAnAddress), 1).has_value())
            << notAnAddress;
}

// A batch goes out whole and in order, in one call or (as on a kernel
// without one) a call per datagram; a datagram the system refuses stops the
// batch there and says why, and what follows it can be sent on.
class UdpBatch : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override { UdpSocket::setBatchCall(GetParam()); }
    void TearDown() override { UdpSocket::setBatchCall(true); }
};

TEST_P(UdpBatch, ArrivesWholeAndInOrder) {
    UdpSocket a, b;
    ASSERT_TRUE(a.bind(QStringLiteral("127.0.0.1"), 0));
    ASSERT_TRUE(b.bind(QStringLiteral("127.0.0.1"), 0));
    std::vector<QByteArray> got;
    b.onDatagram = [&](const QByteArray& d, const QString&, quint16) { got.push_back(d); };
    std::vector<QByteArray> batch;
    for (int i = 0; i < 40; ++i)
        batch.push_back(QByteArray(18 + 13 * i, static_cast<char>(i)));
    const platform::DatagramAddress to{0x7F000001u, b.localPort()};
    QString error;
    EXPECT_EQ(a.sendBatch(batch.data(), static_cast<int>(batch.size()), to, &error), 40);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    receive(b, got, batch.size());
    EXPECT_EQ(got, batch);
}

TEST_P(UdpBatch, ARefusedDatagramStopsTheBatchAndIsReported) {
    UdpSocket a, b;
    ASSERT_TRUE(a.bind(QStringLiteral("127.0.0.1"), 0));
    ASSERT_TRUE(b.bind(QStringLiteral("127.0.0.1"), 0));
    std::vector<QByteArray> got;
    b.onDatagram = [&](const QByteArray& d, const QString&, quint16) { got.push_back(d); };
    // More than one UDP datagram can hold: the system refuses it.
    const std::vector<QByteArray> batch = {QByteArray("one"), QByteArray("two"), QByteArray(70000, 'x'),
                                           QByteArray("four")};
    const platform::DatagramAddress to{0x7F000001u, b.localPort()};
    QString error;
    EXPECT_EQ(a.sendBatch(batch.data(), 4, to, &error), 2);
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    EXPECT_EQ(a.sendBatch(batch.data() + 3, 1, to, &error), 1);
    receive(b, got, 3);
    EXPECT_EQ(got, (std::vector<QByteArray>{"one", "two", "four"}));
    UdpSocket closed;
    EXPECT_EQ(closed.sendBatch(batch.data(), 2, to, &error), 0);
    EXPECT_EQ(error, QStringLiteral("Socket not open"));
}

INSTANTIATE_TEST_SUITE_P(OneCallOrOnePerDatagram, UdpBatch, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return std::string(p.param ? "OneCall" : "OnePerDatagram");
                         });
