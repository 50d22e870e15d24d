#include "matrix/MatrixLayout.h"

#include "core/ZLC1.h"

#include <algorithm>
#include <cmath>

namespace matrix {

namespace {
bool isPixelOf(long j, const QString& name) {
    return ZLC1::fixtureIsMatrix(j) == QLatin1String("YesMatrix") && ZLC1::fixtureMatrixName(j) == name;
}
} // namespace

LayoutRange findMatrixDimension(const QString& name) {
    LayoutRange r;
    for (long j = 1; j <= ZLC1::numberOfFixtures; ++j) {
        if (!isPixelOf(j, name)) continue;
        r.width = std::max(r.width, static_cast<int>(ZLC1::fixtureMatrixColumn(j)));
        r.height = std::max(r.height, static_cast<int>(ZLC1::fixtureMatrixRow(j)));
        if (r.last < r.first) r.first = j;
        r.last = j;
    }
    return r;
}

bool autoLayout(const QString& name, const AutoOrder& order) {
    const LayoutRange range = findMatrixDimension(name);
    const long W = range.width, H = range.height;
    if (range.last - range.first + 1 > W * H) return false;
    for (long i = range.first; i <= range.last; ++i) {
        if (!isPixelOf(i, name)) continue;
        const long k = i - range.first;
        long row = 0, column = 0;
        if (order.byRows) {
            const long q = k / W, p = k % W;
            row = order.topToBottom ? q + 1 : H - q;
            column = order.leftToRight ? p + 1 : W - p;
        } else {
            const long q = k / H, p = k % H;
            column = order.leftToRight ? q + 1 : W - q;
            row = order.topToBottom ? p + 1 : H - p;
        }
        ZLC1::fixtureMatrixRow(i) = static_cast<qint32>(row);
        ZLC1::fixtureMatrixColumn(i) = static_cast<qint32>(column);
    }
    buildMatrixLayout(name, findMatrixDimension(name));
    return true;
}

void buildMatrixLayout(const QString& name, const LayoutRange& range) {
    const long W = range.width;
    for (long s = 0; s <= range.last - range.first; ++s) {
        const long column = s % W + 1, row = s / W + 1;
        for (long j = range.first; j <= range.last; ++j) {
            if (!isPixelOf(j, name) || ZLC1::fixtureMatrixColumn(j) != column ||
                ZLC1::fixtureMatrixRow(j) != row)
                continue;
            ZLC1::fixtureIconX(j) = static_cast<qint32>((s / W) * 270);
            ZLC1::fixtureIconY(j) = static_cast<qint32>((s % W) * 270);
            break;
        }
    }
}

long fixtureAtCell(const QString& name, int column, int row) {
    for (long j = 1; j <= ZLC1::numberOfFixtures; ++j)
        if (isPixelOf(j, name) && ZLC1::fixtureMatrixColumn(j) == column + 1 &&
            ZLC1::fixtureMatrixRow(j) == row + 1)
            return j;
    return 0;
}

void swapPixels(long dragFixture, int dragColumn, int dragRow, long target) {
    if (dragFixture < 1 || dragFixture > ZLC1::numberOfFixtures || target < 1) return;
    ZLC1::fixtureMatrixColumn(dragFixture) = ZLC1::fixtureMatrixColumn(target);
    ZLC1::fixtureMatrixRow(dragFixture) = ZLC1::fixtureMatrixRow(target);
    std::swap(ZLC1::fixtureIconX(dragFixture), ZLC1::fixtureIconX(target));
    std::swap(ZLC1::fixtureIconY(dragFixture), ZLC1::fixtureIconY(target));
    ZLC1::fixtureMatrixColumn(target) = dragColumn + 1;
    ZLC1::fixtureMatrixRow(target) = dragRow + 1;
}

QString addressLabel(long s) {
    const long u = (s - 1) / 512 + 1;
    const long ch = s - (u - 1) * 512;
    return QStringLiteral("%1:%2").arg(ch).arg(u);
}

} // namespace matrix
