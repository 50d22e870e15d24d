#pragma once
// The icon of one patched fixture on the stage plot. It paints its parts
// itself (frame, icon picture, name label, colour swatch, gobo picture and
// intensity label) and keeps the fixture's selection and highlight flags,
// which every window that acts on the selected fixtures reads from it.
//
// Positions and sizes are twips (the icon's place on the stage plot and the
// geometry of its parts); they become pixels only when the icon is shown.
#include <QFontMetricsF>
#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QTextLayout>
#include <QVariant>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace fixtureicon {
// One line of text laid out once, to be drawn again and again.
std::unique_ptr<QTextLayout> layOutLine(const QString& text, const QFont& font, QPaintDevice* device);
// Draws a line laid out so in `r` with the painter's pen, exactly as
// QPainter::drawText(r, alignment | Qt::TextSingleLine, text) would (cut to
// `r` when it does not fit); `alignment` centres it vertically and either
// centres it or puts it at the left.
void drawLine(QPainter& g, const QRectF& r, Qt::Alignment alignment, const QTextLayout& laid);
// drawLine centred, with the layouts of the texts drawn kept.
void drawCentredLine(QPainter& g, const QRectF& r, const QString& text, const QFont& font);
} // namespace fixtureicon

class FixtureIcon : public QWidget {
    Q_OBJECT
  public:
    explicit FixtureIcon(QWidget* parent = nullptr);

    // What the icon asks of its host: whether a control wing is attached
    // (the top bar's wing mode) and whether any icon of the plot is
    // wing-highlighted. Unset, both are false.
    std::function<bool()> controlWingAttached;
    std::function<bool()> anyFixturesHiglighted;

    // On the stage plot the host draws its icons itself: the icon's own
    // widget stays hidden, and every change of its look or place is
    // reported to `changed` instead of repainting a widget of its own.
    // `wingHighlightChanged` tells the host that the icon's wing highlight
    // went on or off, so it can count them instead of asking every icon.
    void setHost(std::function<void(FixtureIcon&)> changed, std::function<void(bool)> wingHighlightChanged);
    bool hosted() const { return bool(changed_); }
    // The scale the host draws the icon at, with its spacing; 1 unless set.
    // Width and Height are the scaled extent, as drawn and hit.
    void setViewScale(double scale);
    double viewScale() const { return viewScale_; }
    // The icon's place as drawn on its host, in pixels.
    QRect pixelRect() const;
    // Whether a point of the host (twips) lies on a part the icon draws: its
    // picture, swatch, gobo or labels, or its frame while the frame's colour
    // shows. The rest of its box is filled with its background only.
    bool drawnAt(double x, double y) const;
    // The icon as drawn at its view scale; painted again only after its look
    // changed, so a repaint of the plot costs one copy per icon.
    // `pixelRatio` is the screen's device pixel ratio, so the picture stays sharp.
    const QPixmap& picture(qreal pixelRatio = 1) const;
    // Draws the parts at full size, the painter's origin at the icon's corner.
    // With `within` (pixels of the painter before its scale), only the parts
    // that draw there.
    void paintParts(QPainter& g, const QRect* within = nullptr) const;
    // What the host last put on screen for this icon: where it was and what
    // it looked like, so only icons whose look or place changed are redrawn.
    struct Look {
        int32_t border, background, nameBack, nameFore, fill;
        quint64 parts; // counts changes of the parts, pictures and texts
        double scale;
        bool operator==(const Look&) const = default;
    };
    Look look() const;
    Look shownLook{};
    QRect shownRect;
    bool repaintPending = false;

    // Public fields.
    QString myFixtureName;
    bool hasDimmer = false;
    bool isMoving = false;
    int32_t BackColor = 0;
    bool soloMode = false;
    double x_size = 1.0;
    double y_size = 1.0;
    int32_t theWidth = 0;
    int32_t theHeigth = 0;

    bool isWingHighLight() const { return wingHighlight_; }
    void setIsWingHighLight(bool on);
    // While a control wing is attached and some icon is wing-highlighted,
    // only highlighted icons read as selected.
    bool isSelected() const;
    void setIsSelected(bool on);
    bool isNewSelected() const;
    void setIsAnyHighLight(bool theValue) { anyHighlight_ = theValue; }
    void setBackcolor(int32_t theColor);
    void setShutterState(bool theState);
    void changeColor(int32_t theColor);
    // A colour given as text (a colour range's name): it must be a number,
    // blanks around it allowed, otherwise ErrTypeMismatch and nothing changes.
    void changeColor(const QString& theColor);
    QVariant GetColor() const { return QVariant(static_cast<qint32>(fillColour_)); }
    void changeGobo(const QString& theGobo);
    void changeDimmerValue(int16_t theDimmerValue);
    void setFixtureName(const QString& theName, const QString& theNumber);
    void setFixtureIcon(const QString& theIconPath);
    void changesize(float theSizeX, float theSizeY);
    void setSoloMode(bool theState);
    void setHighlightMode(bool theState);
    bool getHighLight() const { return highlight_; }
    void placeInMatrixPixelMode(int width, int height);
    void ResizeControlsOnFixtureIcon(float a, float b);
    void GetLocationFixtureIcon();
    int16_t SetFontSizeNew(float size) const;
    int16_t SetFontSize() const;

    // Standard members, in twips on the host.
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return scaled(width_); }
    int Height() const { return scaled(height_); }
    // The size before the view scale.
    int fullWidth() const { return width_; }
    int fullHeight() const { return height_; }
    void setLeft(int twips);
    void setTop(int twips);
    void setWidth(int twips);
    void setHeight(int twips);
    void move(int left, int top);
    bool Visible() const { return visible_; }
    void setVisible(bool on) override;

    // One painted part of the icon, in the design order of the parts.
    struct Part {
        enum Kind { Frame, Label, Picture, Swatch };
        QString name;
        Kind kind;
        int left, top, width, height; // twips inside the icon
        bool visible = true;
        float fontSize = 0; // labels only
        QString text;       // labels only
    };
    const std::vector<Part>& parts() const { return parts_; }
    // How the name label shows "number-name" in a label of that width.
    struct NameLayout {
        QString text;
        Qt::Alignment alignment;
    };
    NameLayout nameLayout(const QFontMetricsF& metrics, double width) const;
    const Part& part(const QString& name) const;

    // Colours shown, 0x00BBGGRR.
    int32_t borderColour() const { return border_; }
    int32_t backgroundColour() const { return background_; }
    int32_t nameLabelColour() const { return nameBack_; }
    int32_t nameTextColour() const { return nameFore_; }
    void setNameTextColour(int32_t colour);
    bool shutterOpen() const { return shutterOpen_; }
    bool matrixPixelMode() const { return matrixMode_; }
    const QString& goboPath() const { return goboPath_; }
    bool hasGoboPicture() const { return !gobo_.isNull(); }
    bool hasIconPicture() const { return !icon_.isNull(); }
    int16_t intensityLevel() const { return level_; }

    QSize sizeHint() const override;

  signals:
    void fixtureMouseDown(int16_t button, int16_t shift);
    void fixtureMouseUp(int16_t button);

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void changeEvent(QEvent* e) override;

  private:
    struct Saved {
        QString name;
        int16_t left, top, width, height;
        float fontSize;
    };
    Part& partRef(const QString& name);
    void applyGeometry();
    // A change of the look: the host is told, a free icon repaints itself.
    void changed();
    // A change of the parts, pictures or texts (colours are compared by value).
    void partsChanged();
    // A change of the intensity label's text and nothing else: the picture
    // then draws that label's place again, not the whole icon.
    void intensityChanged();

    int scaled(int twips) const;

    std::function<void(FixtureIcon&)> changed_;
    std::function<void(bool)> wingHighlightChanged_;
    double viewScale_ = 1;
    quint64 partsGeneration_ = 1;
    // Counts the changes of the parts other than the intensity text alone.
    quint64 shapeGeneration_ = 1;
    mutable QPixmap picture_;
    mutable Look pictureLook_{};
    mutable quint64 pictureShape_ = 0;

    std::vector<Part> parts_;
    std::vector<Saved> saved_;
    // The name label as last drawn: its text, font and width, and how it
    // was fitted and laid out.
    struct NameDrawn {
        QString text;
        double points = 0; // the face: the family is the labels' own
        bool bold = false;
        double width = 0;
        int dpi = 0;
        NameLayout shown;
        std::unique_ptr<QTextLayout> laid;
    };
    mutable NameDrawn nameDrawn_;
    // pixelRect() as last worked out, with what it was worked out from.
    struct PixelRect {
        bool known = false;
        int left = 0, top = 0, width = 0, height = 0;
        double scale = 0, perPixel = 0;
        QRect rect;
    };
    mutable PixelRect pixelRect_;
    QPixmap icon_;
    QPixmap gobo_;
    QString goboPath_;
    bool selected_ = false;
    bool wingHighlight_ = false;
    bool anyHighlight_ = false;
    bool highlight_ = false;
    bool matrixMode_ = false;
    bool shutterOpen_ = false;
    int32_t fillColour_ = 0xFFFFFF;
    int16_t level_ = 0;
    // The percent the intensity label's text shows, and the shutter state
    // last said, while no change of the parts came since (-1: none).
    int shownPercent_ = -1;
    int shutterSaid_ = -1;
    int32_t border_ = 0;
    int32_t background_ = 0;
    int32_t nameBack_ = 0x0080FF; // orange
    int32_t nameFore_ = 0;
    int left_ = 0, top_ = 0, width_ = 1275, height_ = 960;
    bool visible_ = false;
};
