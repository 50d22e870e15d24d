/*
 * Changes the files of buttons and pages on disk and rewrites the settings entries that refer to
 * them by name. A command takes the selected button or current page from the model, finds the
 * button's kind by its files, asks the operator where needed, changes the files, then carries or
 * drops the entries and has the screen rebuilt. Settings link in both directions: a button's
 * section names its key or minute, and that key's or minute's section names the button, so both
 * sides must change together. Errors end up in a message box in the command; steps already done
 * are not rolled back.
 */
#include "buttons/ButtonFileOps.h"

#include "buttons/ButtonFiles.h"
#include "buttons/ButtonScreenModel.h"

#include "core/ErrorReport.h"
#include "core/Host.h"
#include "core/ZLC1.h"
#include "core/services/ButtonAutomation.h"
#include "core/services/PlaybackFrame.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace buttons {

namespace {

const QStringList kindOrder = {QStringLiteral(".zsq"), QStringLiteral(".zto"), QStringLiteral(".mul"),
                               QStringLiteral(".zsc")};

QString keyFile() {
    return showFolder() + QStringLiteral("/keyboardShortcuts.ini");
}
QString midiFile() {
    return showFolder() + QStringLiteral("/MIDIShortcuts.ini");
}
QString timerFile() {
    return showFolder() + QStringLiteral("/buttonTimers.ini");
}
// A single character or the word spaceBar is a key; any other text counts as a note, such as
// "60,1". Callers rule out an empty assignment first.
bool isMidiNote(const QString& assignment) {
    return !(assignment.size() == 1 || assignment == QLatin1String("spaceBar"));
}
// Used for page names, which match regardless of letter case and outer blanks. Button names are
// compared exactly with == instead.
bool same(const QString& a, const QString& b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// The existing file of the button with that extension, or empty.
QString existingFile(const QString& folder, const QString& base, const QString& extension) {
    const QString f = platform::findCaseInsensitive(platform::resolveInside(folder, base + extension));
    return QFileInfo(f).isFile() ? f : QString();
}

// The files that make up a button of that kind: its main file first.
QStringList buttonFiles(const QString& folder, const QString& name, const QString& extension) {
    // Stays empty when the main file is missing, so callers that take front() must first have
    // found the kind with buttonKindOnPage.
    QStringList files;
    const QString main = existingFile(folder, name, extension);
    if (main.isEmpty()) return files;
    files << main;
    if (extension == QLatin1String(".zsq"))
        for (const QString& companion : {QStringLiteral(".UQF"), QStringLiteral(".bmp")}) {
            // Companions are optional; one that is missing is left out of the list.
            const QString f = existingFile(folder, name, companion);
            if (!f.isEmpty()) files << f;
        }
    return files;
}

// Keeps the suffix as it is written on disk: "Blue.ZSQ" renamed to "Red" becomes "Red.ZSQ".
QString renamedPath(const QString& file, const QString& folder, const QString& newBase) {
    return platform::resolveInside(folder, newBase + QLatin1Char('.') + QFileInfo(file).suffix());
}

void moveSection(const QString& file, const QString& from, const QString& to) {
    const auto entries = platform::iniSectionEntries(file, from);
    if (entries.isEmpty()) return;
    // The entries are already read, and the old section goes before the new one is written. In the
    // other order a move onto the same section would delete what it had just written. Other keys
    // already in the target section stay.
    platform::iniRemove(file, from);
    for (const auto& [k, v] : entries)
        platform::iniWrite(file, to, k, v);
}

QString askName(const QString& prompt, const QString& def) {
    return host::inputBox(prompt, QString(), def);
}

} // namespace

bool buttonKindOnPage(const QString& page, const QString& name, QString& extension) {
    // An unusable name is refused here, since an empty base would leave just the extension to look
    // for. The extension argument is written only on success.
    if (validName(name).isEmpty()) return false;
    const QString folder = pageFolder(page);
    for (const QString& e : kindOrder)
        if (!existingFile(folder, validName(name), e).isEmpty()) {
            extension = e;
            return true;
        }
    return false;
}

void carryButtonEntries(const QString& oldPage, const QString& oldName, const QString& newPage,
                        const QString& newName) {
    // The page is compared loosely but the name exactly, so a rename from "Blue" to "blue" on one
    // page still carries its entries.
    if (same(oldPage, newPage) && oldName == newName) return;
    // The saved state, and the lock a new name does not have yet.
    const QString status = statusFile();
    // The state is stored as [button] page = word, so the same name on other pages keeps its own
    // word.
    const QString word = platform::iniRead(status, oldName, oldPage, QString());
    if (!word.isEmpty()) {
        platform::iniRemove(status, oldName, oldPage);
        platform::iniWrite(status, newName, newPage, word);
    }
    // Locked is kept per name and not per page. It is copied and not moved, because a button of
    // the old name on another page reads the same entry.
    const QString locked = platform::iniRead(status, oldName, QStringLiteral("Locked"), QString());
    if (!locked.isEmpty() &&
        platform::iniRead(status, newName, QStringLiteral("Locked"), QString()).isEmpty())
        platform::iniWrite(status, newName, QStringLiteral("Locked"), locked);

    // The timers: the button's section and the minutes it names.
    const QString timers = timerFile();
    // Page "Main" and button "Blue" give the section "Main,Blue". Its Time keys hold the names of
    // the minute sections, and those name the page and button in return.
    const QString oldSection = oldPage + QLatin1Char(',') + oldName;
    for (const auto& [k, minute] : platform::iniSectionEntries(timers, oldSection)) {
        if (!k.startsWith(QLatin1String("Time"), Qt::CaseInsensitive)) continue;
        // A minute section that by now names another button is left alone.
        if (same(platform::iniRead(timers, minute, QStringLiteral("PageName"), QString()), oldPage) &&
            platform::iniRead(timers, minute, QStringLiteral("Button"), QString()) == oldName) {
            platform::iniWrite(timers, minute, QStringLiteral("PageName"), newPage);
            platform::iniWrite(timers, minute, QStringLiteral("Button"), newName);
        }
    }
    // Comes after the loop, which finds the minutes through the old section.
    moveSection(timers, oldSection, newPage + QLatin1Char(',') + newName);

    // The key or note: both directions of the entry move.
    for (const QString& file : {keyFile(), midiFile()}) {
        // The forward entry is [button] page = key and the reverse one is [key] page = button.
        const QString a = platform::iniRead(file, oldName, oldPage, QString()).trimmed();
        if (a.isEmpty()) continue;
        platform::iniRemove(file, oldName, oldPage);
        // The reverse entry is removed only while it still points at this button; the key may have
        // been given to another since.
        if (platform::iniRead(file, a, oldPage, QString()) == oldName) platform::iniRemove(file, a, oldPage);
        // If Blue has key "a" and moves to a page where "a" presses Red, taken is "Red" and Blue
        // arrives without a key. The old entries are gone by then.
        const QString taken = platform::iniRead(file, a, newPage, QString());
        if (!taken.isEmpty() && taken != oldName) continue; // it presses another button there
        platform::iniWrite(file, a, newPage, newName);
        platform::iniWrite(file, newName, newPage, a);
        // These settings sit in the key's section under the button's name, as in TriggerBlue, with
        // no page in them. They are copied and the old ones stay, since the same key may press a
        // Blue on another page.
        if (oldName != newName)
            for (const QString& prefix : {QStringLiteral("Trigger"), QStringLiteral("Proportional")}) {
                const QString v = platform::iniRead(file, a, prefix + oldName, QString());
                if (!v.isEmpty()) platform::iniWrite(file, a, prefix + newName, v);
            }
        // The channel is what follows the first comma: "60,1" gives "1", and a note without a
        // comma gives an empty channel.
        if (isMidiNote(a))
            platform::iniWrite(file, a, QStringLiteral("Channel"), a.section(QLatin1Char(','), 1));
    }
}

// Undoes the links in the same order as carryButtonEntries: minutes first, then the section that
// names them. Locked, Trigger and Proportional entries stay, as they belong to the name and not to
// this page.
void dropButtonEntries(const QString& page, const QString& name) {
    platform::iniRemove(statusFile(), name, page);
    const QString timers = timerFile();
    const QString section = page + QLatin1Char(',') + name;
    for (const auto& [k, minute] : platform::iniSectionEntries(timers, section))
        if (k.startsWith(QLatin1String("Time"), Qt::CaseInsensitive) &&
            same(platform::iniRead(timers, minute, QStringLiteral("PageName"), QString()), page) &&
            platform::iniRead(timers, minute, QStringLiteral("Button"), QString()) == name)
            platform::iniRemove(timers, minute);
    platform::iniRemove(timers, section);
    for (const QString& file : {keyFile(), midiFile()}) {
        const QString a = platform::iniRead(file, name, page, QString()).trimmed();
        if (a.isEmpty()) continue;
        platform::iniRemove(file, name, page);
        // The key's entry for this page goes only if it still names this button.
        if (platform::iniRead(file, a, page, QString()) == name) platform::iniRemove(file, a, page);
    }
}

void carryPageEntries(const QString& oldPage, const QString& newPage) {
    for (const QString& file : {keyFile(), midiFile()}) {
        // Every entry keyed by the page: the page's own (section = page), the
        // buttons' ([key] page = button) and their reverse ([button] page = key).
        for (const QString& section : platform::iniSections(file)) {
            if (same(platform::iniRead(file, section, QStringLiteral("PageName"), QString()), oldPage))
                platform::iniWrite(file, section, QStringLiteral("PageName"), newPage);
            const QString v = platform::iniRead(file, section, oldPage, QString());
            if (v.isEmpty()) continue;
            platform::iniRemove(file, section, oldPage);
            // With "Main" renamed to "Club", [Main] Main = m becomes [Club] Club = m, while [Blue]
            // Main = a becomes [Blue] Club = a. Only the page's own section changes its name as
            // well as its key.
            platform::iniWrite(file, same(section, oldPage) ? newPage : section, newPage, v);
        }
    }
    const QString status = statusFile();
    for (const QString& section : platform::iniSections(status)) {
        const QString v = platform::iniRead(status, section, oldPage, QString());
        if (v.isEmpty()) continue;
        platform::iniRemove(status, section, oldPage);
        platform::iniWrite(status, section, newPage, v);
    }
    const QString timers = timerFile();
    // The comma belongs to the prefix, so that page "Main" does not catch the section "Main
    // 2,Blue". What follows it is the button name, kept as it stands.
    const QString prefix = oldPage + QLatin1Char(',');
    for (const QString& section : platform::iniSections(timers)) {
        if (same(platform::iniRead(timers, section, QStringLiteral("PageName"), QString()), oldPage))
            platform::iniWrite(timers, section, QStringLiteral("PageName"), newPage);
        if (section.startsWith(prefix, Qt::CaseInsensitive)) {
            moveSection(timers, section, newPage + QLatin1Char(',') + section.mid(prefix.size()));
        }
    }
}

void deleteHiddenMultiMembers(const QString& multiFile) {
    std::vector<ButtonListRecord> members;
    try {
        members = readButtonList(multiFile);
    } catch (const std::exception&) {
        // A list that cannot be read yields no members to remove, and the deletion of the multi
        // button itself goes on.
        return;
    }
    const QString show = showFolder();
    for (const ButtonListRecord& r : members) {
        const QString name = validName(r.name);
        // Records of any other type are left alone, as are names that would come out empty and
        // match a bare extension.
        if (r.type != 99 || name.isEmpty()) continue;
        for (const QString& e : {QStringLiteral(".zsq"), QStringLiteral(".UQF")}) {
            const QString f = existingFile(show, name, e);
            if (!f.isEmpty()) QFile::remove(f);
        }
    }
}

// A selected button without files on the page brings up no question; its leftover entries are
// simply dropped. With files, any answer but Yes leaves files and entries untouched.
void deleteSelectedButton(ButtonScreenModel& m) {
    try {
        const QString name = validName(m.selectedButtonName);
        if (name.isEmpty()) return;
        const QString folder = pageFolder(m.currentPage);
        QString ext;
        if (buttonKindOnPage(m.currentPage, name, ext)) {
            const QString prompt =
                ext == QLatin1String(".zsq")
                    ? QStringLiteral("Would you like to delete the copy of the shortcut on this page")
                : ext == QLatin1String(".mul")
                    ? QStringLiteral("Would you like delete the copy of this Multi Button on this page")
                    : QStringLiteral("Would you like delete the copy of the shortcut on this page");
            if (host::msgBox(prompt, platform::vbYesNo) != platform::vbYes) return;
            const QStringList files = buttonFiles(folder, name, ext);
            // Must come before the multi file goes, because the member names are read from it.
            if (ext == QLatin1String(".mul")) deleteHiddenMultiMembers(files.front());
            // The main file goes to the trash while companions are removed outright. The loop
            // below also removes the main file if it is still there.
            platform::moveToTrash(files.front());
            for (const QString& f : files)
                if (QFileInfo::exists(f)) QFile::remove(f);
        }
        dropButtonEntries(m.currentPage, name);
        // The page's settings are separate from the show's entries and are not covered by
        // dropButtonEntries.
        platform::iniRemove(pageSettingFile(m.currentPage), name);
        services::buttonAutomation().updateWebInterface();
        m.pressActivePageButton();
    } catch (const std::exception& e) {
        host::msgBox(QStringLiteral("Error Deleting Button:") + errorText(e));
    }
}

void renameSelectedButton(ButtonScreenModel& m) {
    try {
        const QString name = validName(m.selectedButtonName);
        QString ext;
        if (name.isEmpty() || !buttonKindOnPage(m.currentPage, name, ext)) return;
        const QString prompt =
            ext == QLatin1String(".zsq")   ? QStringLiteral("Please Enter New Name For Sequence Button")
            : ext == QLatin1String(".zto") ? QStringLiteral("Please Enter New Name For Auto Pilot Button")
            : ext == QLatin1String(".mul")
                ? QStringLiteral("Please Enter New Name For Multi Sequence Button")
                : QStringLiteral("Please Enter New Name For Timeline Schedule Button");
        const QString typed = askName(prompt, name);
        // Empty input ends the command quietly, whereas text that leaves no usable name raises an
        // error the operator sees.
        if (typed.trimmed().isEmpty()) return;
        const QString newName = validName(typed);
        if (newName.isEmpty())
            platform::raise(platform::ErrBadFileName,
                            QStringLiteral("\"%1\" cannot name a button").arg(typed));
        if (newName == name) return;
        const QString folder = pageFolder(m.currentPage);
        QString taken;
        // A change of letter case alone skips this test, since the lookup ignores case and would
        // find the button itself.
        if (newName.compare(name, Qt::CaseInsensitive) != 0 &&
            buttonKindOnPage(m.currentPage, newName, taken))
            platform::raise(platform::ErrPathFileAccess,
                            QStringLiteral("a button named %1 is already on this page").arg(newName));
        // Looked up before the files are renamed, because the playback is found by the old file
        // name. Zero means that none holds it.
        const int p = ext == QLatin1String(".zsq") ? m.port().playbackHolding(m.relativeFileName(name)) : 0;
        QString sequence;
        for (const QString& f : buttonFiles(folder, name, ext)) {
            const QString to = renamedPath(f, folder, newName);
            if (!QFile::rename(f, to)) platform::raise(platform::ErrPathFileAccess, to);
            // Picks the main file's new path out of the list; for a sequence the .UQF and .bmp
            // companions pass through the same loop.
            if (f.endsWith(ext, Qt::CaseInsensitive)) sequence = to;
        }
        // The playback running it would go on naming the old file: it goes on
        // from the renamed one. Clearing it, as the old name's end, blacked
        // out the look a button plays the moment it was renamed.
        if (p > 0) {
            ZLC1::currentPlayback = qint16(p);
            services::playbackFrame().setSequenceFileOf(p, sequence);
        }
        // Its place, group and bump flag.
        moveSection(pageSettingFile(m.currentPage), name, newName);
        carryButtonEntries(m.currentPage, name, m.currentPage, newName);
        services::buttonAutomation().updateWebInterface();
        m.pressActivePageButton();
        // The page build walks every button; the renamed one stays selected.
        m.selectedButtonName = newName;
        // The index is looked up again by the new name, after the rebuild, as the old one may no
        // longer fit.
        m.selectedButtonIndex = m.returnButtonIndex(newName);
    } catch (const std::exception& e) {
        host::msgBox(QStringLiteral("Error Renaming Button:") + errorText(e));
    }
}

void renameCurrentPage(ButtonScreenModel& m) {
    try {
        const QString page = validName(m.currentPage);
        if (page.isEmpty()) return;
        const QString typed = askName(QStringLiteral("Please Enter New Name For Page"), QString());
        if (typed.trimmed().isEmpty()) return;
        const QString newPage = newPageName(typed);
        if (newPage.isEmpty())
            platform::raise(platform::ErrBadFileName, QStringLiteral("\"%1\" cannot name a page").arg(typed));
        const QString from = platform::findCaseInsensitive(pageFolder(page));
        const QString to = pageFolder(newPage);
        // The lookup ignores case, so a new name that differs from the old one just in letter case
        // ends here too.
        if (QFileInfo::exists(platform::findCaseInsensitive(to))) return; // the page exists already
        // The folder comes first: if it cannot be renamed, the error leaves the settings entries
        // as they were. A page without a folder skips this and still has its entries carried.
        if (QFileInfo(from).isDir() && !QDir().rename(from, to))
            platform::raise(platform::ErrPathFileAccess, to);
        carryPageEntries(page, newPage);
        // Set before the reloads below, which are to work on the new page.
        m.currentPage = newPage;
        m.loadPageButtons();
        m.refreshCurrentPage();
        services::buttonAutomation().updateWebInterface();
    } catch (const std::exception& e) {
        host::msgBox(QStringLiteral("Error Renameing Page: ") + errorText(e));
    }
}

// Copies the folder "Main" to "Main Copy" with its subfolders and hidden files. Keys, notes,
// timers and button states are not duplicated, and the current page stays the same.
void duplicateCurrentPage(ButtonScreenModel& m) {
    try {
        const QString page = validName(m.currentPage);
        if (page.isEmpty()) return;
        const QString from = platform::findCaseInsensitive(pageFolder(page));
        const QString to = pageFolder(page + QStringLiteral(" Copy"));
        QDirIterator it(from, QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        QDir().mkpath(to);
        while (it.hasNext()) {
            const QString f = it.next();
            // The path below the page folder is kept, so "Main/sub/x.zsq" goes to "Main
            // Copy/sub/x.zsq". Folders are created as they are met.
            const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(f);
            if (it.fileInfo().isDir()) {
                QDir().mkpath(target);
            } else {
                // An existing file is not overwritten. Duplicating the same page again therefore
                // stops at the first file already in the copy.
                if (QFileInfo::exists(target))
                    platform::raise(platform::ErrPathFileAccess,
                                    QStringLiteral("File already exists: ") + target);
                platform::copyFileAtomically(f, target);
            }
        }
        m.loadPageButtons();
    } catch (const std::exception& e) {
        host::msgBox(QStringLiteral("Error Duplicating Page:") + errorText(e));
    }
}

void toggleBump(ButtonScreenModel& m) {
    try {
        const QString name = validName(m.selectedButtonName);
        if (name.isEmpty()) return;
        // Flips the stored flag and not the model's bumpChecked, so the menu's check follows the
        // settings file even if it was out of step.
        m.bumpChecked = !isBump(m.currentPage, name);
        setBump(m.currentPage, name, m.bumpChecked);
    } catch (const std::exception& e) {
        host::msgBox(QStringLiteral("Error Setting Bump Button:") + errorText(e));
    }
}

QString moveOrCopyButton(ButtonScreenModel& m, const QString& fromPage, const QString& name,
                         const QString& toPage) {
    QString target;
    try {
        const QString button = validName(name);
        QString ext;
        if (!button.isEmpty() && buttonKindOnPage(fromPage, button, ext)) {
            const QString fromFolder = pageFolder(fromPage);
            const QString toFolder = pageFolder(toPage);
            const bool samePage = same(fromPage, toPage);
            target = button;
            if (samePage) {
                // The first test forces at least one round, as target starts out as the button's
                // own name. Starting at 2 with "Blue 2" taken, it tries "Blue 2" and settles on
                // "Blue 3". A name used by any kind of button counts as taken.
                for (int n = m.returnNameCount(button);
                     target == button || buttonKindOnPage(toPage, target, ext); ++n)
                    target = button + QLatin1Char(' ') + QString::number(n);
                // The search above overwrites ext when it meets a taken name of another kind, say
                // "Blue 2.mul" while Blue is a .zsq. This restores the source's own kind before
                // its files are listed.
                buttonKindOnPage(fromPage, button, ext);
            } else {
                // A separate variable keeps ext at the source's kind. Declining returns before
                // anything is written or the page is changed.
                QString there;
                if (buttonKindOnPage(toPage, button, there) &&
                    host::msgBox(QStringLiteral("A button named %1 is already on the page %2. Replace it?")
                                     .arg(button, toPage),
                                 platform::vbYesNo) != platform::vbYes)
                    return QString();
            }
            const QStringList files = buttonFiles(fromFolder, button, ext);
            for (const QString& f : files) {
                const QString to = renamedPath(f, toFolder, target);
                platform::writeFileAtomically(to, platform::readWholeFile(f));
            }
            const QString prompt =
                ext == QLatin1String(".zsq")
                    ? QStringLiteral("WOuld you like to DELETE the copy of the shortcut on this page")
                    : QStringLiteral("Would you like to DELETE the copy of the shortcut on this page");
            // Asked once the copies are written, so the source is not deleted before its copy
            // exists. Any answer but Yes leaves a plain copy, and the key, timers and state stay
            // with the source.
            if (host::msgBox(prompt, platform::vbYesNo) == platform::vbYes) {
                platform::moveToTrash(files.front());
                for (const QString& f : files)
                    if (QFileInfo::exists(f)) QFile::remove(f);
                carryButtonEntries(fromPage, button, toPage, target);
            }
        }
        m.pressPageButton(toPage);
        if (!target.isEmpty()) {
            // Saved before the page is rebuilt, so that the button comes up at this place: a
            // window height of 9000 gives 7800. The placement prompt follows once the button is on
            // the screen.
            savePosition(toPage, target, m.windowHeight - 1200, m.windowWidth - 1200);
            m.pressActivePageButton();
            m.promptPlacement(target);
        }
    } catch (const std::exception& e) {
        host::msgBox(QStringLiteral("Error in Move/copy Button: ") + errorText(e));
        return QString();
    }
    return target;
}

} // namespace buttons
