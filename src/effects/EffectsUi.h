#pragma once
// Small helpers the effect windows share: buttons that show their state by a
// colour (0x00BBGGRR, as the console's colour numbers are) and key presses
// passed on to the console's live keys.
#include <QString>

class QPushButton;
class QWidget;

namespace effects::ui {

// The button's face in colour, its caption bold Arial of that size in points.
void paint(QPushButton* b, int colour, double points = 8);
int colourOf(const QPushButton* b);
QPushButton* button(QWidget* parent, const QString& name, const QString& caption);

} // namespace effects::ui
