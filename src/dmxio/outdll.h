#pragma once
// The port-mapped DMX card: memory on the card reached one byte at a time
// through three ports from its base address (address low, address high, data).
#include <QString>

namespace outdll {

// The base of the card found (100, 120, 140 or 160 hex; the highest that
// answers), or 0; also kept in portCardBase.
long detectPortCard(long unused = 0);
// ErrOverflow for a value outside 0..255 or an address outside 0..65535.
long writeCardValue(long base, long address, long value);
long readCardValue(long base, long address);
// Real port access only when zlc.ini [DMX] "Port Card" is "1" and the process
// may do port I/O; true when it is on.
bool usePortAccessFromSettings();

// Loads a file into the card found by detection, byte i of the file at
// address i, each read back, then clears 1024..1535. Ports are reached only
// as the settings allow at the time of the call (otherwise the simulated
// card or none); nothing is written without a card. A file that cannot be
// read raises ErrFileNotFound.
void uploadCardFile(const QString& path);
// Clears the card's memory from 1024 to 4095 at portCardBase, under the same
// rule.
void eraseAll();

} // namespace outdll
