#pragma once
// The pixel layout of one matrix: which fixture sits at which column and row,
// set by a standard order or by swapping two pixels, and the matching grid of
// stage-plot icons.
#include <QString>

namespace matrix {

struct LayoutRange {
    int width = 1;  // largest column, at least 1
    int height = 1; // largest row, at least 1
    long first = 0; // lowest and highest fixture numbers of the pixels
    long last = -1;
};
LayoutRange findMatrixDimension(const QString& name);

struct AutoOrder {
    bool leftToRight = true;
    bool topToBottom = true;
    bool byRows = true; // number along rows ("Horizontal") or along columns
};
// Places the k-th fixture of the range by the order. An order with more
// fixture numbers than the matrix has places is refused (false) and changes
// nothing.
bool autoLayout(const QString& name, const AutoOrder& order);
// The matrix's pixels' stage-plot icons form a grid of 270-twip steps in the
// matrix's shape.
void buildMatrixLayout(const QString& name, const LayoutRange& range);
// The lowest-numbered pixel of the matrix at the 0-based cell; 0 for none.
long fixtureAtCell(const QString& name, int column, int row);
// The dragged pixel takes the target's place and icon, the target the cell
// the drag began in.
void swapPixels(long dragFixture, int dragColumn, int dragRow, long target);
// "channel:universe" of a start channel.
QString addressLabel(long startChannel);

} // namespace matrix
