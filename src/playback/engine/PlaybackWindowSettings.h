#pragma once
// The playback window's four views and its section in zlc.ini. Plain data
// and the settings file only, so both are tested without a window.
#include <QString>

namespace playback::window {

// The views, numbered as the View menu's entries select them.
enum View { DefaultView = 1, SequenceView = 2, CompactView = 3, MicroView = 4 };

struct ViewSpec {
    bool wideView;
    bool shortView;
    const char* mode; // the "Mode" key's text
    int widthTwips;
    int heightTwips;
};
// The view v (1..4); anything else is the default view.
const ViewSpec& viewSpec(int v);
// The view two flags select.
int viewOf(bool wideView, bool shortView);
// The view a stored "Mode" names, compared exactly; another text keeps current.
int viewFromMode(const QString& mode, int current);
// The width of a view with the shortcut frame beside it.
constexpr int widthWithShortcuts = 11600;

// "PlayBack " and the number.
QString sectionName(int playbackNumber);

// What a playback window keeps in its section.
struct WindowSection {
    QString mode = QStringLiteral("Compact");
    int top = 0;  // stored as "X"
    int left = 0; // stored as "Y"
    int priority = 5;
    bool visible = false;
    bool showShortcuts = true;
    QString name;
};
// Writes the keys in the window's order: "test", "Mode", "X", "Y",
// "Visible", "ShowShortcuts", "Name". The priority is never written: the
// console's start-up reads it to find the playbacks to restore.
void saveSection(int playbackNumber, const WindowSection& s);
// A missing section or key reads as its default; "Name" defaults to
// "Playback" and the number, without a blank.
WindowSection readSection(int playbackNumber);

} // namespace playback::window
