#pragma once
// A pixel matrix is the set of patched RGB fixtures that carry its name and a
// column and row; its pictures are frames (pixel index to colour) kept in
// ordered frame stores. Colours are red + 256 * green + 65536 * blue.
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace matrix {

// One frame: the colour of each pixel index; beyond the last stored index a
// pixel is black.
class ClsColours {
  public:
    long Count() const { return static_cast<long>(colors_.size()); }
    void Clean() { colors_.clear(); }
    // A negative index is a run-time error.
    void SetColor(long index, int color);
    int GetColor(long index) const;
    QString Name;

  private:
    std::vector<int> colors_;
};
using Frame = std::shared_ptr<ClsColours>;

// An ordered store of frames. It holds references: a frame taken out and
// changed is changed in the store.
class ClsMatrix {
  public:
    int width() const { return width_; }
    int height() const { return height_; }
    // Setting the size empties the store.
    void setWidth(int w);
    void setHeight(int h);
    long Count() const { return static_cast<long>(frames_.size()); }
    void Clean() { frames_.clear(); }
    void DelLast();
    // Grows the store to the index (new slots empty); a negative index is a
    // run-time error.
    void SetFrame(long index, Frame frame);
    // No frame out of range or in an empty slot.
    Frame GetFrame(long index) const;
    void append(Frame frame) { SetFrame(Count(), std::move(frame)); }

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Frame> frames_;
};
using Store = std::shared_ptr<ClsMatrix>;

struct RgbParts {
    int red = 0;
    int green = 0;
    int blue = 0;
};
RgbParts splitColor(int colour);
inline int rgbColour(int red, int green, int blue) {
    return red + 256 * green + 65536 * blue;
}

struct MatrixSize {
    int width = 0;
    int height = 0;
};
// Largest column and row of the fixtures with the name (flagged as pixels or
// not); 0 x 0 when none has it.
MatrixSize findMatrixBounds(const QString& name);
// The names of the flagged pixel fixtures, each once, in the order of their
// lowest fixture number.
QStringList matrixList();

// One pixel fixture with the absolute channels of its colour parts (0 where
// its light class has no such channel).
struct Pixel {
    long fixture = 0;
    int column = 0;
    int row = 0;
    long red = 0;
    long green = 0;
    long blue = 0;
};
// The fixtures flagged "YesMatrix" with the name, in fixture-number order.
std::vector<Pixel> matrixPixels(const QString& name);
// (row - 1) * width + (column - 1); -1 for a pixel left of column 1 or above
// row 1, which no frame can hold.
long pixelIndex(const Pixel& p, int width);

// The step values of the playback a transfer writes to and reads from.
class StepTable {
  public:
    virtual ~StepTable() = default;
    virtual void write(long channel, long step, int value) = 0;
    virtual int read(long channel, long step) = 0;
};

// Frame f of the store becomes step f + 1: every pixel of the matrix gets its
// red, blue and green values (black ones too). No store counts as empty.
void framesToSteps(const ClsMatrix* store, const QString& matrix, int width, StepTable& steps);
// Steps 1..count read back into a new store of one frame per step.
Store stepsToFrames(long count, const QString& matrix, int width, StepTable& steps);

} // namespace matrix
