#pragma once
// The console's number rules: rounding halves to even, 16/32-bit conversions
// that report overflow, leading-number parsing and number-to-text.
#include <QString>
#include <QtGlobal>
#include <cstdint>

namespace platform {

double roundHalfEven(double v);
// Rounded halves to even; ErrOverflow outside the type's range (or NaN).
qint16 toInt16(double v);
qint32 toInt32(double v);
// ErrOverflow outside -32768..32767.
int16_t checkedInt16(long long v);
// ErrOverflow outside 0..255.
uint8_t checkedByte(long long v);

// The leading number of a text: blanks, tabs and line feeds are skipped
// anywhere before and inside it; optional sign, digits, one '.', an optional
// exponent (E or D) with sign; "&H"/"&O" prefixes for hex and octal. Parsing
// stops at the first other character; no number gives 0. A radix value that
// fits 16 bits reads as a signed 16-bit one ("&HFFFF" is -1; "&H10000" is
// 65536), one that fits 32 bits as a signed 32-bit one. A value too large
// for a double, decimal or radix, is ErrOverflow.
double val(const QString& text);
// The whole trimmed text is one number (decimal with optional exponent, or
// &H/&O); the empty text is not.
bool isNumeric(const QString& text);

// Number to text as the console shows it: integers without a decimal point,
// otherwise the shortest form with up to 15 significant digits (7 for float);
// a leading '-' for negatives, no leading blank. Exponents from the precision
// up or below -4 are written "1E+15", "2.5E-05".
QString numberText(double v);
QString numberTextF(float v);

} // namespace platform
