#pragma once
// A show of RGB pixel fixtures laid out as matrices, for the matrix tests.
#include "core/ZLC1.h"

#include <QString>

namespace matrixshow {

inline void reset() {
    ZLC1::resetToEmpty();
    ZLC1::initialiseForStartup();
    ZLC1::numberOfFixtures = 0;
    ZLC1::currentPlayback = 1;
    // A three-channel pixel: red, green, blue.
    ZLC1::lightClasses(1).redChannel = 1;
    ZLC1::lightClasses(1).greenChannel = 2;
    ZLC1::lightClasses(1).blueChannel = 3;
}

// Fixture j of the show at (column, row) of the matrix, 3 channels from start.
inline void pixel(long j, const QString& matrix, int column, int row, int start) {
    if (ZLC1::numberOfFixtures < j) ZLC1::numberOfFixtures = static_cast<qint32>(j);
    ZLC1::fixtureIsMatrix(j) = QStringLiteral("YesMatrix");
    ZLC1::fixtureMatrixName(j) = matrix;
    ZLC1::fixtureMatrixColumn(j) = column;
    ZLC1::fixtureMatrixRow(j) = row;
    ZLC1::fixtureLightClass(j) = 1;
    ZLC1::fixtureStartChannel(j) = static_cast<qint16>(start);
}

// A width x height matrix of fixtures first.. in rows, 3 channels each from 1.
inline void grid(const QString& matrix, int width, int height, long first = 1) {
    for (int r = 1; r <= height; ++r)
        for (int c = 1; c <= width; ++c) {
            const long j = first + (r - 1) * width + (c - 1);
            pixel(j, matrix, c, r, static_cast<int>(3 * (j - 1) + 1));
        }
}

} // namespace matrixshow
