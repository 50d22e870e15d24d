#include "patch/FixtureIcon.h"

#include "platform/InputCodes.h"

#include "platform/Colour.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Numeric.h"
#include "platform/Twips.h"

#include <QEvent>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTextLayout>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

QColor rgb(int32_t c) {
    return platform::toQColor(c);
}
double px(double twips) {
    return twips / platform::screenTwipsPerPixelX();
}
int nearest(double v) {
    return static_cast<int>(platform::roundHalfEven(v));
}

constexpr int32_t kBlack = 0;
constexpr int32_t kPaleYellow = 0x80FFFF; // RGB 255,255,128
constexpr int32_t kYellow = 0x00FFFF;     // RGB 255,255,0
constexpr int32_t kSoloGreen = 0x00C000;  // RGB 0,192,0
constexpr int32_t kCyan = 0xFFFF00;       // RGB 0,255,255

const QString kFrame = QStringLiteral("Shape1");
const QString kIntensity = QStringLiteral("lblIntensity");
const QString kIcon = QStringLiteral("imgFixtureIcon");
const QString kName = QStringLiteral("LblFixtureName");
const QString kSwatch = QStringLiteral("lblColor");
const QString kGobo = QStringLiteral("imgGobo");
// Where each part lies in parts_, whose order the constructor fixes: the
// simulation reaches the parts many times a tick, without looking for a name.
enum : size_t { kFrameAt, kIntensityAt, kIconAt, kNameAt, kSwatchAt, kGoboAt };

// The built-in icon picture: a lamp head with its beam.
QPixmap defaultIconPicture() {
    QPixmap p(40, 40);
    p.fill(QColor(64, 64, 64));
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(255, 240, 160, 120));
    g.drawPolygon(QPolygonF({QPointF(14, 14), QPointF(26, 14), QPointF(36, 38), QPointF(4, 38)}));
    g.setBrush(QColor(200, 200, 200));
    g.drawRoundedRect(QRectF(10, 3, 20, 13), 3, 3);
    g.setBrush(QColor(255, 255, 200));
    g.drawEllipse(QRectF(15, 11, 10, 6));
    return p;
}

} // namespace

FixtureIcon::FixtureIcon(QWidget* parent) : QWidget(parent) {
    // The host hit-tests its icons itself: a disabled icon lets the mouse through.
    setEnabled(false);
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    parts_ = {
        {kFrame, Part::Frame, 15, 15, 1245, 915, true, 0, {}},
        {kIntensity, Part::Label, 660, 465, 570, 165, true, 6.75f, QStringLiteral("0")},
        {kIcon, Part::Picture, 45, 30, 615, 600, true, 0, {}},
        {kName, Part::Label, 45, 645, 1185, 270, true, 8.25f, {}},
        {kSwatch, Part::Swatch, 660, 30, 555, 465, true, 0, {}},
        {kGobo, Part::Picture, 705, 45, 465, 465, false, 0, {}},
    };
    icon_ = defaultIconPicture();
    GetLocationFixtureIcon();
    const Part& frame = part(kFrame);
    theWidth = frame.width;
    theHeigth = frame.height;
    QWidget::setVisible(false);
    applyGeometry();
}

const FixtureIcon::Part& FixtureIcon::part(const QString& name) const {
    // The simulation asks for parts by the names they were made with many
    // times a tick: those share their text, which is found without comparing.
    for (const Part& p : parts_)
        if (p.name.isSharedWith(name)) return p;
    for (const Part& p : parts_)
        if (p.name == name) return p;
    platform::raise(platform::ErrSubscript);
}

FixtureIcon::Part& FixtureIcon::partRef(const QString& name) {
    return const_cast<Part&>(static_cast<const FixtureIcon*>(this)->part(name));
}

// ---- selection and highlight ----

void FixtureIcon::setIsWingHighLight(bool on) {
    if (on != wingHighlight_ && wingHighlightChanged_) wingHighlightChanged_(on);
    wingHighlight_ = on;
    border_ = on ? kPaleYellow : kBlack;
    changed();
}

bool FixtureIcon::isSelected() const {
    bool wing = controlWingAttached && controlWingAttached();
    if (wing && anyHighlight_ && !wingHighlight_) return false;
    return selected_;
}

void FixtureIcon::setIsSelected(bool on) {
    selected_ = on;
    anyHighlight_ = anyFixturesHiglighted && anyFixturesHiglighted();
}

bool FixtureIcon::isNewSelected() const {
    bool wing = controlWingAttached && controlWingAttached();
    return wing && selected_;
}

void FixtureIcon::setHighlightMode(bool theState) {
    int32_t c = theState ? kYellow : kBlack;
    if (border_ != c) {
        border_ = c;
        highlight_ = theState;
        changed();
    }
    anyHighlight_ = anyFixturesHiglighted && anyFixturesHiglighted();
}

void FixtureIcon::setSoloMode(bool theState) {
    soloMode = theState;
    border_ = theState ? kSoloGreen : kBlack;
    background_ = theState ? kSoloGreen : kBlack;
    changed();
}

// ---- what the simulation pushes ----

void FixtureIcon::setBackcolor(int32_t theColor) {
    if (nameBack_ == theColor) return;
    nameBack_ = theColor;
    changed();
}

void FixtureIcon::setNameTextColour(int32_t colour) {
    if (nameFore_ == colour) return;
    nameFore_ = colour;
    changed();
}

void FixtureIcon::setShutterState(bool theState) {
    if (matrixMode_) return;
    // The simulation says this for every fixture whose levels moved: while
    // nothing changed the parts since the same was said, it shows already
    // (and the parts, elsewhere in memory, are not even looked at).
    if (shutterSaid_ == int(theState)) return;
    Part& gobo = parts_[kGoboAt];
    Part& swatch = parts_[kSwatchAt];
    // Only a change of what shows costs a repaint.
    if (!(shutterOpen_ == theState && gobo.visible == theState && (!theState || swatch.visible))) {
        gobo.visible = theState;
        if (theState) swatch.visible = true;
        shutterOpen_ = theState;
        partsChanged();
    }
    shutterSaid_ = int(theState);
}

void FixtureIcon::changeColor(int32_t theColor) {
    if (matrixMode_ || fillColour_ == theColor) return;
    fillColour_ = theColor;
    changed();
}

void FixtureIcon::changeColor(const QString& theColor) {
    if (!platform::isNumeric(theColor)) platform::raise(platform::ErrTypeMismatch);
    changeColor(platform::toInt32(platform::val(theColor)));
}

void FixtureIcon::changeGobo(const QString& theGobo) {
    if (matrixMode_) return;
    Part& g = parts_[kGoboAt];
    // Shows made elsewhere mix "images" and "Images".
    QString found = platform::findCaseInsensitive(theGobo);
    const bool wasVisible = g.visible;
    const bool hadPicture = !gobo_.isNull();
    bool newPicture = false;
    if (!QFileInfo(found).isFile()) {
        gobo_ = QPixmap();
        g.visible = false;
    } else {
        if (theGobo != goboPath_ || gobo_.isNull()) newPicture = gobo_.load(found);
        g.visible = shutterOpen_;
    }
    goboPath_ = theGobo;
    if (newPicture || g.visible != wasVisible || gobo_.isNull() == hadPicture) partsChanged();
}

void FixtureIcon::changeDimmerValue(int16_t theDimmerValue) {
    if (matrixMode_) return;
    hasDimmer = true;
    level_ = theDimmerValue;
    // Most moves of a level leave the whole percent as it was.
    const int percent = nearest(theDimmerValue / 255.0 * 100.0);
    if (shownPercent_ == percent) return;
    // The 101 texts are made once and shared by every icon.
    static const std::array<QString, 101> texts = [] {
        std::array<QString, 101> t;
        for (int p = 0; p <= 100; ++p)
            t[size_t(p)] = QString::number(p) + QLatin1Char('%');
        return t;
    }();
    const QString text =
        percent >= 0 && percent <= 100 ? texts[size_t(percent)] : QString::number(percent) + QLatin1Char('%');
    Part& l = parts_[kIntensityAt];
    if (!(l.visible && l.text == text)) {
        l.text = text;
        if (l.visible) {
            intensityChanged();
        } else {
            l.visible = true;
            partsChanged();
        }
    }
    shownPercent_ = percent;
}

void FixtureIcon::setFixtureName(const QString& theName, const QString& theNumber) {
    myFixtureName = theName;
    partRef(kName).text = theNumber + QLatin1Char('-') + theName;
    partsChanged();
}

void FixtureIcon::setFixtureIcon(const QString& theIconPath) {
    QString found = platform::findCaseInsensitive(theIconPath);
    if (!QFileInfo(found).isFile()) return;
    QPixmap p;
    if (p.load(found)) icon_ = p;
    partsChanged();
}

void FixtureIcon::placeInMatrixPixelMode(int, int) {
    partRef(kName).visible = false;
    partRef(kIcon).visible = false;
    partRef(kGobo).visible = false;
    partRef(kIntensity).visible = false;
    matrixMode_ = true;
    partsChanged();
}

// ---- size ----

void FixtureIcon::changesize(float theSizeX, float theSizeY) {
    if (matrixMode_) return;
    ResizeControlsOnFixtureIcon(theSizeX, theSizeY);
}

int16_t FixtureIcon::SetFontSizeNew(float size) const {
    if (std::floor(x_size) > 0) return static_cast<int16_t>(std::floor(size * x_size));
    return 0;
}

int16_t FixtureIcon::SetFontSize() const {
    if (std::floor(x_size) > 0) return static_cast<int16_t>(std::floor(x_size * 8));
    return 0;
}

void FixtureIcon::GetLocationFixtureIcon() {
    saved_.clear();
    for (const Part& p : parts_)
        saved_.push_back({p.name, static_cast<int16_t>(p.left), static_cast<int16_t>(p.top),
                          static_cast<int16_t>(p.width), static_cast<int16_t>(p.height),
                          p.kind == Part::Label ? p.fontSize : 0.0f});
}

void FixtureIcon::ResizeControlsOnFixtureIcon(float a, float b) {
    if (a == static_cast<float>(x_size) || b == static_cast<float>(y_size)) return;
    x_size = a;
    y_size = b;
    if (a > 0.5f && b > 0.5f) {
        for (const Saved& e : saved_) {
            for (Part& p : parts_) {
                if (p.name == e.name) {
                    p.visible = false;
                    p.left = nearest(e.left * double(b));
                    p.width = nearest(e.width * double(b));
                    p.height = nearest(e.height * double(a));
                    p.top = nearest(e.top * double(a));
                    if (p.kind == Part::Label && SetFontSizeNew(e.fontSize) > 3)
                        p.fontSize = SetFontSizeNew(e.fontSize);
                }
                p.visible = true;
            }
        }
        const Part& frame = part(kFrame);
        theWidth = frame.width;
        theHeigth = frame.height;
        double m = 50.0 * 0.75;
        if (QScreen* s = QGuiApplication::primaryScreen()) {
            QRect g = s->geometry();
            if (g.width() > 0) m = double(g.height()) / g.width() * 50.0;
        }
        width_ = nearest(theWidth + m);
        height_ = nearest(theHeigth + m);
    } else {
        height_ = nearest(double(a) * 1245);
        width_ = height_ + 10;
        for (const Saved& e : saved_) {
            for (Part& p : parts_) {
                if (p.name == e.name) {
                    p.visible = false;
                    int nameHeight = part(kName).height;
                    if (p.name == kGobo || p.name == kSwatch) {
                        p.height = height_ - nameHeight;
                        p.width = height_ - 10;
                        p.left = 0;
                        p.visible = true;
                    } else if (p.name == kIntensity) {
                        p.height = height_ - nameHeight - 100;
                        p.width = width_ - 10;
                        p.left = 0;
                        p.top = 75;
                    } else if (p.name == kName) {
                        p.width = width_ - 60;
                        p.top = nameHeight + part(kGobo).height + 20;
                    }
                }
                if (p.kind == Part::Label) {
                    p.visible = true;
                    p.fontSize = 7;
                }
            }
        }
    }
    partsChanged();
    applyGeometry();
}

// ---- standard members ----

void FixtureIcon::setLeft(int twips) {
    left_ = twips;
    applyGeometry();
}

void FixtureIcon::setTop(int twips) {
    top_ = twips;
    applyGeometry();
}

void FixtureIcon::setWidth(int twips) {
    width_ = twips;
    applyGeometry();
}

void FixtureIcon::setHeight(int twips) {
    height_ = twips;
    applyGeometry();
}

void FixtureIcon::move(int left, int top) {
    left_ = left;
    top_ = top;
    applyGeometry();
}

void FixtureIcon::setVisible(bool on) {
    visible_ = on;
    if (hosted())
        changed();
    else
        QWidget::setVisible(on);
}

void FixtureIcon::applyGeometry() {
    if (hosted()) return changed();
    setGeometry(nearest(px(left_)), nearest(px(top_)), std::max(1, nearest(px(width_))),
                std::max(1, nearest(px(height_))));
}

bool FixtureIcon::drawnAt(double x, double y) const {
    const double ix = (x - left_) / viewScale_;
    const double iy = (y - top_) / viewScale_;
    if (ix < 0 || iy < 0 || ix > width_ || iy > height_) return false;
    for (const Part& p : parts_) {
        if (!p.visible) continue;
        if (p.kind == Part::Frame && border_ == background_) continue;
        if (p.name == kGobo && gobo_.isNull()) continue;
        if (p.left <= ix && ix <= p.left + p.width && p.top <= iy && iy <= p.top + p.height) return true;
    }
    return false;
}

int FixtureIcon::scaled(int twips) const {
    return viewScale_ == 1 ? twips : nearest(twips * viewScale_);
}

void FixtureIcon::setHost(std::function<void(FixtureIcon&)> changed,
                          std::function<void(bool)> wingHighlightChanged) {
    changed_ = std::move(changed);
    wingHighlightChanged_ = std::move(wingHighlightChanged);
    QWidget::setVisible(false);
    this->changed();
}

void FixtureIcon::setViewScale(double scale) {
    if (scale == viewScale_) return;
    viewScale_ = scale;
    changed();
}

QRect FixtureIcon::pixelRect() const {
    // The plot asks this of every icon on every paint and every change: the
    // screen's scale is asked once, and the rectangle is worked out again
    // only when the place, the size or a scale moved.
    const double perPixel = platform::screenTwipsPerPixelX();
    PixelRect& k = pixelRect_;
    if (k.known && k.left == left_ && k.top == top_ && k.width == width_ && k.height == height_ &&
        k.scale == viewScale_ && k.perPixel == perPixel)
        return k.rect;
    k = PixelRect{true,
                  left_,
                  top_,
                  width_,
                  height_,
                  viewScale_,
                  perPixel,
                  QRect(nearest(left_ / perPixel), nearest(top_ / perPixel),
                        std::max(1, nearest(Width() / perPixel)), std::max(1, nearest(Height() / perPixel)))};
    return k.rect;
}

void FixtureIcon::changed() {
    if (changed_)
        changed_(*this);
    else
        update();
}

void FixtureIcon::partsChanged() {
    ++partsGeneration_;
    ++shapeGeneration_;
    // What was said of the shutter and shown of the intensity may no longer
    // stand.
    shutterSaid_ = -1;
    shownPercent_ = -1;
    changed();
}

void FixtureIcon::intensityChanged() {
    ++partsGeneration_;
    changed();
}

FixtureIcon::Look FixtureIcon::look() const {
    return Look{border_, background_, nameBack_, nameFore_, fillColour_, partsGeneration_, viewScale_};
}

namespace {

QFont labelFont(const FixtureIcon::Part& p) {
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(std::max(1.0f, p.fontSize));
    if (p.name == kName) f.setBold(true);
    return f;
}

QRectF area(const FixtureIcon::Part& p, double perPixel = platform::screenTwipsPerPixelX()) {
    return QRectF(p.left / perPixel, p.top / perPixel, p.width / perPixel, p.height / perPixel);
}

} // namespace

namespace fixtureicon {

std::unique_ptr<QTextLayout> layOutLine(const QString& text, const QFont& font, QPaintDevice* device) {
    auto laid = std::make_unique<QTextLayout>(text, font, device);
    laid->setCacheEnabled(true);
    QTextOption o;
    o.setWrapMode(QTextOption::ManualWrap);
    o.setTextDirection(Qt::LeftToRight);
    laid->setTextOption(o);
    laid->beginLayout();
    QTextLine line = laid->createLine();
    line.setLineWidth(0x01000000);
    line.setPosition(QPointF(0, 0));
    laid->endLayout();
    return laid;
}

void drawLine(QPainter& g, const QRectF& r, Qt::Alignment alignment, const QTextLayout& laid) {
    // Placed and cut as the painter places and cuts a single line of text.
    const QTextLine line = laid.lineAt(0);
    const bool centred = alignment & Qt::AlignHCenter;
    const double width = line.naturalTextWidth(), height = line.height();
    const QRectF bounds(r.x() + (centred ? (r.width() - width) / 2 : 0), r.y() + (r.height() - height) / 2,
                        width, height);
    const bool cut = !r.contains(bounds);
    if (cut) {
        g.save();
        g.setClipRect(r, Qt::IntersectClip);
    }
    line.draw(&g, QPointF(r.x() + (centred ? (r.width() - line.horizontalAdvance()) / 2 : 0), bounds.y()));
    if (cut) g.restore();
}

void drawCentredLine(QPainter& g, const QRectF& r, const QString& text, const QFont& font) {
    // The intensity is one of 101 texts, drawn on every icon on every tick
    // its percent moves: each is laid out once.
    // The texts by face (family, size, weight and style are what the
    // icons' labels set).
    struct Face {
        QString family;
        double points;
        int weight, dpi;
        bool italic;
        QHash<QString, std::shared_ptr<QTextLayout>> texts;
    };
    // Kept to the program's end: layouts let go after the application would
    // reach for fonts no longer there.
    static std::vector<Face>& faces = *new std::vector<Face>;
    const int dpi = g.device() ? g.device()->logicalDpiY() : 0;
    Face* face = nullptr;
    for (Face& f : faces)
        if (f.points == font.pointSizeF() && f.weight == font.weight() && f.dpi == dpi &&
            f.italic == font.italic() && f.family == font.family()) {
            face = &f;
            break;
        }
    if (!face) {
        if (faces.size() >= 16) faces.clear();
        faces.push_back({font.family(), font.pointSizeF(), font.weight(), dpi, font.italic(), {}});
        face = &faces.back();
    }
    std::shared_ptr<QTextLayout>& laid = face->texts[text];
    if (!laid) laid = layOutLine(text, font, g.device());
    drawLine(g, r, Qt::AlignCenter, *laid);
}

} // namespace fixtureicon

const QPixmap& FixtureIcon::picture(qreal pixelRatio) const {
    const Look now = look();
    const QSize size = pixelRect().size();
    const QSize device = (QSizeF(size) * pixelRatio).toSize();
    const bool fits =
        !picture_.isNull() && picture_.size() == device && picture_.devicePixelRatio() == pixelRatio;
    if (fits && pictureLook_ == now) return picture_;
    // A look that changes as the levels move (the intensity, the colour)
    // is drawn again into the same picture: a new one each time costs
    // its memory afresh.
    if (picture_.size() != device) picture_ = QPixmap(device);
    picture_.setDevicePixelRatio(pixelRatio);
    const double sx = size.width() / std::max(1.0, px(width_)),
                 sy = size.height() / std::max(1.0, px(height_));
    const Part& intensity = parts_[kIntensityAt];
    Look colours = pictureLook_;
    colours.parts = now.parts;
    if (fits && colours == now && pictureShape_ == shapeGeneration_ && intensity.visible) {
        // Only the intensity's text changed, the commonest change by far:
        // the place of the old and the new text is drawn again, every part
        // that shows there included, so the picture is the one a full
        // drawing would make.
        // The label's text never leaves its place but for the sides of its
        // letters: a line too big for its place is cut to it.
        const QRectF r = area(intensity);
        const QRect clip = QRectF(r.x() * sx, r.y() * sy, r.width() * sx, r.height() * sy)
                               .toAlignedRect()
                               .adjusted(-3, -1, 3, 1) &
                           QRect(QPoint(0, 0), size);
        QPainter g(&picture_);
        g.setClipRect(clip);
        g.fillRect(clip, rgb(background_));
        g.setRenderHint(QPainter::TextAntialiasing);
        g.scale(sx, sy);
        paintParts(g, &clip);
    } else {
        picture_.fill(rgb(background_));
        QPainter g(&picture_);
        g.setRenderHint(QPainter::TextAntialiasing);
        g.scale(sx, sy);
        paintParts(g);
    }
    pictureLook_ = now;
    pictureShape_ = shapeGeneration_;
    return picture_;
}

QSize FixtureIcon::sizeHint() const {
    return QSize(std::max(1, nearest(px(width_))), std::max(1, nearest(px(height_))));
}

// ---- painting ----

FixtureIcon::NameLayout FixtureIcon::nameLayout(const QFontMetricsF& metrics, double width) const {
    const QString& text = part(kName).text;
    if (metrics.horizontalAdvance(text) <= width) return {text, Qt::AlignCenter};
    // Too long to centre: the number stays at the left, the name is cut at
    // the right, so identical fixtures can still be told apart.
    return {metrics.elidedText(text, Qt::ElideRight, width), Qt::AlignLeft | Qt::AlignVCenter};
}

void FixtureIcon::paintEvent(QPaintEvent*) {
    QPainter g(this);
    g.fillRect(rect(), rgb(background_));
    paintParts(g);
}

void FixtureIcon::paintParts(QPainter& g, const QRect* within) const {
    const double perPixel = platform::screenTwipsPerPixelX();
    g.fillRect(QRectF(0, 0, width_ / perPixel, height_ / perPixel), rgb(background_));
    // Drawing only inside `within` (the painter's own place, before its
    // scale): a part that draws nothing there is left out. Each part draws
    // inside its place but for the sides of its text and lines, a pixel or
    // two left and right of it (a line of text too tall for its place is
    // cut to it).
    auto reaches = [&](const QRectF& r) {
        return !within || g.transform().mapRect(r).toAlignedRect().adjusted(-2, 0, 2, 0).intersects(*within);
    };
    auto drawLabel = [&](const Part& p, const QColor& fore, const QColor* back) {
        QRectF r = area(p, perPixel);
        if (back) g.fillRect(r, *back);
        QFont f = labelFont(p);
        g.setFont(f);
        g.setPen(fore);
        if (p.name == kName) {
            // The name changes seldom and is drawn on every change of the
            // icon: its fit and its layout are kept until it or its place do.
            NameDrawn& d = nameDrawn_;
            const int dpi = g.device() ? g.device()->logicalDpiY() : 0;
            if (!d.laid || d.text != p.text || d.points != f.pointSizeF() || d.bold != f.bold() ||
                d.width != r.width() || d.dpi != dpi) {
                d.shown = nameLayout(QFontMetricsF(f), r.width());
                d.laid = fixtureicon::layOutLine(d.shown.text, f, g.device());
                d.text = p.text;
                d.points = f.pointSizeF();
                d.bold = f.bold();
                d.width = r.width();
                d.dpi = dpi;
            }
            fixtureicon::drawLine(g, r, d.shown.alignment, *d.laid);
            return;
        }
        g.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, p.text);
    };
    for (const Part& p : parts_) {
        if (!p.visible) continue;
        QRectF r = area(p, perPixel);
        if (!reaches(r)) continue;
        if (p.name == kSwatch) {
            g.fillRect(r, rgb(fillColour_));
        } else if (p.name == kGobo) {
            if (!gobo_.isNull()) g.drawPixmap(r, gobo_, gobo_.rect());
        } else if (p.name == kIcon) {
            if (!icon_.isNull()) g.drawPixmap(r, icon_, icon_.rect());
            g.setPen(QColor(128, 128, 128));
            g.setBrush(Qt::NoBrush);
            g.drawRect(r.adjusted(0, 0, -1, -1));
        }
    }
    // Labels above the pictures, the frame above everything.
    for (const Part& p : parts_) {
        if (!p.visible || !reaches(area(p, perPixel))) continue;
        if (p.name == kName) {
            QColor back = rgb(nameBack_);
            drawLabel(p, rgb(nameFore_), &back);
        } else if (p.name == kIntensity) {
            g.setPen(rgb(kCyan));
            fixtureicon::drawCentredLine(g, area(p, perPixel), p.text, labelFont(p));
        }
    }
    const Part& f = parts_[kFrameAt];
    if (f.visible) {
        QPen pen(rgb(border_));
        pen.setWidthF(3);
        pen.setJoinStyle(Qt::MiterJoin);
        g.setPen(pen);
        g.setBrush(Qt::NoBrush);
        g.drawRect(area(f, perPixel).adjusted(1.5, 1.5, -1.5, -1.5));
    }
}

// ---- mouse on the name label (only while the icon is enabled) ----

void FixtureIcon::mousePressEvent(QMouseEvent* e) {
    const Part& n = part(kName);
    QPointF t = e->position() * platform::screenTwipsPerPixelX();
    if (!n.visible || !QRectF(n.left, n.top, n.width, n.height).contains(t))
        return QWidget::mousePressEvent(e);
    int16_t button = e->button() == Qt::RightButton ? 2 : e->button() == Qt::MiddleButton ? 4 : 1;
    emit fixtureMouseDown(button, platform::shiftOf(e->modifiers()));
    setBackcolor(BackColor);
    setIsSelected(true);
    isMoving = true;
}

void FixtureIcon::mouseReleaseEvent(QMouseEvent* e) {
    int16_t button = e->button() == Qt::RightButton ? 2 : e->button() == Qt::MiddleButton ? 4 : 1;
    emit fixtureMouseUp(button);
    isMoving = false;
}

void FixtureIcon::changeEvent(QEvent* e) {
    if (e->type() == QEvent::EnabledChange) setAttribute(Qt::WA_TransparentForMouseEvents, !isEnabled());
    QWidget::changeEvent(e);
}
