#pragma once
// The stage plot's command line: "1 thru 5 @ 90", "3 + 7 + 9", "group 2 + 4",
// "@ 40". The parser works on whatever implements CommandLineTarget, so it is
// the same code for the window and for tests.
#include <QString>

class CommandLineTarget {
  public:
    virtual ~CommandLineTarget() = default;
    // Number of fixtures that can be selected (icons laid out).
    virtual long fixtureCount() const = 0;
    // The synthetic click at the plot's origin that clears the selection.
    virtual void clearSelection() = 0;
    // Raises ErrSubscript for a fixture without an icon.
    virtual void selectFixture(long f) = 0;
    // A pick in the group menu: replaces the selection.
    virtual void selectGroup(int g) = 0;
    // The same pick with the console's shift held: adds to the selection.
    virtual void selectGroupAdding(int g) = 0;
    virtual QString fixtureLayer(long f) const = 0;
    virtual QString currentLayer() const = 0;
    virtual void changeLayer(const QString& layer) = 0;
    // Form_MouseUp(1, 0, 0, 0): hands the selection to the other windows.
    virtual void publish() = 0;
    virtual bool isSelected(long f) const = 0;
    // Shutter open, dimmer and colour cells at the percentage, as a
    // programmer action.
    virtual void setIntensity(long f, int percent) = 0;
};

namespace commandline {

// Typing shortcuts: "*" becomes " @ ", then "-" becomes " thru ".
QString expandShortcuts(const QString& text);

// Runs one command. The first failing step raises and ends it; what was done
// before stays done. A range past the last fixture stops at the last one.
void parseCommand(const QString& theCommand, CommandLineTarget& target);

} // namespace commandline
