#pragma once
// The one codec for 8-bit text in the console's files: Windows-1252. The five
// bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the
// control code points of the same value, so every byte survives a round trip.
#include <QByteArray>
#include <QString>

namespace platform {

// Characters without a Windows-1252 code become '?'.
QByteArray toCp1252(const QString& text);
QString fromCp1252(const QByteArray& bytes);

// The characters of `text` that have no Windows-1252 code, each once, in
// the order they first appear; empty when the whole text reads back as it is.
QString withoutCp1252(const QString& text);

// One character; -1 when it has no Windows-1252 code.
int cp1252Code(char16_t ch);
char16_t cp1252Char(unsigned char byte);

} // namespace platform
