#pragma once
// The palette window's preset pages without their widgets: which preset files
// of a page folder fit the fixtures selected, where their buttons stand (rows
// of 900 twips, or where the operator moved them), what each button shows,
// the captions of the user tabs and the grid a moved button snaps to.
#include <QString>
#include <functional>
#include <vector>

namespace palettes::page {

// A button's face as 750 x 750 twips and its frame 25 twips around it.
inline constexpr int buttonSize = 750;
inline constexpr int rowStep = 1050;
inline constexpr int columnStep = buttonSize + 150;
inline constexpr int rowLeft = 200;
// The create button's place on every page.
inline constexpr int createLeft = 200;
inline constexpr int createTop = 100;

// Fixture numbers of a preset's list ("1,2,"): of its first round(length / 2)
// comma-separated fields, those in order up to the first that is no fixture
// number from 1 to fixtureCount. Stored lists rely on that count: "5" holds
// no fixture, "5," fixture 5, "1,2,3" fixtures 1 and 2.
std::vector<int> parseFixtureList(const QString& list, int fixtureCount);

struct PresetButton {
    // The file as the folder listed it: delete, move and update use only this.
    QString path;
    // The preset's own name from its trailer; the key of its saved position.
    QString name;
    QString representation;
    // The channel the preset's first entry drives, for the caption under it.
    QString channelName;
    std::vector<int> fixtures;
    bool shown = false;
    int left = 0, top = 0;
};

struct PageInput {
    QString folder;
    // The page's name: the folder of its presetPageSetting.ini.
    QString pageName;
    bool colourPage = false;
    int windowWidth = 8560;
    int fixtureCount = 0;
    std::function<bool(int)> selected;
    std::function<bool(int)> colourMixer;
};

// One button per preset file of the folder, sorted by name; files that are
// empty or too short to hold a trailer are passed over and left on the disk.
// Reads files only; raises nothing for a bad preset (it is passed over and
// logged). The shown ones are laid out in rows after the create button, then
// moved to their saved places.
std::vector<PresetButton> buildPresetPage(const PageInput& in);

// The face a representation gives a button.
struct Face {
    enum Kind { none, colour, image, text, unchanged } kind = none;
    int colourValue = 0;
    // A picture in the images folder (its base name only), empty when missing.
    QString picture;
    // An icon keeps a white label behind its picture.
    bool whiteBack = false;
};
Face faceOf(const QString& representation);

// ---- settings files of the show's palette folder ----
QString presetsIni();
QString positionsIni(const QString& pageName);
// "Misc 3"/"Misc 4" by default; other tabs have no stored default ("").
QString readTabCaption(const QString& tabName, const QString& fallback);
void writeTabCaption(const QString& tabName, const QString& caption);
// Top and left of a moved button; false unless both are non-zero.
bool readButtonPosition(const QString& pageName, const QString& presetName, double& top, double& left);
void saveButtonPosition(const QString& pageName, const QString& presetName, double top, double left);
void resetButtonPositions(const QString& pageName);

// A point on the grid of gridInches (72 twips for 0.05"); half a step goes up.
struct Snapped {
    int left = 0, top = 0;
};
Snapped snapToGrid(double x, double y, double gridInches);

} // namespace palettes::page
