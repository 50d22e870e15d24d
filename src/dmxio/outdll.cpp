#include "dmxio/outdll.h"

#include "core/ZLC1.h"
#include "core/miscGlobalFunctions.h"
#include "platform/Error.h"
#include "platform/Numeric.h"
#include "platform/PortIo.h"
#include "platform/ProgramFolder.h"

#include <QFile>

namespace outdll {

namespace {
constexpr int kProbe = 0xAA;

void selectAddress(long base, long address) {
    if (address < 0 || address > 65535) platform::raise(platform::ErrOverflow);
    auto& io = platform::portIo();
    io.writePort(static_cast<int>(base), 0);
    io.writePort(static_cast<int>(base + 1), 0);
    io.writePort(static_cast<int>(base), static_cast<uint8_t>(address % 256));
    io.writePort(static_cast<int>(base + 1), static_cast<uint8_t>(address / 256));
}
} // namespace

long detectPortCard(long) {
    auto& io = platform::portIo();
    ZLC1::portCardBase = 0;
    for (int i = 0; i <= 3; ++i) {
        const int base = 256 + 32 * i;
        io.writePort(base, 0);
        io.writePort(base + 1, 0);
        io.writePort(base + 2, kProbe);
    }
    for (int i = 0; i <= 3; ++i) {
        const int base = 256 + 32 * i;
        io.writePort(base, 0);
        io.writePort(base + 1, 0);
        if (io.readPort(base + 2) == kProbe) ZLC1::portCardBase = base;
    }
    return ZLC1::portCardBase;
}

long writeCardValue(long base, long address, long value) {
    const uint8_t v = platform::checkedByte(value);
    selectAddress(base, address);
    platform::portIo().writePort(static_cast<int>(base + 2), v);
    return 0;
}

long readCardValue(long base, long address) {
    selectAddress(base, address);
    return platform::portIo().readPort(static_cast<int>(base + 2));
}

bool usePortAccessFromSettings() {
    const QString on =
        miscGlobalFunctions::readIniValue(miscGlobalFunctions::settingsFile(), QStringLiteral("DMX"),
                                          QStringLiteral("Port Card"), QStringLiteral("0"));
    platform::enableRealPortIo(on.trimmed() == QLatin1String("1"));
    return platform::realPortIoEnabled();
}

void uploadCardFile(const QString& path) {
    usePortAccessFromSettings();
    const long base = detectPortCard();
    if (base < 256) return;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) platform::raise(platform::ErrFileNotFound);
    const QByteArray bytes = f.read(65536);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        writeCardValue(base, long(i), static_cast<uint8_t>(bytes[i]));
        (void)readCardValue(base, long(i));
    }
    for (long a = 1024; a <= 1535; ++a)
        writeCardValue(base, a, 0);
}

void eraseAll() {
    usePortAccessFromSettings();
    for (long a = 1024; a <= 4095; ++a)
        writeCardValue(ZLC1::portCardBase, a, 0);
}

} // namespace outdll
