#pragma once
// The RGB profile file (ZCP): one 32-byte little-endian record per colour,
// no header. Each record: three reserved 32-bit zeros, the colour (red in the
// lowest byte, green, blue), then the step count, phase offset, fixture
// offset and colour count, repeated in every record.
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <vector>

namespace effects::zcp {

constexpr int recordSize = 32;

struct RgbProfile {
    std::vector<qint32> colours;
    qint32 stepCount = 0;
    qint32 phaseOffset = 0;
    qint32 fixtureOffset = 0;
};

QByteArray encode(const RgbProfile& p);
// The colour count comes from the first record; the settings from the last
// record read. Records the file does not hold are not invented.
RgbProfile decode(const QByteArray& bytes);

// Writes the whole file anew, so a shorter list leaves no stale records.
void writeFile(const QString& path, const RgbProfile& p);
// Reads without creating or changing the file; a missing file raises.
RgbProfile readFile(const QString& path);

// Thickness in pixels of one colour band of the 40-pixel preview strip.
int bandThickness(int colourCount);

} // namespace effects::zcp
