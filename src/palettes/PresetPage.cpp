/*
 * Turns the preset files of a page folder into placed buttons and keeps tab captions and moved
 * positions in ini files. buildPresetPage reads the files, tests their fixtures against the
 * selection and passes the result to layOut, which sets the shown buttons in rows and then lets
 * saved positions override them. The settings functions build their paths from the show's palette
 * folder; when that is empty they fall back or do nothing. Nothing is held in memory between
 * calls, so a page is rebuilt from the disk.
 */
#include "palettes/PresetPage.h"

#include "core/AppLog.h"
#include "core/miscGlobalFunctions.h"
#include "palettes/PaletteFolders.h"
#include "palettes/PresetFile.h"
#include "palettes/clsPalettePreset.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Numeric.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <exception>

namespace palettes::page {

// The length alone sets how many fields are read: "12,7," has 5 characters, 2.5 rounds half to
// even to 2, and fixtures 12 and 7 come out. No result exceeds fixtureCount, which buildPresetPage
// relies on when it uses the numbers as indexes.
std::vector<int> parseFixtureList(const QString& list, int fixtureCount) {
    std::vector<int> out;
    // Stored lists end with a comma after each number: a list of n numbers
    // is about 2n characters long, and only that many fields are read.
    const long fields = std::lround(platform::roundHalfEven(list.size() / 2.0));
    for (long k = 1; k <= fields; ++k) {
        const double v = platform::val(miscGlobalFunctions::getField2(list, int(k), QStringLiteral(",")));
        // The first unusable field ends the list, so valid numbers after it are dropped too.
        // Written as !(v > 0), the test also stops on a value that is not a number.
        if (!(v > 0) || v > fixtureCount) break;
        out.push_back(int(platform::roundHalfEven(v)));
    }
    return out;
}

namespace {

// A name that is a plain colour number ("255") of a colour that is not black.
bool isColourName(const QString& name) {
    bool ok = false;
    const long long v = name.toLongLong(&ok);
    // Comparing with the number written back rejects forms such as "007", "+5" or " 5", which
    // convert but are not plain numbers.
    if (!ok || QString::number(v) != name) return false;
    const QString rgb = clsPalettePreset::colortorgb(long(v));
    return rgb != QLatin1String("-1") && rgb != QLatin1String("0,0,0");
}

// Each button is placed from the one before it, starting at the create button. With a window width
// of 8560 the limit is 7510: the first row holds eight buttons at left 1100 to 7400, the ninth
// would stand at 8300 and wraps to left 200, top 1150. Hidden buttons take no place.
void layOut(std::vector<PresetButton>& buttons, const PageInput& in) {
    int left = createLeft, top = createTop;
    bool first = true;
    for (PresetButton& b : buttons) {
        if (!b.shown) continue;
        int l = left + columnStep, t = top;
        // The Color page's first row holds the colour strip.
        if (first && in.colourPage) {
            t = top + rowStep;
            l = rowLeft;
        }
        if (in.windowWidth - rowStep < l) {
            t = top + rowStep;
            l = rowLeft;
        }
        b.left = l;
        b.top = t;
        left = l;
        top = t;
        first = false;
    }
    // Saved places are applied only after the flow is complete, so a moved button leaves a gap in
    // its row and the others do not shift.
    for (PresetButton& b : buttons) {
        if (!b.shown) continue;
        double savedTop = 0, savedLeft = 0;
        if (!readButtonPosition(in.pageName, b.name, savedTop, savedLeft)) continue;
        if (savedTop > 0) b.top = int(std::lround(savedTop));
        if (savedLeft > 0) b.left = int(std::lround(savedLeft));
    }
}

} // namespace

std::vector<PresetButton> buildPresetPage(const PageInput& in) {
    std::vector<PresetButton> buttons;
    QDir dir(in.folder);
    const QFileInfoList files = dir.entryInfoList({QStringLiteral("*.USF"), QStringLiteral("*.usf")},
                                                  QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& info : files) {
        // An empty preset is no preset: it goes, and the page is built
        // without it.
        if (info.size() == 0) {
            QFile::remove(info.absoluteFilePath());
            continue;
        }
        // A file another program is still writing, or one cut short: left alone.
        if (info.size() < usf::trailerSize) continue;
        PresetButton b;
        b.path = info.absoluteFilePath();
        // The try block covers one file, so a preset that cannot be read costs only its own button
        // and the loop goes on.
        try {
            const usf::Preset p = usf::readFile(b.path, usf::Count::whatFits);
            b.name = p.name.trimmed();
            b.representation = p.representation.trimmed();
            if (!p.entries.empty()) b.channelName = p.entries.front().channelName.trimmed();
            b.fixtures = parseFixtureList(p.fixtureList.trimmed(), in.fixtureCount);
            // A preset made on more fixtures than its list's field holds
            // names the others by its entries; an entry of the range "none"
            // is for a fixture without the preset's range.
            if (usf::listFillsItsField(p.fixtureList))
                for (const usf::Entry& e : p.entries)
                    if (e.fixtureNumber >= 1 && e.fixtureNumber <= in.fixtureCount &&
                        e.rangeName.trimmed() != QLatin1String("none"))
                        b.fixtures.push_back(int(e.fixtureNumber));
        } catch (const std::exception& e) {
            writeAppLog(QStringLiteral("Error in reading palletes ") + info.fileName() +
                        QStringLiteral(": ") + QString::fromUtf8(e.what()));
            continue;
        }
        // One slot more than there are fixtures, because fixture numbers start at 1 and index the
        // table directly.
        std::vector<bool> inList(size_t(in.fixtureCount) + 1, false);
        for (int f : b.fixtures)
            inList[size_t(f)] = true;
        bool matches = false, misses = false;
        const bool colourName = isColourName(b.name);
        // The order counts here: a colour mixer clears the misses noted for higher fixture
        // numbers, while a lower one that lacks the preset can still set misses again afterwards.
        for (int k = in.fixtureCount; k >= 1; --k) {
            const bool sel = in.selected && in.selected(k);
            if (!sel) continue;
            if (inList[size_t(k)])
                matches = true;
            else
                misses = true;
            if (colourName && in.colourMixer && in.colourMixer(k)) {
                matches = true;
                misses = false;
            }
        }
        // Every selected fixture has to be covered, apart from misses a colour mixer cleared; with
        // nothing selected, matches stays false and the button is hidden. Hidden buttons are still
        // returned.
        b.shown = matches && !misses;
        buttons.push_back(std::move(b));
    }
    layOut(buttons, in);
    return buttons;
}

Face faceOf(const QString& c) {
    Face f;
    // An empty text leaves the kind at none, and the return also protects last4.at(0) below, which
    // needs at least one character.
    if (c.isEmpty()) return f;
    const QString last4 = c.right(4);
    // Only the first of the last four characters decides whether a number is expected. "65280"
    // gives "5280" and becomes colour 65280; "Wash2024" gives "2024", fails the conversion and
    // leaves the face unchanged. The limit of 128 keeps out digits of other scripts.
    if (last4.at(0).isDigit() && last4.at(0).unicode() < 128) {
        bool ok = false;
        const long long v = c.trimmed().toLongLong(&ok);
        if (!ok || v < 0 || v > 0xFFFFFF) {
            f.kind = Face::unchanged;
            return f;
        }
        f.kind = Face::colour;
        f.colourValue = int(v);
        return f;
    }
    const QString ext = last4.trimmed().toLower();
    if (ext == QLatin1String(".bmp") || ext == QLatin1String(".ico")) {
        f.kind = Face::image;
        f.whiteBack = ext == QLatin1String(".ico");
        const QString file = pictureFile(c);
        // A missing picture still yields the image kind, with picture left empty for the caller to
        // test.
        if (!file.isEmpty() && QFileInfo(file).isFile()) f.picture = file;
        return f;
    }
    f.kind = Face::text;
    return f;
}

// ---- settings files ----

QString presetsIni() {
    const QString folder = showPaletteFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/presets.ini");
}

QString positionsIni(const QString& pageName) {
    const QString folder = showPaletteFolder();
    if (folder.isEmpty() || pageName.isEmpty()) return QString();
    QString pageFolder = platform::findCaseInsensitive(folder + QLatin1Char('/') + pageName);
    return pageFolder + QStringLiteral("/presetPageSetting.ini");
}

QString readTabCaption(const QString& tabName, const QString& fallback) {
    const QString ini = presetsIni();
    if (ini.isEmpty()) return fallback;
    return miscGlobalFunctions::readIniValue(ini, QStringLiteral("Presets"), tabName, fallback);
}

void writeTabCaption(const QString& tabName, const QString& caption) {
    const QString ini = presetsIni();
    // The folder has to exist already; unlike saveButtonPosition, this creates none and drops the
    // caption.
    if (ini.isEmpty() || !QFileInfo(ini).absoluteDir().exists()) return;
    miscGlobalFunctions::writeIniValue(ini, QStringLiteral("Presets"), tabName, caption);
}

// Zero stands for "no saved place", so both values must be non-zero. On false, top and left may
// still be partly filled: a stored top of 300 with a left of 0 returns false but leaves top at
// 300. Callers go by the result.
bool readButtonPosition(const QString& pageName, const QString& presetName, double& top, double& left) {
    const QString ini = positionsIni(pageName);
    top = left = 0;
    if (ini.isEmpty() || presetName.isEmpty() || !QFileInfo(ini).isFile()) return false;
    bool okTop = false, okLeft = false;
    // Key "y" holds the left and "x" the top, the same pairing saveButtonPosition writes; changing
    // one side alone would swap the coordinates of stored buttons.
    left = miscGlobalFunctions::readIniValue(ini, presetName, QStringLiteral("y"), QStringLiteral("0"))
               .trimmed()
               .toDouble(&okLeft);
    top = miscGlobalFunctions::readIniValue(ini, presetName, QStringLiteral("x"), QStringLiteral("0"))
              .trimmed()
              .toDouble(&okTop);
    // A value that is no number counts as none: the button keeps its row place.
    if (!okTop) top = 0;
    if (!okLeft) left = 0;
    return top != 0 && left != 0;
}

void saveButtonPosition(const QString& pageName, const QString& presetName, double top, double left) {
    const QString ini = positionsIni(pageName);
    if (ini.isEmpty() || presetName.isEmpty()) return;
    // The Matrix page has no preset folder of its own until a button moves.
    QDir().mkpath(QFileInfo(ini).absolutePath());
    miscGlobalFunctions::writeIniValue(ini, presetName, QStringLiteral("x"), QString::number(float(top)));
    miscGlobalFunctions::writeIniValue(ini, presetName, QStringLiteral("y"), QString::number(float(left)));
}

void resetButtonPositions(const QString& pageName) {
    const QString ini = positionsIni(pageName);
    // Removing the page's whole settings file drops all its saved places at once, and the next
    // build falls back to the row layout.
    if (!ini.isEmpty()) QFile::remove(ini);
}

Snapped snapToGrid(double x, double y, double gridInches) {
    // There are 1440 twips to the inch. The step is used as a divisor below, so gridInches has to
    // round to at least one twip.
    const long step = std::lround(gridInches * 1440);
    auto snap = [step](double v) {
        // With a step of 72, 100 has a remainder of 28, below 36, and goes down to 72; 108 has
        // exactly 36 and goes up to 144.
        const long r = std::lround(v) % step;
        const long base = long(std::floor(v / double(step)));
        return int(double(step) / 2 > double(r) ? step * base : step * (base + 1));
    };
    return {snap(x), snap(y)};
}

} // namespace palettes::page
