/*
 * Places a batch of fixtures of one profile on free channels and records it in the show's channel,
 * fixture, class and group tables; a quantity of 0 rewrites an already patched class instead.
 * newOKbutton wraps run, which parses the texts, tests fit and overlap, puts its questions to the
 * operator and then fills the tables, handing back an Outcome. An exception inside run ends as a
 * message and a Stopped outcome. finishPatch takes the Outcome of a run that did not stop,
 * refreshes the other windows, rebuilds the palettes and saves. The two steps are linked by that
 * Outcome and by the show's global tables, which are indexed from 1.
 */
#include "patch/PatchOperation.h"
#include "core/services/ButtonAutomation.h"
#include "core/services/PresetModel.h"

#include "core/ErrorReport.h"
#include "core/Formontop.h"
#include "core/Progress.h"
#include "core/ShowIO.h"
#include "core/WindowNames.h"
#include "core/ZLC1.h"
#include "core/services/AppShell.h"
#include "core/services/LedMatrix.h"
#include "core/services/PaletteWindow.h"
#include "core/services/Programmer.h"
#include "core/services/StagePlot.h"
#include "fixtures/ClsFixture.h"
#include "patch/FixtureGroups.h"
#include "patch/PatchMap.h"
#include "patch/fixtureList.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/Numeric.h"

#include <QLabel>
#include <QProgressBar>
#include <QSet>

using namespace ZLC1;
using platform::msgBox;

namespace patchop {

namespace {

const QString kBlankName =
    QStringLiteral(" Fixture name cannot be blank, Please check Fixture profile, fixture cannot be patched");
const QString kPastEnd = QStringLiteral("Not all channles are available at this time, try loading fewer "
                                        "fixtures or increasing number of universes");
const QString kOccupied = QStringLiteral("Not all channels are available, you will need to remove fixtures "
                                         "to load them with current starting channel.");
const QString kNoMatrixName = QStringLiteral(" Please Enter Matrix Name and Try Again");
const QString kRefused =
    QStringLiteral("All channels needed are not available, please retry at different start channel.");
const QString kUpdateAndPatch = QStringLiteral(
    "This Fixture type is already Patched. Do you want to UPDATE the present profile? If you chose "
    "no your new Fixtures will have a different profile.");
const QString kUpdateOnly = QStringLiteral("Do you want to only UPDATE the present profile?");
const QString kFailure = QStringLiteral("Error Loading Fixtures, Please enter Amount of fixtures to load.");
// Checks the console adds so that a patch that cannot be completed is refused whole.
const QString kDistinctName =
    QStringLiteral("Fixtures are linked to their profile by its name. Please enter a different name for the "
                   "new fixtures' profile:");
const QString kDistinctTitle = QStringLiteral("New Profile Name");
const QString kNoViewSlot =
    QStringLiteral("There is no free view left for this matrix. Please remove a view and try again.");
const QString kMatrixWidth =
    QStringLiteral("The matrix width must be at least 1. Please correct it and try again.");
const QString kUnnumberedRows = QStringLiteral(
    "The profile's channel rows are not numbered 1 to %1, so its channels cannot be told apart. The "
    "fixtures cannot be patched.");
const QString kNoGroupSlots = QStringLiteral(
    "There are not enough free group slots for the automatic groups. Please delete a group or untick "
    "\"Auto Create Fixture Groups\" and try again.");

// A message never waits under the progress window of the work it reports.
void messageAfterProgress(const QString& text) {
    Progress::instance().hide();
    msgBox(text);
}

// Raises a type mismatch instead of falling back to a default, so a malformed start, quantity or
// channel count ends the run in newOKbutton's catch before a table is written.
double strictNumber(const QString& text) {
    if (!platform::isNumeric(text))
        platform::raise(platform::ErrTypeMismatch, QStringLiteral("\"%1\" is not a number").arg(text));
    return platform::val(text);
}

// A slot can hold no class at all, so the empty test has to come before the pointer is followed.
bool isTakenClass(long k) {
    return !lightClasses.isEmpty(k) && lightClasses.get(k)->taken;
}

// The argument must be trimmed already, since only the stored name is trimmed here. Case counts:
// "Par" and "PAR" are two different names.
bool classNameTaken(const QString& trimmedName) {
    for (long k = lightClasses.lbound(); k <= lightClasses.ubound(); ++k)
        if (isTakenClass(k) && lightClasses.get(k)->Name.trimmed() == trimmedName) return true;
    return false;
}

// The range names of editor channel index `index` (1..37), lower-cased and
// trimmed; none beyond the class's channel indexes.
struct RangeLookup {
    // Held by reference, so a lookup must not outlive its class; run builds one for each call of
    // applyRoleRules.
    const ClsFixture& cls;
    int index;
    bool valid() const { return index >= 1 && index <= ClsFixture::channelCount; }
    QString name(int r) const { return cls.properties(r, index).toLower().trimmed(); }
    // First range whose name matches; 0 for none.
    template <typename Pred> int first(Pred p) const {
        // Ranges count from 1, which leaves 0 free to mean "no match" and lets callers write if
        // (int r = ranges.first(...)).
        if (!valid()) return 0;
        for (int r = 1; r <= ClsFixture::rangeCount; ++r)
            if (p(name(r))) return r;
        return 0;
    }
};

// Whole-name match: a range called "strobe slow" fails here but passes isStrobeLike. Both expect
// the lower-cased, trimmed text that RangeLookup::name delivers.
bool isStrobeExact(const QString& n) {
    return n == QLatin1String("strobe") || n == QLatin1String("strb");
}
bool isStrobeLike(const QString& n) {
    return n.startsWith(QLatin1String("strobe")) || n == QLatin1String("strb");
}

// Derives the fade, invert, strobe and pilot settings of channel ch from its attribute a. It
// switches flags on and never off. strobeSeen carries over from one call to the next, so channels
// have to be passed in profile order for the dimmer rule to see a strobe channel that came before
// it.
void applyRoleRules(qint32 ch, const QString& a, const RangeLookup& ranges, const Request& rq,
                    bool& strobeSeen) {
    // Marks the channel as a strobe rate channel and takes its limits from range r. It overwrites
    // the 0 to 255 defaults, so it must run after them.
    auto takeRange = [&](int r) {
        strobeRateChannel(ch) = true;
        strobeRateLow(ch) = ranges.cls.from(r, ranges.index);
        strobeRateHigh(ch) = ranges.cls.too(r, ranges.index);
    };
    if (a == QLatin1String("tilt")) {
        if (rq.motionFade) channelFade(ch) = true;
        if (rq.inverseTilt) channelInvert(ch) = true;
    }
    if (a == QLatin1String("pan")) {
        if (rq.motionFade) channelFade(ch) = true;
        if (rq.inversePan) channelInvert(ch) = true;
    }
    // Prefix match, so "white 2" fades along with "white".
    if ((a.startsWith(QLatin1String("white")) || a.startsWith(QLatin1String("amber")) ||
         a.startsWith(QLatin1String("uv"))) &&
        rq.fadeColor)
        channelFade(ch) = true;
    // Red, green and blue match by prefix, but magenta, cyan and yellow must match whole: "red 2"
    // fades, "cyan 2" does not.
    if ((a.startsWith(QLatin1String("red")) || a.startsWith(QLatin1String("blue")) ||
         a.startsWith(QLatin1String("green")) || a == QLatin1String("magenta") ||
         a == QLatin1String("cyan") || a == QLatin1String("yellow")) &&
        rq.fadeColor)
        channelFade(ch) = true;
    if ((a == QLatin1String("intensity") || a == QLatin1String("dimmer")) && rq.fadeDimmer)
        channelFade(ch) = true;
    // Full scale is the default. If the profile names a range "strobe" from 10 to 200, the limits
    // become 10 and 200 and the channel counts as a rate channel as well.
    if (a == QLatin1String("strobe intensity")) {
        strobeIntensityChannel(ch) = true;
        strobeRateLow(ch) = 0;
        strobeRateHigh(ch) = 255;
        strobeSeen = true;
        if (int r = ranges.first(isStrobeExact)) takeRange(r);
    }
    if (a == QLatin1String("strobe rate")) {
        strobeRateChannel(ch) = true;
        strobeRateLow(ch) = 0;
        strobeRateHigh(ch) = 255;
        strobeSeen = true;
        if (int r = ranges.first(isStrobeLike)) takeRange(r);
    }
    // There is no full-scale default here: a shutter without a strobe range stays an ordinary
    // channel and leaves strobeSeen as it was.
    if (a == QLatin1String("shutter")) {
        if (int r = ranges.first(isStrobeLike)) {
            takeRange(r);
            strobeSeen = true;
        }
    }
    // A dimmer becomes the strobe's intensity channel only when a strobe channel was met earlier.
    // The test is for "dimmer" alone; an attribute "intensity" does not take this path.
    if (a == QLatin1String("dimmer") && strobeSeen) {
        strobeIntensityChannel(ch) = true;
        if (int r = ranges.first(isStrobeExact)) takeRange(r);
    }
    if (rq.dmxPilotAll) {
        dmxPilotEnabled(ch) = true;
        dmxPilotMax(ch) = 255;
        dmxPilotMin(ch) = 0;
    }
}

// Copies the whole table and not just the channels in use, so ranges left in the target from an
// earlier profile are overwritten too, with blanks where the source is blank.
void copyRanges(ClsFixture& to, const ClsFixture& from) {
    for (int r = 1; r <= ClsFixture::rangeCount; ++r)
        for (int c = 1; c <= ClsFixture::channelCount; ++c) {
            to.setProperties(r, c, from.properties(r, c));
            to.setFrom(r, c, from.from(r, c));
            to.setToo(r, c, from.too(r, c));
        }
}

// Leaves Name, ChannelsUsed and taken alone: an update must keep them, and a new class gets them
// set in run.
void copyHeader(ClsFixture& to, const ClsFixture& from) {
    to.iconpath = from.iconpath;
    to.beamAngle = from.beamAngle;
    to.panRange = from.panRange;
    to.tiltRange = from.tiltRange;
    to.fixtureType = from.fixtureType;
}

// The editor labels its rows "Channel: r:" when it loads and "Channel r:" once
// a channel count is typed or a library profile is shown; a profile dropped
// on the console keeps the first form. Both name row r.
bool isChannelLabel(const QString& label, int r) {
    const QString number = QString::number(r) + QLatin1Char(':');
    return label == QStringLiteral("Channel ") + number || label == QStringLiteral("Channel: ") + number;
}

// Asks until the operator gives a name no patched class has; empty when cancelled.
QString askDistinctName(const QString& current) {
    // A blank answer counts as cancelling. A name already in use brings the question up again,
    // with the original name as the suggestion.
    for (;;) {
        const QString answer = platform::inputBox(kDistinctName, kDistinctTitle, current).trimmed();
        if (answer.isEmpty()) return QString();
        if (!classNameTaken(answer)) return answer;
    }
}

// The group slot after `after` whose member list is empty; 0 when none.
int nextFreeGroupSlot(int after) {
    for (int g = after + 1; g <= fixturegroups::slotCount; ++g)
        if (groupMembers(g).isEmpty()) return g;
    return 0;
}

// Gives the class in slot s the editor's ranges, attributes and header, and renames the channels
// of the fixtures already patched with it. The class keeps its own channel count, so extra rows in
// the editor are ignored.
void updateClass(qint32 s, const Profile& profile, const ClsFixture& editor) {
    ClsFixture& cls = lightClasses(s);
    const int used = cls.ChannelsUsed;
    // Both the grid and the class table are indexed up to `used` below, so a patched class longer
    // than either is turned away first.
    if (used > int(profile.grid.size()) || used > ClsFixture::channelCount)
        platform::raise(platform::ErrSubscript,
                        QStringLiteral("the patched profile has %1 channels; the editor shows %2")
                            .arg(used)
                            .arg(profile.grid.size()));
    const QString type = cls.Name.trimmed();
    // Every rewrite is worked out first; a fixture whose channels run past the
    // show fails before anything is written.
    std::vector<std::pair<qint32, QString>> rewrites;
    for (qint32 c = 1; c <= numberOfChannels; ++c) {
        // A fixture's name stands on its first channel while its type stands on all of them, so a
        // matching type with a name marks where a fixture starts.
        if (channelFixtureType(c).trimmed() != type || channelFixtureName(c).isEmpty()) continue;
        for (int j = 1; j <= used; ++j) {
            // A fixture starting at channel 101 with 4 channels in use covers 101 to 104. Reading
            // the entry straight away makes a channel outside the table fail here, while rewrites
            // is still only a list.
            const qint32 ch = c + j - 1;
            (void)channelProperty(ch);
            rewrites.emplace_back(ch, profile.grid[size_t(j - 1)].second.trimmed());
        }
    }
    copyRanges(cls, editor);
    for (int row = 0; row < used; ++row)
        cls.setChannel_prop(row + 1, profile.grid[size_t(row)].second);
    for (const auto& [ch, name] : rewrites)
        channelProperty(ch) = name;
    copyHeader(cls, editor);
    showChanged = true;
}

// Sets the step for every channel of the show, not just the new ones: 1 for pan and tilt, 5 for
// the rest. Steps set before a patch or an update are replaced.
void resetPilotSteps() {
    for (qint32 c = 1; c <= numberOfChannels; ++c) {
        const QString a = channelProperty(c).trimmed();
        dmxPilotStep(c) = (a == QLatin1String("pan") || a == QLatin1String("tilt")) ? 1 : 5;
    }
}

// The order is parse, check, ask, reserve, write. out starts as Stopped, so a return before kind
// is set tells the caller that nothing was done.
Outcome run(const Request& rq, const Profile& profile) {
    Outcome out;
    // 1-2. Inputs and view.
    const bool matrix = rq.matrix;
    // Read without the numeric check used for the other fields, since the width matters for a
    // matrix alone; it is tested against 1 further down, before it is used as a divisor.
    const qint32 width = platform::toInt32(platform::val(rq.matrixWidthText));
    QString view = rq.view;
    // New fixtures are not added to a matrix layer that happens to be on screen; they go to View
    // 1, unless this patch is itself a matrix and brings its own view.
    if (services::stagePlot().isCurrentLayerMatrix()) view = QStringLiteral("View 1");

    // 3. Name.
    QString name = profile.className.trimmed();
    if (name.isEmpty()) {
        msgBox(kBlankName);
        return out;
    }

    // 5. Start and capacity.
    const double startNumber = strictNumber(rq.startText);
    const qint32 q = platform::toInt16(strictNumber(rq.quantityText));
    const qint32 n = platform::toInt16(strictNumber(profile.channelCountText));
    // Turns the channel within a universe into a channel of the show: start 10 with universe index
    // 1 becomes 10 + universeSize.
    const qint32 start = platform::checkedInt16(platform::toInt32(
        platform::roundHalfEven(startNumber + double(rq.universeIndex) * patchmap::universeSize)));
    // 4 fixtures of 8 channels give 32. This is the total of channels used, not the distance from
    // first to last, as the layout may leave gaps at universe boundaries.
    const qint32 blockLength = n * q;
    // Each fixture lies within one universe: the batch is laid out fixture by
    // fixture, not as one block across universe boundaries.
    const patchmap::Layout layout = q > 0 ? patchmap::layoutFixtures(start, n, q) : patchmap::Layout{};
    if (layout.fit == patchmap::Fit::Straddles || layout.fit == patchmap::Fit::TooLarge) {
        msgBox(patchmap::spanMessage(layout, start, n, name));
        return out;
    }
    if (layout.fit == patchmap::Fit::PastEnd) {
        msgBox(kPastEnd);
        return out;
    }

    // 6. Overlap.
    bool refused = false;
    // A batch whose channel count is 0 would occupy nothing and is refused. Quantity 0 passes,
    // because an update needs no free channels.
    if (q != 0 && blockLength <= 0) {
        refused = true;
    } else {
        // "none" marks a free channel. The refused flag in the inner condition ends the scan at
        // the first occupied channel, so the message appears once however many are taken.
        for (qint32 first : layout.starts)
            for (qint32 ch = first; ch < first + n && !refused; ++ch)
                if (channelProperty(ch) != QLatin1String("none")) {
                    msgBox(kOccupied);
                    refused = true;
                }
    }

    // 7. Matrix name and view.
    QString matrixName = rq.matrixName;
    qint32 viewSlot = 0;
    if (matrix) {
        // The untouched placeholder counts as no name. This comes before the refusal below, so the
        // dialog stays open for the name even when the channels were occupied.
        if (matrixName == noMatrixName) {
            msgBox(kNoMatrixName);
            return out;
        }
        // A view slot is looked for only when fixtures will really be placed; a refused block or
        // an update takes no view.
        if (!refused && q > 0) {
            viewSlot = patchmap::findFreeViewSlot();
            if (viewSlot == 0) {
                msgBox(kNoViewSlot);
                return out;
            }
            for (qint32 v = 1; v < viewSlot; ++v)
                if (viewNames(v) == matrixName) {
                    matrixName =
                        platform::inputBox(QStringLiteral("View Name Taken, Please enter another Name:"),
                                           QStringLiteral("Name View:"));
                    break;
                }
        }
    }

    // 8. A refused block.
    if (refused) {
        // Finished and not Stopped, so the caller still goes through finishPatch after the
        // refusal.
        msgBox(kRefused);
        out.kind = Outcome::Finished;
        return out;
    }

    // 9. Class slot.
    long s = 1;
    while (s <= lightClasses.ubound() && isTakenClass(s))
        ++s;

    // 10. Same name.
    bool update = false;
    // On a yes, s moves to the existing class, which is then replaced or updated in place. With a
    // new name s stays on the free slot found above.
    for (long a = 1; a <= lightClasses.ubound(); ++a) {
        if (!isTakenClass(a) || lightClasses.get(a)->Name.trimmed() != name) continue;
        if (q > 0) {
            if (msgBox(kUpdateAndPatch, platform::vbYesNo) == platform::vbYes) {
                s = a;
                update = true;
            } else {
                // A second class of the same name would never be told apart
                // from the first: the new fixtures need a name of their own.
                name = askDistinctName(name);
                if (name.isEmpty()) return out;
            }
        } else {
            if (msgBox(kUpdateOnly, platform::vbYesNo) != platform::vbYes) return out;
            s = a;
            update = true;
        }
        break;
    }
    // Stands in when the editor has no class, so the copies and range lookups below need no null
    // test. It must live as long as the editor reference.
    const ClsFixture emptyClass;
    const ClsFixture& editor = profile.editorClass ? *profile.editorClass : emptyClass;
    out.className = name;
    out.classSlot = qint32(s);
    out.view = view;

    // 11. Update path.
    if (q == 0) {
        // Without a patched class of that name there is nothing to update, yet the kind is
        // Patched, so that finishPatch still does its full refresh.
        if (update) {
            updateClass(qint32(s), profile, editor);
            out.kind = Outcome::Updated;
        } else {
            out.kind = Outcome::Patched;
        }
        fixturesLaidOut = 0;
        out.firstFixture = numberOfFixtures + 1;
        resetPilotSteps();
        if (update) msgBox(name + QStringLiteral(" Profile was updated "));
        return out;
    }

    // 12. Type present.
    bool typePresent = false;
    for (qint32 c = 1; c <= numberOfChannels && !typePresent; ++c)
        typePresent = channelFixtureType(c) == name && !channelFixtureName(c).isEmpty();

    // The batch's fit was checked against the last channel of the show above;
    // a batch that fills the show exactly is patched.

    // Everything the writes below need is checked here.
    const qint32 N = numberOfFixtures;
    // The grid is read with an unchecked index in the write loops, so n has to fit both the grid
    // and the class.
    if (n > ClsFixture::channelCount || n > qint32(profile.grid.size()))
        platform::raise(platform::ErrSubscript,
                        QStringLiteral("the profile has %1 channels; a light class holds %2")
                            .arg(n)
                            .arg(std::min<qint32>(ClsFixture::channelCount, qint32(profile.grid.size()))));
    for (int r = 1; r <= n; ++r)
        if (!isChannelLabel(profile.grid[size_t(r - 1)].first, r)) {
            msgBox(kUnnumberedRows.arg(n));
            return out;
        }
    // The fixture count is stored in 16 bits: with 32760 fixtures, 8 more would give 32768 and are
    // rejected.
    if (N + q > fixtureName.ubound() || N + q > 32767) platform::raise(platform::ErrSubscript);
    // Width is a divisor in the icon and matrix steps, so 0 must not get past this point.
    if (matrix && width < 1) {
        msgBox(kMatrixWidth);
        return out;
    }
    // Slots are picked now and filled after the fixtures are written, so running short of the even
    // or odd slot stops the patch while the show is untouched. A single fixture needs no even and
    // odd groups.
    int groupAll = 0, groupEven = 0, groupOdd = 0;
    if (rq.autoGroups) {
        groupAll = nextFreeGroupSlot(0);
        if (groupAll && q > 1) {
            groupEven = nextFreeGroupSlot(groupAll);
            groupOdd = groupEven ? nextFreeGroupSlot(groupEven) : 0;
            if (!groupOdd) {
                msgBox(kNoGroupSlots);
                return out;
            }
        }
    }
    // Names that no fixture has yet: the console finds a fixture's channels by its name.
    QSet<QString> namesInUse;
    for (qint32 i = 1; i <= N; ++i)
        namesInUse.insert(fixtureName(i).trimmed());
    for (qint32 c = 1; c <= numberOfChannels; ++c)
        if (!channelFixtureName(c).isEmpty()) namesInUse.insert(channelFixtureName(c).trimmed());

    // ---- Writes ----
    Progress& progress = Progress::instance();
    progress.Label1->setText(QStringLiteral("Loading ") + profile.className + QStringLiteral("(s)"));
    progress.ProgressBar1->setMinimum(0);
    progress.ProgressBar1->setMaximum(blockLength);
    progress.show();
    Formontop::setFormOnTop(progress, Formontop::HWND_TOPMOST);
    // Stopped while the tables are being changed; finishPatch starts it again at its end.
    services::stagePlot().setSimulationTimer(false);
    services::appShell().unloadWindow(win::visualizer);
    if (s > lightClasses.ubound()) lightClasses.redim(1, s);
    lightClassCount = qint32(s);
    if (matrix) {
        // view is replaced before the loop, because each new fixture takes its layer from it.
        viewNames(viewSlot) = matrixName;
        view = matrixName;
        services::appShell().cmdProgramingMode_Click();
    }

    // A new object and not the editor's own pointer, so later edits in the profile editor do not
    // reach the patched class. It goes into the slot once it is filled.
    auto fresh = std::make_shared<ClsFixture>();
    fresh->Name = name;
    fresh->ChannelsUsed = qint16(n);
    fresh->taken = true;
    copyHeader(*fresh, editor);
    copyRanges(*fresh, editor);
    for (int r = 1; r <= n; ++r)
        fresh->setChannel_prop(r, profile.grid[size_t(r - 1)].second);
    lightClasses.set(s, fresh);

    // Looked up once, before the new icons get positions, so that it refers to an icon that was
    // there before. A value below 1 means there is none to follow.
    const qint32 anchor = patchmap::findLastIconOnBottomRow();
    const double stageWidth = patchmap::iconPlaces().stageWidth ? patchmap::iconPlaces().stageWidth() : 0.0;
    bool strobeSeen = false;
    qint32 f = 0;
    // One pass per fixture: with n = 8 and 3 fixtures k is 1, 9 and 17. k drives the progress bar,
    // while the channels come from layout.starts.
    for (qint32 k = 1; k <= blockLength; k += n) {
        // f is still the zero-based index here; it goes up at the fixture's first channel and is
        // the one-based position from there on.
        const qint32 fixtureStart = layout.starts[size_t(f)];
        for (qint32 r = 1; r <= n; ++r) {
            const qint32 ch = fixtureStart + (r - 1);
            const QString& attribute = profile.grid[size_t(r - 1)].second;
            if (r == 1) {
                ++f;
                const qint32 i = N + f;
                channelProperty(ch) = attribute;
                // With 10 fixtures in the show the first new one is "Par 11" if Pars are patched
                // already and "Par 1" if not. The loop below then counts up past names in use.
                qint32 number = typePresent ? N + f : f;
                QString fixtureNameText = name + QLatin1Char(' ') + QString::number(number);
                while (namesInUse.contains(fixtureNameText))
                    fixtureNameText = name + QLatin1Char(' ') + QString::number(++number);
                namesInUse.insert(fixtureNameText);
                channelFixtureName(ch) = fixtureNameText;
                fixtureName(i) = fixtureNameText;
                // Starting position; the very first fixture of a show keeps it, having no other
                // icon to line up with.
                fixtureIconX(i) = -1200;
                fixtureIconY(i) = 100;
                fixtureLayer(i) = view;
                if (i != 1) {
                    if (!matrix) {
                        if (f == 1) {
                            const qint32 a = anchor >= 1 ? anchor : N;
                            fixtureIconY(i) = fixtureIconY(a) + 4000;
                            fixtureIconX(i) = fixtureIconX(a);
                        } else {
                            fixtureIconY(i) = fixtureIconY(i - 1) + 4000;
                            fixtureIconX(i) = fixtureIconX(i - 1);
                            // Icons step 4000 along Y until they pass the limit, then move 900
                            // along X and restart at 100. With a stage width of 10000 the limit is
                            // 23400, so 20100 is kept and the next icon, at 24100, wraps.
                            if (fixtureIconY(i) > stageWidth + 13400) {
                                fixtureIconX(i) = fixtureIconX(i - 1) + 900;
                                fixtureIconY(i) = 100;
                            }
                        }
                    } else {
                        if (f == 1) {
                            fixtureIconY(i) = 100;
                            fixtureIconX(i) = -patchmap::findNewMatrixOffset();
                        } else {
                            const qint32 a = anchor >= 1 ? anchor : i - 1;
                            fixtureIconY(i) = fixtureIconY(a) + 270;
                            fixtureIconX(i) = fixtureIconX(a);
                            // With width 4, fixtures 5 and 9 of the batch open a new line.
                            if ((f - 1) % width == 0) {
                                fixtureIconX(i) = fixtureIconX(i - 1) + 270;
                                fixtureIconY(i) = 100;
                            }
                        }
                    }
                }
            } else {
                channelProperty(ch) = attribute.trimmed();
            }
            // Channel r is looked up at editor index r + 1, so channel 1 reads the ranges at index
            // 2. An index past the class's channels is not valid and yields no range.
            applyRoleRules(ch, attribute.trimmed(), RangeLookup{editor, int(r + 1)}, rq, strobeSeen);
            // Written on every channel, unlike the name. updateClass and the type test in run find
            // fixtures by this pair.
            channelFixtureType(ch) = name;
            progress.ProgressBar1->setValue(k);
        }
    }
    const qint32 added = f;

    // 16. Places.
    fixturesLaidOut = qint16(added);
    qint32 rowCounter = 0;
    const bool movingMirror = fresh->fixtureType == QLatin1String("Moving Mirror");
    for (qint32 i = N + 1; i <= N + added; ++i) {
        fixture3dX(i) = 0;
        fixture3dY(i) = movingMirror ? 27000 : 0;
        fixture3dZ(i) = 0;
        if (!matrix) {
            // Cleared explicitly, so nothing left in these entries can make a plain fixture look
            // like part of a matrix.
            fixtureMatrixRow(i) = 0;
            fixtureMatrixColumn(i) = 0;
            fixtureMatrixName(i).clear();
            fixtureIsMatrix(i).clear();
        } else {
            const qint32 p = i - N;
            fixtureMatrixRow(i) = rowCounter + 1;
            // With width 4, position 4 is row 1, column 4. The row counter goes up after it, so
            // position 5 becomes row 2, column 5 - 4 = 1.
            fixtureMatrixColumn(i) = p - rowCounter * width;
            fixtureMatrixName(i) = matrixName;
            fixtureIsMatrix(i) = QStringLiteral("YesMatrix");
            if (p % width == 0) ++rowCounter;
        }
    }

    // 17. Automatic groups.
    if (added > 0 && groupAll) {
        QString all, even, odd;
        for (qint32 p = 1; p <= added; ++p) {
            const QString member = QString::number(N + p) + QLatin1Char(',');
            // Even and odd go by position in the batch, not by fixture number. With N = 11 and 3
            // added, odd is "12,14," and even is "13,"; each member ends with a comma.
            all += member;
            (p % 2 == 0 ? even : odd) += member;
        }
        auto setGroup = [](int g, const QString& groupName, const QString& members) {
            groupNames(g) = groupName;
            groupMembers(g) = members;
            services::programmer().setGroupMenuEntry(g, groupName);
        };
        setGroup(groupAll, name, all);
        // A lone fixture has no even and odd slots reserved, so both indexes are 0 in that case
        // and must not be written to.
        if (added > 1) {
            setGroup(groupEven, name + QStringLiteral(" Even"), even);
            setGroup(groupOdd, name + QStringLiteral(" Odd"), odd);
        }
        showChanged = true;
    }

    // 18. Count and message.
    numberOfFixtures = qint16(N + added);
    out.kind = Outcome::Patched;
    out.added = added;
    out.firstFixture = N + 1;
    out.matrix = matrix;
    out.matrixName = matrixName;
    out.view = view;
    // Runs after the channel attributes are in place, as it reads them to give pan and tilt their
    // finer step.
    resetPilotSteps();
    if (added > 0)
        messageAfterProgress(rq.quantityText + QLatin1Char(' ') + name + QStringLiteral("(s) ") +
                             QStringLiteral("loaded"));
    return out;
}

} // namespace

// A failure returns a new Outcome, so a class name or slot that run had already filled in does not
// reach the caller.
Outcome newOKbutton(const Request& request, const Profile& profile) {
    try {
        return run(request, profile);
    } catch (const std::exception& e) {
        messageAfterProgress(kFailure + errorText(e));
        return Outcome{};
    }
}

// Expects an outcome that is not Stopped. A Finished one skips the refreshes, as no table changed,
// but still gets the palettes, the save and the timer.
void finishPatch(const Outcome& outcome) {
    auto& plot = services::stagePlot();
    try {
        if (outcome.kind == Outcome::Patched || outcome.kind == Outcome::Updated) {
            patchmap::fixtureLayout(outcome.firstFixture);
            fixtureList::rebuild();
            patchmap::refreshLoadedFixtureTypes();
            plot.setFixturePosition();
            plot.refreshIcons();
            services::appShell().refreshCurrentLayer();
            services::paletteWindow().refreshButtons();
            services::paletteWindow().showColourPage();
            showio::returnLastTakenLightAndRedim();
            services::buttonAutomation().updateWebInterface();
        }
        Progress& progress = Progress::instance();
        progress.Label1->setText(QStringLiteral("Updating Palette Information"));
        progress.ProgressBar1->setMinimum(0);
        progress.ProgressBar1->setMaximum(300);
        progress.show();
        // Paints at once; the palette work that follows keeps this thread busy, and the window
        // would otherwise wait for the event loop.
        progress.repaint();
        services::presetModel().makePaletteFolders();
        progress.ProgressBar1->setValue(100);
        progress.ProgressBar1->setValue(200);
        services::presetModel().createPalettes();
        progress.ProgressBar1->setValue(300);
        progress.hide();
        // Opened after the progress window is hidden, and only if matrix fixtures were really
        // added.
        if (outcome.matrix && outcome.added > 0) services::ledMatrix().editMatrix(outcome.matrixName);
    } catch (const std::exception& e) {
        messageAfterProgress(kFailure + errorText(e));
    }
    // Outside the try block, so a refresh that throws still leaves the show saved and the timer
    // running again.
    showio::saveConfiguration(false, false, false);
    plot.setSimulationTimer(true);
}

} // namespace patchop
