#pragma once
// Changing how a widget looks only when the look changes. Every style sheet,
// palette or polished property set repolishes the widget under a new palette,
// and each repaint then leaves one more entry in Qt's pixmap cache; a path
// that runs on a timer would grow the program's memory for as long as it
// runs. These compare first and return whether they changed anything.
#include <QColor>
#include <QPalette>
#include <QString>
#include <QVariant>

class QObject;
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
// A property that a style sheet may select on: the widget is repolished
// when it changes, and only then.
bool setPropertyIfChanged(QObject* o, const char* name, const QVariant& value);

} // namespace platform
