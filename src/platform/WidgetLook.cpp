#include "platform/WidgetLook.h"

#include <QAbstractButton>
#include <QApplication>
#include <QByteArray>
#include <QHash>
#include <QIcon>
#include <QPainter>
#include <QProxyStyle>
#include <QSet>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QWidget>
#include <algorithm>

namespace platform {

bool setStyleSheetIfChanged(QWidget* w, const QString& sheet) {
    if (!w || w->styleSheet() == sheet) return false;
    w->setStyleSheet(sheet);
    return true;
}

bool setPaletteIfChanged(QWidget* w, const QPalette& palette) {
    if (!w || w->palette() == palette) return false;
    w->setPalette(palette);
    return true;
}

bool setPaletteColorIfChanged(QWidget* w, QPalette::ColorRole role, const QColor& colour) {
    if (!w) return false;
    QPalette p = w->palette();
    p.setColor(role, colour);
    return setPaletteIfChanged(w, p);
}

bool setCaptionColour(QWidget* w, const QColor& colour) {
    if (!w) return false;
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::ButtonText, colour);
    return setPaletteIfChanged(w, p);
}

namespace {

// The style caches the pictures of bevels, frames and handles under a name
// made of the palette's identity (its cache key), not its colours. Qt's
// style-sheet style hands it a palette copied and changed on every paint of
// a button, tool button, combo or spin box whose sheet (its own or an
// ancestor's) sets a background without a border of its own, and a palette
// set on a widget is a new copy at every set: each paint or set then names a
// new picture, and the heap grows with the names for as long as it runs. This
// style swaps each option's palette for the one shared copy of the same
// colours before the base style draws, so the names are as few as the looks.
class SteadyPaletteStyle : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement e, const QStyleOption* o, QPainter* p,
                       const QWidget* w) const override {
        steady(o);
        QProxyStyle::drawPrimitive(e, o, p, w);
    }
    void drawControl(ControlElement e, const QStyleOption* o, QPainter* p, const QWidget* w) const override {
        steady(o);
        QProxyStyle::drawControl(e, o, p, w);
    }
    void drawComplexControl(ComplexControl c, const QStyleOptionComplex* o, QPainter* p,
                            const QWidget* w) const override {
        steady(o);
        QProxyStyle::drawComplexControl(c, o, p, w);
    }

  private:
    // A console has a few dozen looks; a palette made per fade level would
    // fill this, and past it options are drawn as they come.
    static constexpr int kMostPalettes = 256;

    void steady(const QStyleOption* o) const {
        if (!o || shared_.contains(o->palette.cacheKey())) return;
        QByteArray colours;
        colours.reserve(int(QPalette::NColorGroups) * int(QPalette::NColorRoles) * 9);
        for (int g = 0; g < QPalette::NColorGroups; ++g)
            for (int r = 0; r < QPalette::NColorRoles; ++r) {
                const QBrush& b = o->palette.brush(QPalette::ColorGroup(g), QPalette::ColorRole(r));
                // A picture or gradient is not told by its colour.
                if (b.style() != Qt::SolidPattern && b.style() != Qt::NoBrush) return;
                const QRgba64 c = b.color().rgba64();
                colours.append(reinterpret_cast<const char*>(&c), sizeof c);
                colours.append(char(b.style()));
            }
        auto it = byColours_.constFind(colours);
        if (it == byColours_.constEnd()) {
            if (byColours_.size() >= kMostPalettes) return;
            it = byColours_.insert(colours, o->palette);
            shared_.insert(it->cacheKey());
        }
        // Same colours, so the option draws the same; only its identity is
        // the shared one's. The colour group it draws in (a window behind
        // another, a control greyed out) is the option's own, not that of
        // whichever option first brought these colours.
        const QPalette::ColorGroup group = o->palette.currentColorGroup();
        auto* option = const_cast<QStyleOption*>(o);
        option->palette = *it;
        option->palette.setCurrentColorGroup(group);
    }

    mutable QHash<QByteArray, QPalette> byColours_;
    mutable QSet<qint64> shared_;
};

} // namespace

void installSteadyPaletteStyle(QStyle* base) {
    if (dynamic_cast<SteadyPaletteStyle*>(QApplication::style())) {
        delete base;
        return;
    }
    if (!base) base = QStyleFactory::create(QApplication::style()->name());
    QApplication::setStyle(new SteadyPaletteStyle(base));
}

// ---------------------------------------------------------------- background fill

namespace {

class BackgroundFill : public QObject {
  public:
    explicit BackgroundFill(QWidget* w) : QObject(w) { w->installEventFilter(this); }
    QColor colour;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && colour.isValid()) {
            auto* w = static_cast<QWidget*>(o);
            QPainter p(w);
            p.fillRect(w->rect(), colour);
        }
        return false;
    }
};

constexpr const char* kFillProperty = "platform_backgroundFill";

BackgroundFill* fillOf(const QWidget* w) {
    return w ? static_cast<BackgroundFill*>(w->property(kFillProperty).value<QObject*>()) : nullptr;
}

} // namespace

void setBackgroundFill(QWidget* w, const QColor& colour) {
    if (!w) return;
    BackgroundFill* f = fillOf(w);
    if (!f) {
        if (!colour.isValid()) return;
        f = new BackgroundFill(w);
        w->setProperty(kFillProperty, QVariant::fromValue<QObject*>(f));
    }
    if (f->colour == colour) return;
    f->colour = colour;
    w->update();
}

QColor backgroundFill(const QWidget* w) {
    const BackgroundFill* f = fillOf(w);
    return f ? f->colour : QColor();
}

// ---------------------------------------------------------------- flat faces

namespace {

// As a style sheet with a border draws a button: the frame, the face inside
// it, the icon and text centred on it.
void paintFlat(QPainter& p, const QAbstractButton& b, const LookButton::Look& look, const QColor& face,
               const QColor& text) {
    const QRect r = b.rect();
    const int bw = std::max(0, look.borderWidth);
    p.fillRect(r, look.border);
    const QRect inner = r.adjusted(bw, bw, -bw, -bw);
    p.fillRect(inner, face);
    const bool disabledText = !b.isEnabled() && look.disabledText.isValid();
    p.setPen(disabledText ? look.disabledText : text);
    p.setFont(b.font());
    const QIcon icon = b.icon();
    if (icon.isNull()) {
        if (look.captionIndent >= 0)
            p.drawText(inner.adjusted(look.captionIndent, 0, 0, 0),
                       Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, b.text());
        else
            p.drawText(inner, Qt::AlignCenter | Qt::TextShowMnemonic, b.text());
        return;
    }
    const QSize is = b.iconSize().boundedTo(inner.size());
    const QPixmap pm = icon.pixmap(is, b.isEnabled() ? QIcon::Normal : QIcon::Disabled);
    const int textWidth = b.text().isEmpty() ? 0 : p.fontMetrics().horizontalAdvance(b.text()) + 4;
    const int left = inner.x() + (inner.width() - is.width() - textWidth) / 2;
    p.drawPixmap(left, inner.y() + (inner.height() - is.height()) / 2, pm);
    if (textWidth > 0)
        p.drawText(QRect(left + is.width() + 4, inner.y(), textWidth, inner.height()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, b.text());
}

class FlatFace : public QObject {
  public:
    explicit FlatFace(QAbstractButton* b) : QObject(b) { b->installEventFilter(this); }
    LookButton::Look look;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Paint || !look.border.isValid()) return false;
        auto* b = static_cast<QAbstractButton*>(o);
        QPainter p(b);
        paintFlat(p, *b, look, look.face.isValid() ? look.face : b->palette().color(QPalette::Button),
                  look.text.isValid() ? look.text : b->palette().color(QPalette::ButtonText));
        return true;
    }
};

constexpr const char* kFaceProperty = "platform_flatFace";

} // namespace

void setFlatFace(QAbstractButton* b, const LookButton::Look& look) {
    if (!b) return;
    auto* f = static_cast<FlatFace*>(b->property(kFaceProperty).value<QObject*>());
    if (!f) {
        if (!look.border.isValid()) return;
        f = new FlatFace(b);
        b->setProperty(kFaceProperty, QVariant::fromValue<QObject*>(f));
    }
    if (f->look == look) return;
    f->look = look;
    b->update();
}

// ---------------------------------------------------------------- LookButton

int LookButton::addLook(const Look& look) {
    Made m{look, {}};
    make(m);
    looks_.push_back(std::move(m));
    return int(looks_.size());
}

void LookButton::setLook(int index) {
    if (index < 0 || index > int(looks_.size())) index = 0;
    if (index == look_) return;
    look_ = index;
    update();
}

void LookButton::showLook(const Look& look) {
    for (size_t i = 0; i < looks_.size(); ++i)
        if (looks_[i].look == look) {
            setLook(int(i) + 1);
            return;
        }
    setLook(addLook(look));
}

void LookButton::make(Made& m) const {
    m.palette = palette();
    for (int g = 0; g < QPalette::NColorGroups; ++g) {
        const auto group = QPalette::ColorGroup(g);
        if (m.look.face.isValid()) {
            m.palette.setColor(group, QPalette::Button, m.look.face);
            m.palette.setColor(group, QPalette::Window, m.look.face);
        }
        if (m.look.text.isValid()) m.palette.setColor(group, QPalette::ButtonText, m.look.text);
    }
}

void LookButton::changeEvent(QEvent* e) {
    // The looks keep the colours they do not set from the button's own.
    if (e->type() == QEvent::PaletteChange)
        for (Made& m : looks_)
            make(m);
    QPushButton::changeEvent(e);
}

void LookButton::paintEvent(QPaintEvent* e) {
    if (look_ == 0) {
        QPushButton::paintEvent(e);
        return;
    }
    const Made& m = looks_[size_t(look_ - 1)];
    if (!m.look.border.isValid()) {
        QStylePainter p(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.palette = m.palette;
        p.drawControl(QStyle::CE_PushButton, option);
        return;
    }
    QPainter p(this);
    paintFlat(p, *this, m.look, m.palette.color(QPalette::Button), m.palette.color(QPalette::ButtonText));
}

} // namespace platform
