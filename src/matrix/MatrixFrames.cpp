#include "matrix/MatrixFrames.h"

#include "core/ZLC1.h"
#include "platform/Error.h"

namespace matrix {

void ClsColours::SetColor(long index, int color) {
    if (index < 0) platform::raise(platform::ErrSubscript);
    if (index >= Count()) colors_.resize(static_cast<size_t>(index) + 1, 0);
    colors_[static_cast<size_t>(index)] = color;
}

int ClsColours::GetColor(long index) const {
    if (index < 0 || index >= Count()) return 0;
    return colors_[static_cast<size_t>(index)];
}

void ClsMatrix::setWidth(int w) {
    width_ = w;
    Clean();
}

void ClsMatrix::setHeight(int h) {
    height_ = h;
    Clean();
}

void ClsMatrix::DelLast() {
    if (!frames_.empty()) frames_.pop_back();
}

void ClsMatrix::SetFrame(long index, Frame frame) {
    if (index < 0) platform::raise(platform::ErrSubscript);
    if (index >= Count()) frames_.resize(static_cast<size_t>(index) + 1);
    frames_[static_cast<size_t>(index)] = std::move(frame);
}

Frame ClsMatrix::GetFrame(long index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return frames_[static_cast<size_t>(index)];
}

RgbParts splitColor(int colour) {
    RgbParts p;
    p.blue = colour / 65536;
    p.green = (colour % 65536) / 256;
    p.red = colour - 256 * p.green - 65536 * p.blue;
    return p;
}

MatrixSize findMatrixBounds(const QString& name) {
    MatrixSize s;
    for (long j = 1; j <= ZLC1::numberOfFixtures; ++j) {
        if (ZLC1::fixtureMatrixName(j) != name) continue;
        s.width = std::max(s.width, static_cast<int>(ZLC1::fixtureMatrixColumn(j)));
        s.height = std::max(s.height, static_cast<int>(ZLC1::fixtureMatrixRow(j)));
    }
    return s;
}

QStringList matrixList() {
    QStringList names;
    for (long j = 1; j <= ZLC1::numberOfFixtures; ++j) {
        if (ZLC1::fixtureIsMatrix(j) != QLatin1String("YesMatrix")) continue;
        const QString& name = ZLC1::fixtureMatrixName(j);
        if (!names.contains(name)) names << name;
    }
    return names;
}

std::vector<Pixel> matrixPixels(const QString& name) {
    std::vector<Pixel> out;
    for (long j = 1; j <= ZLC1::numberOfFixtures; ++j) {
        if (ZLC1::fixtureIsMatrix(j) != QLatin1String("YesMatrix") || ZLC1::fixtureMatrixName(j) != name)
            continue;
        const ClsFixture& cls = ZLC1::lightClasses(ZLC1::fixtureLightClass(j));
        const long start = ZLC1::fixtureStartChannel(j);
        auto channel = [start](int offset) { return offset > 0 ? start + offset - 1 : 0L; };
        Pixel p;
        p.fixture = j;
        p.column = static_cast<int>(ZLC1::fixtureMatrixColumn(j));
        p.row = static_cast<int>(ZLC1::fixtureMatrixRow(j));
        p.red = channel(cls.redChannel);
        p.green = channel(cls.greenChannel);
        p.blue = channel(cls.blueChannel);
        out.push_back(p);
    }
    return out;
}

long pixelIndex(const Pixel& p, int width) {
    if (p.column < 1 || p.row < 1) return -1;
    return static_cast<long>(p.row - 1) * width + (p.column - 1);
}

void framesToSteps(const ClsMatrix* store, const QString& matrix, int width, StepTable& steps) {
    const long n = store ? store->Count() : 0;
    const std::vector<Pixel> pixels = matrixPixels(matrix);
    for (long f = 1; f <= n; ++f) {
        const Frame frame = store->GetFrame(f - 1);
        for (const Pixel& p : pixels) {
            const long index = pixelIndex(p, width);
            if (index < 0) continue;
            const RgbParts c = splitColor(frame ? frame->GetColor(index) : 0);
            if (p.red > 0) steps.write(p.red, f, c.red);
            if (p.blue > 0) steps.write(p.blue, f, c.blue);
            if (p.green > 0) steps.write(p.green, f, c.green);
        }
    }
}

Store stepsToFrames(long count, const QString& matrix, int width, StepTable& steps) {
    auto store = std::make_shared<ClsMatrix>();
    const std::vector<Pixel> pixels = matrixPixels(matrix);
    for (long f = 1; f <= count; ++f) {
        auto frame = std::make_shared<ClsColours>();
        for (const Pixel& p : pixels) {
            const long index = pixelIndex(p, width);
            if (index < 0) continue;
            const int r = p.red > 0 ? steps.read(p.red, f) : 0;
            const int b = p.blue > 0 ? steps.read(p.blue, f) : 0;
            const int g = p.green > 0 ? steps.read(p.green, f) : 0;
            frame->SetColor(index, rgbColour(r, g, b));
        }
        store->SetFrame(f - 1, frame);
    }
    return store;
}

} // namespace matrix
