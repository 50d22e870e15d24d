// Writes the data folder the soak run (bench/soak.sh) starts the console on:
// an 8-universe show at a 25 ms tick sent over Art-Net from 127.0.0.2 to
// 127.0.0.1, a page of eight 4-step, 512-channel sequence buttons and the
// web remote on 127.0.0.1.
//
//   bench_soak_show <data folder> <web port> [universes]
#include "BenchShow.h"
#include "core/ShowFile.h"
#include "platform/Files.h"

#include <QByteArray>
#include <QDir>
#include <QString>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <data folder> <web port> [universes]\n", argv[0]);
        return 2;
    }
    const QString data = QString::fromLocal8Bit(argv[1]);
    const int port = std::atoi(argv[2]);
    const int universes = argc > 3 ? std::atoi(argv[3]) : 8;
    if (port <= 0 || port > 65535 || universes < 1 || universes > 63) {
        std::fprintf(stderr, "bench_soak_show: bad port or universe count\n");
        return 2;
    }
    try {
        QDir().mkpath(data + QStringLiteral("/Configurations"));
        QDir().mkpath(data + QStringLiteral("/Sequences/Soak/Main"));
        const QByteArray ini = QStringLiteral("[StartupConfig]\r\nFile=Soak.ZCF\r\n"
                                              "[Main]\r\nDMX Refresh Rate=25\r\n"
                                              "[ArtNet]\r\nEnabled=1\r\nNetworkCard=127.0.0.2\r\n"
                                              "[Webserver]\r\nEnabled=True\r\nPort=%1\r\n"
                                              "BindAddress=127.0.0.1\r\n")
                                   .arg(port)
                                   .toLatin1();
        platform::writeFileAtomically(data + QStringLiteral("/zlc.ini"), ini);
        showfile::ShowFileData show;
        show.resize(512L * universes);
        platform::writeFileAtomically(data + QStringLiteral("/Configurations/Soak.ZCF"),
                                      showfile::write(show));
        for (int b = 1; b <= 8; ++b)
            platform::writeFileAtomically(data + QStringLiteral("/Sequences/Soak/Main/Button %1.ZSQ").arg(b),
                                          benchshow::sequence(4, b));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_soak_show: %s\n", e.what());
        return 1;
    }
    return 0;
}
