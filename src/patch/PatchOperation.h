#pragma once
// The patch itself: places a quantity of fixtures of the profile editor's
// light class as one block at a start channel, or (quantity 0) updates the
// patched class of the same name from the editor.
//
// Every check runs before the first write, so a refused patch leaves the show
// as it was. The operation asks its questions through the platform dialogs
// and reports with the console's message texts; the window around it (the
// patch dialog) reads its controls into a Request and acts on the Outcome.
#include <QString>
#include <QtGlobal>
#include <memory>
#include <utility>
#include <vector>

class ClsFixture;

namespace patchop {

inline const QString noMatrixName = QStringLiteral("Enter Matrix Name Here");

// What the profile editor holds.
struct Profile {
    QString className;        // "Fixture Name" field as typed
    QString channelCountText; // "Channels used" field
    // Channel grid, row r - 1 for profile channel r: (label, attribute).
    std::vector<std::pair<QString, QString>> grid;
    // The editor's light class (ranges, icon, beam, pan and tilt range, type);
    // null reads as an empty class.
    std::shared_ptr<ClsFixture> editorClass;
};

// What the patch dialog holds.
struct Request {
    QString startText = QStringLiteral("1");    // start channel within the universe
    QString quantityText = QStringLiteral("1"); // 0 = update the profile
    qint32 universeIndex = 0;                   // 0 for the first universe
    QString view = QStringLiteral("View 1");
    bool matrix = false;
    QString matrixWidthText = QStringLiteral("1");
    QString matrixName = noMatrixName;
    bool motionFade = true; // "Fade  Pan and Tilt"
    bool inverseTilt = false;
    bool inversePan = false;
    bool fadeColor = true;   // "Fade  CMY and RGB Channels"
    bool fadeDimmer = true;  // "Fade  Dimmer Channels"
    bool dmxPilotAll = true; // "Apply VAZ-ezezo to all channels"
    bool autoGroups = true;
};

struct Outcome {
    enum Kind {
        Stopped,  // nothing done; the dialog stays open for a new try
        Finished, // refused or nothing to patch: palettes, close and save follow
        Patched,  // fixtures added (or, with quantity 0, nothing and nothing asked)
        Updated,  // quantity 0: the class of the same name took the editor's profile
    } kind = Stopped;
    qint32 added = 0;
    qint32 firstFixture = 0; // number of the first new fixture
    qint32 classSlot = 0;
    QString className; // as used (a distinct name when the operator gave one)
    bool matrix = false;
    QString matrixName;
    QString view;
};

// The whole patch operation on the show state; messages and questions go
// through the platform dialogs. Run-time failures are reported as the
// console does ("Error Loading Fixtures, ...") and end it as Stopped.
Outcome newOKbutton(const Request& request, const Profile& profile);

// After a run that did not stop: the derivations and refreshes of the other
// windows, the palette files, the matrix window, the show save and the
// simulation timer. The dialog closes itself around this.
void finishPatch(const Outcome& outcome);

} // namespace patchop
