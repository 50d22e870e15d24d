/*
 * Cuts a painted text panel into matrix frames by moving a window over it one pixel per frame, and
 * holds the word tests behind the proper-case conversion. makeTextFrames first lists the window
 * positions, then has windowAt copy one frame per position, row by row. titleCase lower-cases the
 * text and asks isRomanic before isPreposition for each word.
 */
#include "matrix/TextFrames.h"

#include <QStringList>

namespace matrix {

namespace {

Frame windowAt(const Raster& panel, int w, int h, int x, int y) {
    auto frame = std::make_shared<ClsColours>();
    for (int c = 0; c < w; ++c)
        for (int r = 0; r < h; ++r)
            frame->SetColor(static_cast<long>(r) * w + c, panel.pixel(x + c, y + r));
    return frame;
}

} // namespace

Store makeTextFrames(const Raster& panel, int w, int h, Scroll direction, bool swing) {
    auto frames = std::make_shared<ClsMatrix>();
    frames->setWidth(w);
    frames->setHeight(h);
    std::vector<int> positions;
    const bool sideways = direction == Scroll::Left || direction == Scroll::Right;
    const int last = sideways ? panel.width() - w : panel.height() - h;
    // The run has last + 1 positions: a panel 50 wide with w 10 gives 41 frames. A panel smaller
    // than the window makes last negative and gives no frames.
    for (int i = 0; i <= last; ++i)
        positions.push_back(direction == Scroll::Right || direction == Scroll::Down ? last - i : i);
    if (sideways && swing)
        for (int i = static_cast<int>(positions.size()) - 1; i >= 0; --i)
            positions.push_back(positions[static_cast<size_t>(i)]);
    for (int p : positions)
        frames->append(sideways ? windowAt(panel, w, h, p, h) : windowAt(panel, w, h, w, p));
    return frames;
}

bool isRomanic(const QString& word) {
    const QString w = word.trimmed();
    if (w.isEmpty()) return false;
    return QStringLiteral("II|III|IV|VI|VII|VIII|IX|XI|XII|").contains(w.toUpper() + QLatin1Char('|'));
}

bool isPreposition(const QString& word, bool isName) {
    const QString w = word.trimmed();
    if (w.isEmpty()) return false;
    QString list = QStringLiteral("a|ante|bajo|con|contra|de|desde|hasta|para|por|segun|sin|sobre|tras|y|al|"
                                  "la|el|en|del|los|las|que|es|");
    if (isName) list += QStringLiteral("Santa|");
    return list.contains(w.toLower() + QLatin1Char('|'));
}

QString titleCase(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return {};
    QStringList words = trimmed.toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString& word : words) {
        if (isRomanic(word))
            word = word.toUpper();
        else if (!isPreposition(word, false))
            word = word.left(1).toUpper() + word.mid(1);
    }
    return words.join(QLatin1Char(' '));
}

} // namespace matrix
