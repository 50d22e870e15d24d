/*
 * Works out where a show's presets and pictures lie on disk, and makes or empties the show's
 * folders. A preset's path runs from the program folder through Palettes, the show and a category,
 * and each step below the program folder is matched without regard to case, so an existing folder
 * in another spelling is reused. With no usable show name showPaletteFolder returns an empty
 * string, which makeFolders and emptyFolders take as nothing to do and presetFile as an error.
 */
#include "palettes/PaletteFolders.h"

#include "core/ZLC1.h"
#include "core/libParsePath.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>

namespace palettes {

namespace {

// The existing spelling of a folder of `parent` when there is one, else `name`.
QString existingOrNew(const QString& parent, const QString& name) {
    return platform::findCaseInsensitive(parent + QLatin1Char('/') + name);
}

// One component of a path: no separator, not "." or "..", no control
// characters. Dots inside a name ("Strobe..") are part of it.
bool isOnePart(const QString& name) {
    // Trimming serves only the tests for empty and dot names, so " .. " is refused too. The loop
    // looks at the name as given and refuses a backslash on every platform.
    const QString t = name.trimmed();
    if (t.isEmpty() || t == u"." || t == u"..") return false;
    for (const QChar c : name)
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
    return true;
}

QString palettesRoot() {
    return existingOrNew(platform::programFolder(), QStringLiteral("Palettes"));
}

} // namespace

const QStringList& categoryFolders() {
    static const QStringList folders = {
        QStringLiteral("Color"), QStringLiteral("Gobo"),     QStringLiteral("Shutter"),
        QStringLiteral("Beam"),  QStringLiteral("Function"), QStringLiteral("Rotation"),
        QStringLiteral("Speed"), QStringLiteral("Position"), QStringLiteral("User"),
        QStringLiteral("Misc1"), QStringLiteral("Misc2"),    QStringLiteral("Misc3"),
        QStringLiteral("Misc4"), QStringLiteral("Misc5")};
    return folders;
}

bool isCategory(const QString& name) {
    // The match is exact in case: "Color" is a category, "color" is not.
    return categoryFolders().contains(name);
}

// Three type names differ from their folders and are mapped first, so Video shares Misc3. An
// unknown type gives an empty string.
QString categoryFragment(const QString& typeName) {
    if (typeName == QLatin1String("ShapeShortcuts")) return QStringLiteral("\\Shapes\\");
    if (typeName == QLatin1String("RGBProfiles")) return QStringLiteral("\\RGB\\");
    if (typeName == QLatin1String("Video")) return QStringLiteral("\\Misc3\\");
    if (isCategory(typeName)) return QLatin1Char('\\') + typeName + QLatin1Char('\\');
    return QString();
}

QString showPaletteFolder() {
    const QString show = libParsePath::parsePath(ZLC1::showFileName, 4);
    if (!isOnePart(show)) return QString();
    return existingOrNew(palettesRoot(), show);
}

// Both names are checked before a path is built from them. Preset "Warm" in "Color" gives
// Palettes/<show>/Color/Warm.USF below the program folder, whether or not the file exists.
QString presetFile(const QString& category, const QString& presetName) {
    if (!isCategory(category))
        platform::raise(platform::ErrBadFileName, QStringLiteral("No palette category: ") + category);
    if (!isOnePart(presetName))
        platform::raise(platform::ErrBadFileName, QStringLiteral("Bad preset name: ") + presetName);
    const QString show = showPaletteFolder();
    if (show.isEmpty()) platform::raise(platform::ErrBadFileName, QStringLiteral("No show file"));
    const QString folder = existingOrNew(show, category);
    return platform::findCaseInsensitive(
        platform::resolveInside(folder, presetName + QStringLiteral(".USF")));
}

void makeFolders() {
    const QString show = showPaletteFolder();
    if (show.isEmpty()) return;
    QDir().mkpath(palettesRoot());
    QDir().mkpath(show);
    for (const QString& c : categoryFolders()) {
        // Looking up the present spelling first avoids a second folder beside one that differs
        // only in case.
        const QString folder = existingOrNew(show, c);
        if (!QFileInfo(folder).isDir()) QDir().mkpath(folder);
    }
}

void emptyFolders() {
    const QString show = showPaletteFolder();
    if (show.isEmpty()) return;
    for (const QString& c : categoryFolders()) {
        // Misc3 keeps its files; it is also the folder categoryFragment gives for Video.
        if (c == QLatin1String("Misc3")) continue;
        QDir folder(existingOrNew(show, c));
        if (!folder.exists()) continue;
        // Takes files directly in the folder, hidden and system ones included; subfolders stay.
        for (const QString& f : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
            folder.remove(f);
    }
}

QString inProgramFolderStored(const QString& storedRelative) {
    const QString path = platform::resolveInside(platform::programFolder(), storedRelative);
    return platform::findCaseInsensitive(path);
}

QString pictureFile(const QString& pictureName) {
    QString base = pictureName;
    // lastIndexOf gives -1 when a separator is absent, so a bare name is cut at 0 and stays whole,
    // while "Gobos\Star.bmp" becomes "Star.bmp".
    const qsizetype cut = std::max(base.lastIndexOf(QLatin1Char('\\')), base.lastIndexOf(QLatin1Char('/')));
    base = base.mid(cut + 1).trimmed();
    if (!isOnePart(base)) return QString();
    const QString images = existingOrNew(platform::programFolder(), QStringLiteral("Images"));
    return platform::findCaseInsensitive(platform::resolveInside(images, base));
}

} // namespace palettes
