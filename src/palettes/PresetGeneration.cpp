// The category presets generated from the profiles' named ranges, and the
// presets made from the current look.
#include "palettes/clsPalettePreset.h"

#include "core/AppLog.h"
#include "core/ErrorReport.h"
#include "core/Host.h"
#include "core/ZLC1.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/StagePlot.h"
#include "palettes/PaletteFolders.h"
#include "palettes/PresetFile.h"
#include "platform/Error.h"
#include "platform/Files.h"

#include <QFileInfo>

namespace palettes {

using namespace ZLC1;

namespace {

// After the last backslash or slash, with or without the last extension.
QString baseName(const QString& text, bool keepExtension) {
    QString t = text;
    // Either separator may occur; when both are missing the result is -1 and the whole text is
    // kept.
    const qsizetype cut = std::max(t.lastIndexOf(QLatin1Char('\\')), t.lastIndexOf(QLatin1Char('/')));
    t = t.mid(cut + 1);
    if (!keepExtension) {
        const qsizetype dot = t.lastIndexOf(QLatin1Char('.'));
        // A dot in first place belongs to the name, so ".abc" is not reduced to nothing.
        if (dot > 0) t.truncate(dot);
    }
    return t;
}

// Writes a preset file whose category folder must exist already.
void writeInto(const QString& path, const QByteArray& bytes) {
    // The error number matters: createPaletteFiles recognises it and offers to create the folders.
    if (!QFileInfo(QFileInfo(path).path()).isDir())
        platform::raise(platform::ErrPathNotFound, QStringLiteral("Path not found"));
    platform::writeFileAtomically(path, bytes);
}

// One row of the generation: which folder and range names to use, and which attributes of a
// fixture may carry such a range.
struct Category {
    const char* name;
    // A pointer to member, so that one static table serves any object of the class.
    RangeNames clsPalettePreset::*names;
    // Tried in turn on each fixture, and each match gives its own entry. Shutter leaves it empty
    // because it has its own loop, which reads shutterChannel directly.
    QStringList attributes;
    // Set for gobos, so the representation keeps the picture's full file name while the preset
    // itself is named without the extension.
    bool representationWithExtension;
};

} // namespace

// ---------------------------------------------------------------------------
// Range names

void clsPalettePreset::addPropertiesToCollection() {
    // Emptied first, so that a second call after the profiles changed does not keep the old names.
    RangeNames* all[] = {&colorCollection,    &goboCollection,     &shutterCollection, &beamCollection,
                         &functionCollection, &rotationCollection, &speedCollection};
    for (RangeNames* n : all)
        n->clear();
    // One pass: its role channels (taken together range by range when
    // interleaved, else one after the other within a slot) and its list.
    struct Pass {
        // Pointers to members let the same pass read its role channels from whichever profile is
        // at hand.
        std::vector<int ClsFixture::*> roles;
        // With focus and dimmer interleaved the names come as range 1 of focus, range 1 of dimmer,
        // range 2 of focus and so on; otherwise all ranges of one role come before the next role.
        bool interleaved;
        RangeNames* into;
    };
    // The order of the passes is the order in which names enter a collection, and
    // createPaletteFiles works through them in that order.
    const Pass passes[] = {
        {{&ClsFixture::colorChannel, &ClsFixture::colorChannel1, &ClsFixture::colorChannel2},
         false,
         &colorCollection},
        {{&ClsFixture::goboChannel, &ClsFixture::goboChannel1, &ClsFixture::goboChannel2},
         false,
         &goboCollection},
        {{&ClsFixture::shutterChannel}, false, &shutterCollection},
        {{&ClsFixture::focusChannel, &ClsFixture::dimmmerChannel}, true, &beamCollection},
        {{&ClsFixture::irisChannel}, false, &beamCollection},
        {{&ClsFixture::prismChannel}, false, &beamCollection},
        {{&ClsFixture::frostChannel}, false, &beamCollection},
        {{&ClsFixture::zoomChannel}, false, &beamCollection},
        {{&ClsFixture::controlChannel}, false, &functionCollection},
        {{&ClsFixture::theColorFunctionChannel}, false, &functionCollection},
        {{&ClsFixture::colorFunction1}, false, &functionCollection},
        {{&ClsFixture::colorFunction2}, false, &functionCollection},
        {{&ClsFixture::goboFunctionChannel}, false, &functionCollection},
        {{&ClsFixture::goboRotationChannel}, false, &rotationCollection},
        {{&ClsFixture::gobo1RotationChannel}, false, &rotationCollection},
        {{&ClsFixture::gobo2RotationChannel}, false, &rotationCollection},
        {{&ClsFixture::prismRotationChannel}, false, &rotationCollection},
        {{&ClsFixture::effectRotationChannel}, false, &rotationCollection},
        {{&ClsFixture::speedChannel}, false, &speedCollection},
    };
    // Adds one range name of one role. A role channel of 0 means the profile lacks it; otherwise
    // its ranges are in column c + 1 of the table, so channel 3 is read from column 4. The same
    // offset returns in the shutter loop of createPaletteFiles.
    auto consider = [](const ClsFixture& p, int ClsFixture::*role, int r, RangeNames& into) {
        const int c = p.*role;
        if (c == 0) return;
        try {
            const QString name = p.properties(r, c + 1);
            // The trim serves only the test; the name is added as the profile spells it, which the
            // exact comparison for shutters relies on.
            if (!name.trimmed().isEmpty()) into.add(name);
        } catch (const platform::Error&) {
            // A role whose ranges would lie beyond the table holds no names.
        }
    };
    for (const Pass& pass : passes) {
        const long lastSlot = lightClassCount;
        for (long i = 1; i <= lastSlot; ++i) {
            // A slot may lie outside the table or hold no profile; both are passed over, so the
            // count may include gaps.
            if (!lightClasses.inRange(i)) continue;
            const ClsFixture* p = lightClasses.peek(i);
            if (!p) continue;
            if (pass.interleaved) {
                for (int r = 1; r <= ClsFixture::rangeCount; ++r)
                    for (auto role : pass.roles)
                        consider(*p, role, r, *pass.into);
            } else {
                for (auto role : pass.roles)
                    for (int r = 1; r <= ClsFixture::rangeCount; ++r)
                        consider(*p, role, r, *pass.into);
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Generation

void clsPalettePreset::createPaletteFiles() {
    // Writes one preset file for each usable range name, category by category, from the lists that
    // addPropertiesToCollection must have filled before. Shutter presets are built here, the
    // others through makeCustomPresetFile with overRide set. The attribute texts are matched
    // against the profiles' channel names, so they must keep their spelling.
    static const Category categories[] = {
        {"Color",
         &clsPalettePreset::colorCollection,
         {QStringLiteral("color"), QStringLiteral("color1"), QStringLiteral("color2")},
         false},
        {"Gobo",
         &clsPalettePreset::goboCollection,
         {QStringLiteral("gobo"), QStringLiteral("gobo1"), QStringLiteral("gobo2")},
         true},
        {"Shutter", &clsPalettePreset::shutterCollection, {}, false},
        {"Beam",
         &clsPalettePreset::beamCollection,
         {QStringLiteral("dimmer"), QStringLiteral("iris"), QStringLiteral("effects wheel"),
          QStringLiteral("prism"), QStringLiteral("focus"), QStringLiteral("intensity"),
          QStringLiteral("frost"), QStringLiteral("zoom")},
         false},
        {"Function",
         &clsPalettePreset::functionCollection,
         {QStringLiteral("color function"), QStringLiteral("gobo function"),
          QStringLiteral("color function 1"), QStringLiteral("color function 2"), QStringLiteral("control"),
          QStringLiteral("fog"), QStringLiteral("haze"), QStringLiteral("fan speed")},
         false},
        {"Rotation",
         &clsPalettePreset::rotationCollection,
         {QStringLiteral("rotating gobo"), QStringLiteral("gobo rotation"), QStringLiteral("rotation fine"),
          QStringLiteral("gobo1 rotation"), QStringLiteral("gobo2 rotation"),
          QStringLiteral("prism rotation"), QStringLiteral("prism rotate")},
         false},
        {"Speed", &clsPalettePreset::speedCollection, {QStringLiteral("m speed")}, false},
    };
    // A range name that gives no file name of its own makes no preset.
    auto fileOf = [](const QString& category, const QString& base, const QString& rangeName) {
        try {
            // Set as a side effect: the shutter loop writes to this path, and the error messages
            // below name it as the file being worked on.
            currentFilePath = presetFile(category, base);
            return true;
        } catch (const platform::Error& e) {
            // Only a bad file name is passed over with a log line; any other error goes on to the
            // handler around the whole generation.
            if (e.number() != platform::ErrBadFileName) throw;
            writeAppLog(QStringLiteral("No preset file for the range name ") + rangeName +
                        QStringLiteral(": ") + e.description());
            return false;
        }
    };
    // Each turn starts again with the first category and replaces files already written. A further
    // turn happens only after a missing folder was reported and the user agreed to retry.
    for (;;) {
        try {
            for (const Category& cat : categories) {
                const QString category = QLatin1String(cat.name);
                const RangeNames& names = this->*cat.names;
                const long count = names.Count();
                if (category == QLatin1String("Shutter")) {
                    // Without fixtures no shutter preset is written, whereas the other categories
                    // still go through makeCustomPresetFile.
                    if (numberOfFixtures <= 0) continue;
                    for (long i = 1; i <= count; ++i) {
                        const QString n = names.item(i);
                        // The path is cut off before the name is cleaned, so only the last part of
                        // a range name such as "pics\open" becomes the file name.
                        const QString base = baseName(miscGlobalFunctions::sanitizedFileName(
                                                          n.mid(n.lastIndexOf(QLatin1Char('\\')) + 1)),
                                                      false);
                        currentTypeName = category;
                        if (!fileOf(category, base, n)) continue;
                        usf::Preset preset;
                        // Name and representation keep the range name as the profile has it, even
                        // where the file name had to be changed.
                        preset.name = n;
                        preset.representation = n;
                        for (long k = 1; k <= numberOfFixtures; ++k) {
                            const ClsFixture& p = lightClasses(fixtureLightClass(k));
                            const int sh = p.shutterChannel;
                            if (sh == 0) continue;
                            usf::Entry e;
                            // Stands when the fixture has a shutter but no range of this name: it
                            // still gets an entry, with value 0, but is left out of the fixture
                            // list.
                            e.rangeName = QStringLiteral("none");
                            for (int r = 1; r <= ClsFixture::rangeCount; ++r) {
                                const QString rn = p.properties(r, sh + 1);
                                // Compared exactly, upper and lower case included. The first
                                // matching range wins and supplies its lower bound as the level.
                                if (!rn.trimmed().isEmpty() && rn == n) {
                                    e.rangeName = rn;
                                    e.value = p.from(r, sh + 1);
                                    // Fixtures 1 and 3 give " 1, 3,", the form that fittedList
                                    // cuts at a comma.
                                    preset.fixtureList +=
                                        QLatin1Char(' ') + QString::number(k) + QLatin1Char(',');
                                    break;
                                }
                            }
                            e.fixtureName = fixtureName(k);
                            e.fixtureNumber = int32_t(k);
                            // sh counts from 1 within the fixture: a start channel of 101 and sh =
                            // 5 give 105.
                            e.dmxChannel = fixtureStartChannel(k) + sh - 1;
                            e.channelName = p.Channel_prop(sh);
                            preset.entries.push_back(e);
                        }
                        writeInto(currentFilePath, usf::encode(preset));
                    }
                    continue;
                }
                for (long i = 1; i <= count; ++i) {
                    const QString n = names.item(i);
                    currentTypeName = category;
                    // A range named by a picture's path gives a preset of the
                    // picture's own name, found in the images folder.
                    const QString s =
                        miscGlobalFunctions::sanitizedFileName(n.mid(n.lastIndexOf(QLatin1Char('\\')) + 1));
                    // Tested before the call, so that a name without a valid file is logged once
                    // here and never reaches makeCustomPresetFile.
                    if (!fileOf(category, baseName(s, false), n)) continue;
                    // A copy, because makeCustomPresetFile rewrites the argument it is given.
                    QString path = currentFilePath;
                    makeCustomPresetFile(path, baseName(s, cat.representationWithExtension), cat.attributes,
                                         false, true);
                }
            }
            // The lookups and file paths depend on currentTypeName, which the loops above changed;
            // a complete run leaves it at Color.
            currentTypeName = QStringLiteral("Color");
            return;
        } catch (const std::exception& e) {
            const QString text =
                QStringLiteral("Error Updating Palette Files, Most common Cause is a bad fixture "
                               "profile:");
            // The handler takes any standard exception, but only a platform error has a number, so
            // others give null and fall through to the plain message.
            const auto* pe = dynamic_cast<const platform::Error*>(&e);
            if (pe && pe->number() == platform::ErrPathNotFound) {
                if (host::msgBox(text + QStringLiteral(" Would you like to try again? error:") +
                                     errorText(e) + QStringLiteral(" file: ") + currentFilePath,
                                 host::vbYesNo) == host::vbYes) {
                    // The folders must exist before the next turn, or the same write would fail
                    // again.
                    makePalleteDirectories();
                    continue;
                }
                return;
            }
            host::msgBox(text + errorText(e) + QStringLiteral(" file: ") + currentFilePath);
            return;
        }
    }
}

// Builds one preset in either of two ways. With overRide it is generated: all fixtures are tried
// and the level is looked up by the preset's name. Without it the current look is saved: levels
// come from dmxValues for the selected fixtures, or for all of them with forceSelection.
// theFilename is replaced by the full path, and false means that nothing was saved.
bool clsPalettePreset::makeCustomPresetFile(QString& theFilename, const QString& presetVisualDescription,
                                            const QStringList& theChannelCollection, bool forceSelection,
                                            bool overRide) {
    try {
        const QString name = baseName(theFilename, false).trimmed();
        theFilename = presetFile(currentTypeName, name);
        // Must be empty before the lookups below, as its content becomes the preset's fixture list
        // when overRide is set.
        matchedFixtureList.clear();
        usf::Preset preset;
        preset.name = name;
        preset.representation = baseName(presetVisualDescription, true);
        QString listed;
        for (long k = 1; k <= numberOfFixtures; ++k) {
            if (!overRide) {
                if (!services::stagePlot().isSelected(int(k)) && !forceSelection) continue;
                // Added before the channels are examined, so a fixture without any of the wanted
                // attributes is still listed although it gets no entry.
                listed += QLatin1Char(' ') + QString::number(k) + QLatin1Char(',');
            }
            const ClsFixture& p = lightClasses(fixtureLightClass(k));
            for (const QString& a : theChannelCollection) {
                // The channel within the profile, counted from 1; 0 means that it has no such
                // attribute, which is normal as fixtures differ.
                const long c = returnAChannelForAPropertyName(a, fixtureLightClass(k));
                if (c == 0) continue;
                usf::Entry e;
                e.dmxChannel = int32_t(fixtureStartChannel(k) + c - 1);
                if (overRide) {
                    returnAValueForAPropertyName(k, name, a);
                    // The lookup answers through lastValue. A fixture whose profile lacks the
                    // range gets no entry, so the preset names only those that can show it.
                    if (lastValue == notFound) continue;
                    e.value = int32_t(lastValue);
                    // The range name is looked up again from the value instead of copying name,
                    // which was cut and trimmed to suit a file.
                    e.rangeName = returnAPropertiesNameForAValue(lastValue, k, e.dmxChannel);
                } else {
                    // The range name stays empty here, and encode stores that as zero bytes.
                    e.value = dmxValues(e.dmxChannel);
                }
                e.fixtureName = fixtureName(k);
                e.fixtureNumber = int32_t(k);
                e.channelName = p.Channel_prop(int(c));
                // One entry for each fixture and attribute that matched: three fixtures with two
                // attributes each give six.
                preset.entries.push_back(e);
            }
        }
        preset.fixtureList = overRide ? matchedFixtureList : listed;
        if (preset.entries.empty()) {
            if (!overRide) {
                // Saving over a preset with nothing to record would lose it.
                host::msgBox(
                    QStringLiteral("None of the fixtures has a channel that was ticked; the preset \"") +
                    name + QStringLiteral("\" was not saved."));
                return false;
            }
            writeInto(theFilename, QByteArray());
            return true;
        }
        writeInto(theFilename, usf::encode(preset));
        return true;
    } catch (const std::exception& e) {
        // The generation offers to make a missing folder and start again.
        const auto* pe = dynamic_cast<const platform::Error*>(&e);
        // Passed on so that createPaletteFiles can offer to make the folder. Any other failure
        // during the generation is logged, and the loop there goes on with the next name.
        if (overRide && pe && pe->number() == platform::ErrPathNotFound) throw;
        writeAppLog(QStringLiteral("error generating presets:") + errorText(e));
        // Only a save asked for by the user shows a box; during the generation one bad profile
        // could otherwise raise one for each name.
        if (!overRide) host::msgBox(QStringLiteral("The preset could not be saved: ") + errorText(e));
        return false;
    }
}

// Tells which channels a stored preset holds. theFilename comes back as the bare name even when no
// file is found, and the channel names are added to what theCheckCollection already contains. They
// keep their stored padding, so they must be trimmed before a comparison. A file that exists but
// cannot be decoded raises to the caller.
void clsPalettePreset::returnCheckBoxCollection(QString& theFilename, QStringList& theCheckCollection) {
    QString name = theFilename;
    // A button's own file comes with native separators, a stored one with
    // the console's: the name follows the last of either.
    const qsizetype slash = std::max(name.lastIndexOf(QLatin1Char('\\')), name.lastIndexOf(QLatin1Char('/')));
    name = name.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0) name.truncate(dot);
    name.replace(QLatin1Char('/'), QLatin1Char('+'));
    theFilename = name;
    QString path;
    try {
        path = presetFile(currentTypeName, name);
    } catch (const platform::Error&) {
        // A name that cannot be a file has no stored channels, so the collection stays as it was.
        return;
    }
    if (!QFileInfo(path).isFile()) return;
    const usf::Preset preset = usf::readFile(path, usf::Count::exact);
    for (const usf::Entry& e : preset.entries)
        theCheckCollection << e.channelName;
}

} // namespace palettes
