#pragma once
// The port-mapped DMX card: memory on the card reached one byte at a time
// through three ports from its base address (address low, address high, data).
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

} // namespace outdll
