/*
 * Turns show, page and button names into paths, and reads and writes what lies there: button
 * files, pageSetting.ini of a page, shortcutsStatus.ini of the show and .MUL member lists. The
 * paths build on one another, from showFolder() to pageFolder() to pageSettingFile(), so a refused
 * page name raises before a page's settings are touched. No state is kept here: the show comes
 * from ZLC1::showName at each call, so a change of show takes effect at once. listPages() and
 * listButtons() raise for a missing folder, which the caller has to handle. The geometry at the
 * end is plain arithmetic in twips.
 */
#include "buttons/ButtonFiles.h"

#include "core/Host.h"
#include "core/ZLC1.h"
#include "core/miscGlobalFunctions.h"
#include "platform/BinaryIO.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Numeric.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

namespace buttons {

using miscGlobalFunctions::readIniValue;
using miscGlobalFunctions::writeIniValue;

namespace {
QString sequencesFolder() {
    return platform::findCaseInsensitive(platform::inProgramFolder(QStringLiteral("Sequences")));
}

// Hidden and system entries are added to the caller's filter, so a page or button file with such
// an attribute still shows. Names sort ignoring case, which fixes the order of the page strip and
// of the buttons.
QStringList sortedEntries(const QString& folder, QDir::Filters filters) {
    QDir dir(folder);
    QStringList names = dir.entryList(filters | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    return names;
}

QString boolText(bool v) {
    return v ? QStringLiteral("True") : QStringLiteral("False");
}

// Takes True and False in either case, an empty text as False, and a number as True when it is not
// zero: "1" is True, "0" is False. Other text, such as "yes", is False and raises nothing.
bool textIsTrue(const QString& t) {
    const QString s = t.trimmed();
    if (s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
    if (s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || s.isEmpty()) return false;
    return platform::isNumeric(s) && platform::val(s) != 0;
}

// The whole text as a number; a text that is no number is a type mismatch,
// as the console's conversion of a settings value is.
double numberOf(const QString& text) {
    const QString s = text.trimmed();
    if (!platform::isNumeric(s)) platform::raise(platform::ErrTypeMismatch);
    return platform::val(s);
}
} // namespace

QString showFolder() {
    return platform::findCaseInsensitive(sequencesFolder() + QLatin1Char('/') + ZLC1::showName);
}

// The name is checked before it is joined, because callers read, write and delete below the
// result.
QString pageFolder(const QString& page) {
    if (!platform::isSafeName(page)) platform::raise(platform::ErrBadFileName, page);
    return platform::findCaseInsensitive(platform::resolveInside(showFolder(), page));
}

QString pageSettingFile(const QString& page) {
    return pageFolder(page) + QStringLiteral("/pageSetting.ini");
}

QString statusFile() {
    return showFolder() + QStringLiteral("/shortcutsStatus.ini");
}

QString validName(const QString& name) {
    const QString t = name.trimmed();
    return platform::isSafeName(t) ? t : QString();
}

QString newPageName(const QString& typed) {
    QString t = typed;
    // The replacements come before the check, so "Act 1/2.5" is stored as "Act 1&2,5" instead of
    // being refused for its separator.
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    t.replace(QLatin1Char('/'), QLatin1Char('&'));
    return validName(t);
}

QStringList listPages() {
    // Without a show name there is no show folder, only the "Sequences" folder.
    if (!platform::isSafeName(ZLC1::showName)) platform::raise(platform::ErrPathNotFound, ZLC1::showName);
    const QString show = showFolder();
    if (!QFileInfo(show).isDir()) platform::raise(platform::ErrPathNotFound, show);
    QStringList pages = sortedEntries(show, QDir::Dirs | QDir::NoDotAndDotDot);
    if (pages.isEmpty()) {
        const QString first = show + QStringLiteral("/Page 1");
        QDir().mkpath(first);
        platform::copyFolderFiles(show, first);
        // Listed again after the copy, so the caller gets "Page 1" in the same form as a page that
        // was there before.
        pages = sortedEntries(show, QDir::Dirs | QDir::NoDotAndDotDot);
    }
    return pages;
}

QString extensionOf(ButtonKind kind) {
    switch (kind) {
    case ButtonKind::Sequence:
        return QStringLiteral(".ZSQ");
    case ButtonKind::AutoPilot:
        return QStringLiteral(".ZTO");
    case ButtonKind::Multi:
        return QStringLiteral(".MUL");
    case ButtonKind::Timeline:
        return QStringLiteral(".ZSC");
    }
    return {};
}

QString offWord(ButtonKind kind) {
    switch (kind) {
    case ButtonKind::Sequence:
        return QStringLiteral("off");
    case ButtonKind::AutoPilot:
        return QStringLiteral("auto off");
    case ButtonKind::Multi:
        return QStringLiteral("multi off");
    case ButtonKind::Timeline:
        return QStringLiteral("timeline off");
    }
    return {};
}

QString onWord(ButtonKind kind) {
    QString w = offWord(kind);
    // Cuts "off" from the end and puts "on" there: "multi off" becomes "multi on", and plain "off"
    // becomes "on". It relies on the words of offWord() ending in those three letters.
    w.chop(3);
    return w + QStringLiteral("on");
}

bool wordIsOn(const QString& word) {
    return word.endsWith(QLatin1String("on"));
}

std::vector<ButtonFile> listButtons(const QString& page) {
    const QString folder = pageFolder(page);
    if (!QFileInfo(folder).isDir()) platform::raise(platform::ErrPathNotFound, folder);
    std::vector<ButtonFile> out;
    const QStringList files = sortedEntries(folder, QDir::Files);
    for (ButtonKind kind :
         {ButtonKind::Sequence, ButtonKind::AutoPilot, ButtonKind::Multi, ButtonKind::Timeline}) {
        // One pass over the sorted list per kind keeps the kinds together, so the sequence buttons
        // get the lowest numbers.
        const QString ext = extensionOf(kind);
        for (const QString& f : files) {
            // A file named just ".ZSQ" has no base name to show and is skipped.
            if (!f.endsWith(ext, Qt::CaseInsensitive) || f.size() <= ext.size()) continue;
            // Tested before the push: the 300th button still goes in, the next one raises.
            if (int(out.size()) >= maxButtons)
                platform::raise(platform::ErrSubscript, QStringLiteral("more than 300 buttons on the page"));
            out.push_back({f.left(f.size() - ext.size()), kind});
        }
    }
    return out;
}

// ---- pageSetting.ini ----

bool readButtonPosition(const QString& page, const QString& button, double& top, double& left) {
    const QString file = pageSettingFile(page);
    // The key "y" holds the left edge and "x" the top. savePosition() writes them the same way, so
    // the two must change together.
    const double y = platform::val(readIniValue(file, button, QStringLiteral("y"), QStringLiteral("0")));
    const double x = platform::val(readIniValue(file, button, QStringLiteral("x"), QStringLiteral("0")));
    if (x == 0 && y == 0) return false;
    top = x;
    left = y;
    return true;
}

void savePosition(const QString& page, const QString& button, double top, double left) {
    const QString file = pageSettingFile(page);
    writeIniValue(file, button, QStringLiteral("x"), platform::numberTextF(float(top)));
    writeIniValue(file, button, QStringLiteral("y"), platform::numberTextF(float(left)));
    // A group stored before is replaced by 0, so a group that is to be kept has to be written
    // after the position.
    writeIniValue(file, button, QStringLiteral("group"), QStringLiteral("0"));
}

int returnButtonGroupByName(const QString& page, const QString& button) {
    const QString t =
        readIniValue(pageSettingFile(page), button, QStringLiteral("group"), QStringLiteral("0"));
    // "2.5" gives 2 and "3.5" gives 4; a negative number ends as 0, no group.
    const int g = platform::toInt32(numberOf(t));
    return g > 0 ? g : 0;
}

void saveButtonGroup(const QString& page, const QString& button, int group) {
    writeIniValue(pageSettingFile(page), button, QStringLiteral("group"), QString::number(group));
}

bool isBump(const QString& page, const QString& button) {
    return textIsTrue(
        readIniValue(pageSettingFile(page), button, QStringLiteral("bump"), QStringLiteral("False")));
}

void setBump(const QString& page, const QString& button, bool bump) {
    writeIniValue(pageSettingFile(page), button, QStringLiteral("bump"), boolText(bump));
}

GroupSettings readGroupSettings(const QString& page, int group) {
    const QString file = pageSettingFile(page);
    // A group's settings lie in a section named by its number, "3" for group 3, in the same file
    // as the button sections.
    const QString section = QString::number(group);
    GroupSettings g;
    g.mode = readIniValue(file, section, QStringLiteral("Mode"), QStringLiteral("Dimmer"));
    g.subMaster = platform::toInt32(
        numberOf(readIniValue(file, section, QStringLiteral("SubMaster"), QStringLiteral("100"))));
    g.subSpeed = platform::toInt32(
        numberOf(readIniValue(file, section, QStringLiteral("SubSpeed"), QStringLiteral("0"))));
    return g;
}

int subSpeedValue(int s) {
    // For whole s this is half the square of the distance from 100: 0 gives 5000, 50 gives 1250
    // and 90 gives 50. At 96 it is 8, which the lower limit turns into 11.
    const double d = (double(s) - 100.0) / 100.0 * (double(s) - 100.0) * 50.0;
    const float v = float(d);
    int speed = platform::toInt32(std::fabs(double(v)));
    if (speed < 10) speed = 11;
    return speed;
}

// ---- shortcutsStatus.ini ----

// A press writes these: the disk's sync is left to the file's worker, so the
// press does not wait for it (a crash loses at most the last half second).
void writeButtonState(const QString& button, const QString& page, const QString& word) {
    // The button is the section and the page is the key, so buttons of one name on several pages
    // keep separate states.
    platform::iniWriteSoon(statusFile(), button, page, word);
}

QString readButtonState(const QString& button, const QString& page) {
    return readIniValue(statusFile(), button, page, QString());
}

void writeLockState(const QString& button, bool locked) {
    // The entry names no page, so one lock state serves a button name across the pages of the
    // show.
    platform::iniWriteSoon(statusFile(), button, QStringLiteral("Locked"), boolText(locked));
}

bool readLockState(const QString& button) {
    return textIsTrue(readIniValue(statusFile(), button, QStringLiteral("Locked"), QStringLiteral("False")));
}

// ---- .MUL ----

QByteArray encodeButtonList(const std::vector<ButtonListRecord>& members) {
    // The fields go out in the order decodeButtonList() reads them: 512 + 40 + 128 + 20 + 2 + 2 +
    // 4 + 4 + 4 + 50 + 2 = 768 bytes, a flag taking two. The runs of 40, 20 and 50 bytes are
    // written as zeros and skipped on reading, so what a file held there is gone once it is saved
    // again.
    platform::FieldWriter w;
    for (const ButtonListRecord& m : members) {
        w.fixedText(m.name, 512);
        w.raw(QByteArray(40, '\0'));
        w.fixedText(m.page, 128);
        w.raw(QByteArray(20, '\0'));
        w.boolFlag(m.beatBool);
        w.boolFlag(m.timeBool);
        w.f32(m.theBeat);
        w.f32(m.theTime);
        w.i32(m.type);
        w.raw(QByteArray(50, '\0'));
        w.boolFlag(m.releaseActive);
    }
    return w.bytes;
}

std::vector<ButtonListRecord> decodeButtonList(const QByteArray& bytes) {
    std::vector<ButtonListRecord> out;
    platform::FieldReader r(bytes);
    // Asking for a whole record first keeps the reads inside the data: 1600 bytes give two
    // members, and the last 64 bytes are left.
    while (r.remaining() >= buttonListRecordSize) {
        ButtonListRecord m;
        m.name = r.fixedText(512).trimmed();
        r.skip(40);
        m.page = r.fixedText(128).trimmed();
        r.skip(20);
        m.beatBool = r.boolFlag();
        m.timeBool = r.boolFlag();
        m.theBeat = r.f32();
        m.theTime = r.f32();
        m.type = r.i32();
        r.skip(50);
        m.releaseActive = r.boolFlag();
        out.push_back(m);
    }
    return out;
}

void writeButtonList(const QString& path, const std::vector<ButtonListRecord>& members) {
    platform::writeFileAtomically(path, encodeButtonList(members));
}

bool writeButtonListOrSay(const QString& path, const std::vector<ButtonListRecord>& members) {
    try {
        writeButtonList(path, members);
        return true;
    } catch (const platform::Error& e) {
        // The console names the error by its number alone here.
        if (e.number() != platform::ErrBadFileName) host::msgBox(QString::number(e.number()));
        return false;
    }
}

std::vector<ButtonListRecord> readButtonList(const QString& path) {
    return decodeButtonList(platform::readWholeFile(platform::findCaseInsensitive(path)));
}

// ---- geometry ----

HotZone hotZoneAt(double x, double y) {
    // Both zones lie near the lower edge of the 1500 high face. The strip from 465 to 685
    // separates them, so a point is in one zone at most.
    if (x > -50 && x < 465 && y > 1015 && y < 1345) return HotZone::Audio;
    if (x > 685 && x < 1145 && y > 1000 && y < 1330) return HotZone::Lock;
    return HotZone::None;
}

int buttonsPerRow(double windowWidth) {
    // One width is kept back: 15000 / 1125 - 1 = 12.33 gives 12 buttons. A very narrow window
    // gives 0 or less, which gridPlace() takes as 1.
    return platform::toInt32(windowWidth / buttonWidth - 1);
}

void gridPlace(int count, int perRow, double previousLeft, double& rowTop, double& top, double& left) {
    // A value below 1 must not reach the division; taken as 1, it gives each button a row of its
    // own.
    const int per = perRow < 1 ? 1 : perRow;
    if (count % per != 0) {
        left = previousLeft + buttonWidth + 30;
        top = rowTop;
    } else {
        // Since count starts at 1, the first row holds one button less than the others: with
        // perRow 5, buttons 1 to 4 fill it, and button 5 starts the next row at 1500 + 585 + 30 =
        // 2115.
        const int r = count / per;
        top = double(r) * buttonHeight + firstRowTop + double(r) * 30;
        left = 30;
        rowTop = platform::roundHalfEven(top);
    }
}

double snapToGrid(double v, double gridInches) {
    // An inch is 1440 twips: 0.2 gives a step of 288, and 0.02 gives 28.8, rounded to 29. A step
    // of 0 or less leaves v as it is. On the 288 step, 400 leaves 112 and goes down to 288, while
    // 450 leaves 162 and goes up to 576.
    const double g = platform::roundHalfEven(gridInches * 1440);
    if (g <= 0) return v;
    const double r = std::fmod(platform::roundHalfEven(v), g);
    const double base = std::floor(v / g);
    return r < g / 2 ? base * g : (base + 1) * g;
}

} // namespace buttons
