#pragma once
// Changing how a widget looks only when the look changes. Every style sheet,
// palette or polished property set repolishes the widget under a new palette,
// and each repaint then leaves one more entry in Qt's pixmap cache; a path
// that runs on a timer would grow the program's memory for as long as it
// runs. These compare first and return whether they changed anything.
//
// Lights and states that change while a show runs are not restyled at all:
// a `LookButton` (or a widget's own paint) draws one of a few looks made
// once, and a change only repaints.
#include <QColor>
#include <QPalette>
#include <QPushButton>
#include <QString>
#include <QVariant>
#include <vector>

class QAbstractButton;
class QObject;
class QPainter;
class QStyle;
class QWidget;

namespace platform {

bool setStyleSheetIfChanged(QWidget* w, const QString& sheet);
bool setPaletteIfChanged(QWidget* w, const QPalette& palette);
// One role of the widget's palette, in every colour group.
bool setPaletteColorIfChanged(QWidget* w, QPalette::ColorRole role, const QColor& colour);
// The caption colour of a window's texts, or of one check box or radio
// button: the caption is drawn in the window-text colour and the tick or dot
// in the text colour on the base colour. A style sheet's "color" sets all of
// them, which draws a white tick on a white box; this sets the caption's
// alone.
bool setCaptionColour(QWidget* w, const QColor& colour);

// Makes the application's style draw every control through one shared
// palette per set of colours (see WidgetLook.cpp). Installed once, before the
// windows are made; `base` (owned from then on) is the style that draws, the
// platform's default when null.
void installSteadyPaletteStyle(QStyle* base = nullptr);

// Fills the widget's background with the colour before the widget paints
// itself (a label, a slider: widgets that draw no background of their own);
// an invalid colour fills nothing. A change only repaints the widget.
void setBackgroundFill(QWidget* w, const QColor& colour);
QColor backgroundFill(const QWidget* w);

// A push button shown in one of a few looks, each made once when it is
// added: switching looks repaints the button and changes neither its style
// sheet nor its palette, however often it runs. Look 0 is the button's own.
class LookButton : public QPushButton {
  public:
    struct Look {
        Look() = default;
        Look(QColor face_, QColor text_ = {}, QColor border_ = {}, int borderWidth_ = 1,
             QColor disabledText_ = {})
            : face(face_), text(text_), border(border_), borderWidth(borderWidth_),
              disabledText(disabledText_) {}
        QColor face; // the button's face; invalid keeps its own
        QColor text; // invalid keeps its own
        // With a border colour the face is flat and framed by it, as a style
        // sheet's "border: Npx solid" draws it; without, the style's own bevel.
        QColor border;
        int borderWidth = 1;
        QColor disabledText; // a flat face's text while disabled; invalid keeps `text`
        // A flat face's caption: centred, or from the left edge, this many
        // pixels in (a caption that another button half covers).
        int captionIndent = -1; // -1: centred
        bool operator==(const Look&) const = default;
    };

    using QPushButton::QPushButton;
    // The new look's number.
    int addLook(const Look& look);
    // Repaints only when the look changes; an unknown number shows look 0.
    void setLook(int index);
    // The look with these colours, made at its first use.
    void showLook(const Look& look);
    int look() const { return look_; }

  protected:
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;

  private:
    struct Made {
        Look look;
        QPalette palette;
    };
    void make(Made& m) const;
    std::vector<Made> looks_;
    int look_ = 0;
};

// Any button drawn flat in a look's colours (its border colour is needed)
// in place of its style's paint, its icon and text centred (or the caption
// from the left, as the look says): a change of
// colours only repaints it. A look without a border colour gives it back its
// own paint.
void setFlatFace(QAbstractButton* b, const LookButton::Look& look);

} // namespace platform
