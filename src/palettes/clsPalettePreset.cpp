/*
 * Turns attribute and range names into channels and levels by searching the profile of a fixture's
 * light class, and finds names for levels the other way round. Three member lookups share
 * findRange and hand it their own name test; it leaves lastChannel and lastValue behind as extra
 * results, so a caller must read them before the next lookup. The static lookups scan the same
 * tables and touch no member. Colour packing, a fixture-list test and thin calls to the folder
 * helpers complete it.
 */
#include "palettes/clsPalettePreset.h"

#include "core/AppLog.h"
#include "core/ErrorReport.h"
#include "core/Host.h"
#include "core/ZLC1.h"
#include "core/libParsePath.h"
#include "core/miscGlobalFunctions.h"
#include "core/services/EffectGenerators.h"
#include "core/services/PaletteWindow.h"
#include "core/services/PlaybackEngine.h"
#include "core/services/PlaybackFrame.h"
#include "core/services/Programmer.h"
#include "core/services/StagePlot.h"
#include "palettes/PaletteFolders.h"
#include "palettes/PresetFile.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Numeric.h"

#include <QFileInfo>
#include <algorithm>

namespace palettes {

using namespace ZLC1;

// ---------------------------------------------------------------------------
// Names

namespace {

QString attributeKey(const QString& name) {
    return name.trimmed().toLower();
}

// The file-name part of a stored name: after the last backslash (or a drive
// prefix), with or without its last extension; a dot in the first place is
// no extension.
QString storedBase(const QString& name, bool keepExtension) {
    QString t = name;
    const qsizetype slash = t.lastIndexOf(QLatin1Char('\\'));
    if (slash >= 0)
        t = t.mid(slash + 1);
    else if (t.size() >= 2 && t.at(1) == QLatin1Char(':'))
        t = t.mid(2);
    if (!keepExtension) {
        const qsizetype dot = t.lastIndexOf(QLatin1Char('.'));
        if (dot > 0) t.truncate(dot);
    }
    return t;
}

ClsFixture& profileOf(long fixture) {
    return lightClasses(fixtureLightClass(fixture));
}

// Fixture 12 gives " 12,", the comma-separated form that isFixtureInList splits and trims.
QString fixtureItem(long fixture) {
    return QLatin1Char(' ') + QString::number(fixture) + QLatin1Char(',');
}

} // namespace

// With gobos\Star One.bmp the folder goes first, then the extension, then the capitals, leaving
// "star one". The cut is made at the last dot whatever follows it, so "Speed 1.5" gives "speed 1".
QString rangeKey(const QString& name) {
    return storedBase(name, false).trimmed().toLower();
}

bool RangeNames::add(const QString& name) {
    for (const QString& n : names_)
        if (n.compare(name, Qt::CaseInsensitive) == 0) return false;
    names_.push_back(name);
    return true;
}

// ---------------------------------------------------------------------------
// Lookups

long clsPalettePreset::returnAChannelForAPropertyName(const QString& propName, long theLightClass) {
    const ClsFixture& p = lightClasses(theLightClass);
    const QString want = attributeKey(propName);
    for (int c = 1; c <= 36; ++c)
        if (attributeKey(p.Channel_prop(c)) == want) return c;
    return 0;
}

// Finds the channel first, then walks its ranges from row 1 and stops at the first one that
// matches accepts. On a hit lastValue still holds its old content, because which bound belongs
// there is left to the caller.
clsPalettePreset::RangeHit clsPalettePreset::findRange(long fixtureNumber, const QString& theChannelType,
                                                       const QString& propertyName,
                                                       const std::function<bool(const QString&)>& matches) {
    RangeHit hit;
    const long c = returnAChannelForAPropertyName(theChannelType, fixtureLightClass(fixtureNumber));
    if (c == 0) {
        lastChannel = 0;
        lastValue = notFound;
        return hit;
    }
    hit.channel = true;
    hit.profile = &profileOf(fixtureNumber);
    // The range tables keep profile channel c in column c + 1.
    hit.column = int(c) + 1;
    // Profile channels count from 1, so channel 3 of a fixture starting at 101 is 101 + 3 - 1 =
    // 103.
    lastChannel = fixtureStartChannel(fixtureNumber) + c - 1;
    // A blank name would match unnamed rows, so it skips the search and ends as not found.
    if (!propertyName.trimmed().isEmpty()) {
        for (int r = 1; r <= ClsFixture::rangeCount; ++r) {
            if (matches(hit.profile->properties(r, hit.column))) {
                hit.row = r;
                matchedFixtureList += fixtureItem(fixtureNumber);
                return hit;
            }
        }
    }
    lastValue = notFound;
    return hit;
}

// The wanted name may be the range's own text or the form it takes as a file name, so both are
// tried against rangeKey. That key has lost its folder and extension: "star" finds a range stored
// as Star.bmp.
long clsPalettePreset::returnAValueForAPropertyName(long fixtureNumber, const QString& propertyName,
                                                    const QString& theChannelType) {
    const QString s = propertyName.trimmed().toLower();
    const QString t = miscGlobalFunctions::sanitizedFileName(propertyName).trimmed().toLower();
    const RangeHit hit = findRange(fixtureNumber, theChannelType, propertyName, [&](const QString& name) {
        const QString key = rangeKey(name);
        return key == s || key == t;
    });
    if (!hit.row) return notFound;
    lastValue = hit.profile->from(hit.row, hit.column);
    return hit.profile->too(hit.row, hit.column);
}

// The result comes through bounds, which keep the caller's values on a miss; the return value is 0
// either way. A hit leaves lastValue unchanged, unlike the other two lookups.
long clsPalettePreset::returnMaxandMinValuesForAPropertyName(long fixtureNumber, const QString& propertyName,
                                                             const QString& theChannelType,
                                                             clsMinMax& bounds) {
    const QString s = propertyName.trimmed().toLower();
    const RangeHit hit = findRange(fixtureNumber, theChannelType, propertyName,
                                   [&](const QString& name) { return rangeKey(name) == s; });
    if (hit.row) {
        bounds.min = hit.profile->from(hit.row, hit.column);
        bounds.MAX = hit.profile->too(hit.row, hit.column);
    }
    return 0;
}

// Compares the whole stored text, folder and extension included, where the other lookups compare
// its rangeKey.
long clsPalettePreset::returnAValueForAPropertyNameToo(long fixtureNumber, const QString& propertyName,
                                                       const QString& theChannelType) {
    const QString s = propertyName.trimmed().toLower();
    const RangeHit hit = findRange(fixtureNumber, theChannelType, propertyName,
                                   [&](const QString& name) { return name.toLower() == s; });
    if (!hit.row) return notFound;
    lastValue = hit.profile->too(hit.row, hit.column);
    return lastValue;
}

QString clsPalettePreset::returnAPropertiesNameForAValue(long theValue, long theFixture, long theChannel) {
    const ClsFixture& p = profileOf(theFixture);
    // Offset 0 from the start channel is profile channel 1, held in column 2: for a start of 101,
    // channel 103 gives 103 - 101 + 2 = 4. theChannel is therefore the absolute channel, not the
    // profile's.
    const int k = int(theChannel - fixtureStartChannel(theFixture) + 2);
    for (int r = 1; r <= ClsFixture::rangeCount; ++r)
        if (p.from(r, k) <= theValue && theValue <= p.too(r, k)) return p.properties(r, k);
    return QString();
}

long clsPalettePreset::returnAChannelNumberForAChannelName(const QString& channelName, long fixtureNumber) {
    const ClsFixture& p = profileOf(fixtureNumber);
    if (p.ChannelsUsed <= 0) return 0;
    const QString s = channelName.toLower();
    for (int j = 1; j <= 32; ++j)
        if (p.Channel_prop(j) == s) return fixtureStartChannel(fixtureNumber) + j - 1;
    return 0;
}

long clsPalettePreset::returnTheChannelNameForAPropertyName(long fixtureNumber, const QString& propertyName) {
    const ClsFixture& p = profileOf(fixtureNumber);
    const QString want = propertyName.trimmed();
    for (int c = 1; c <= 36; ++c)
        for (int r = 1; r <= ClsFixture::rangeCount; ++r)
            if (p.properties(r, c) == want) return long(platform::val(p.Channel_prop(c)));
    return 0;
}

// Red sits in the lowest byte: 33023 is 255 + 128 * 256, which gives "255,128,0".
QString clsPalettePreset::colortorgb(long color) {
    const long r = color & 255, g = (color / 256) & 255, b = (color / 65536) & 255;
    return QStringLiteral("%1,%2,%3").arg(r).arg(g).arg(b);
}

// The inverse of colortorgb for parts of 0 to 255; a larger part is not clipped and spills into
// the next one.
long clsPalettePreset::rgbtocolor(int r, int g, int b) {
    return long(r) + 256L * g + 65536L * b;
}

bool clsPalettePreset::isFixtureInList(QString& list, const QString& fixtureText) {
    // Happens before any test, so the caller's text changes even when the fixture is not found.
    if (list.startsWith(QLatin1Char(','))) list[0] = QLatin1Char(' ');
    const QString want = QString::number(qint64(platform::val(fixtureText)));
    if (list.isEmpty()) return false;
    // Whole fields are compared, so fixture 1 is not found in a list that holds just 12.
    for (const QString& field : list.split(QLatin1Char(',')))
        if (field.trimmed() == want) return true;
    return false;
}

bool clsPalettePreset::isColorAttribute(const QString& name) {
    // The comparison is exact, so the name must arrive trimmed and in lower case.
    static const QStringList names = {
        QStringLiteral("color"), QStringLiteral("color1"),  QStringLiteral("color2"),
        QStringLiteral("red"),   QStringLiteral("green"),   QStringLiteral("blue"),
        QStringLiteral("cyan"),  QStringLiteral("magenta"), QStringLiteral("yellow"),
        QStringLiteral("white"), QStringLiteral("white1"),  QStringLiteral("amber")};
    return names.contains(name);
}

// ---------------------------------------------------------------------------
// Folders

QString clsPalettePreset::setFilenameToLoadPresets(const QString& typeName) {
    currentTypeName = typeName;
    return categoryFragment(typeName);
}

void clsPalettePreset::makePalleteDirectories() {
    makeFolders();
}

void clsPalettePreset::deletePalleteDirectories() {
    emptyFolders();
}

} // namespace palettes
