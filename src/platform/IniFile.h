#pragma once
// Profile-string access to INI files (zlc.ini and the others), with the
// semantics the console's settings rely on: section and key names match
// without regard to case, the first matching section and key win, blanks
// around a value are dropped, a value reads back as at most 254 characters and
// a missing file, section or key gives the default; a value enclosed in a
// pair of matching quotes (" or ') is read without them. Every call asks the
// file system whether the file changed (its size, times and inode) and parses
// it again only then, so a change made by another window or an editor is
// seen by the next read. A write that would store the value already there
// leaves the file untouched. File text is Windows-1252.
//
// A backslash in the file path counts as a separator, so "<folder>\zlc.ini"
// and "<folder>/zlc.ini" name the same file; the file is found whatever the
// letter case of its name (ZLC.INI), and a write goes to the file found.
//
// A file larger than iniMaxFileSize is no settings file: it is not read
// (every key gives its default) and a write leaves it alone; so is one that
// exists but cannot be read (iniReadProblem).
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

namespace platform {

// The longest value a read hands back.
constexpr int iniMaxValueLength = 254;
// A settings file of a few thousand keys takes some kilobytes.
constexpr qint64 iniMaxFileSize = 4 * 1024 * 1024;

QString iniRead(const QString& file, const QString& section, const QString& key, const QString& def);

// Replaces the key's value in place, or appends the key at the end of its
// section, or the section at the end of the file; creates the file when
// missing. CR and LF in the value are written as blanks so the value stays on
// its line. A write that fails leaves the file as it was and raises nothing:
// it is counted and reported to the failure sink below.
void iniWrite(const QString& file, const QString& section, const QString& key, const QString& value);

// As iniWrite, but the file goes to disk from a worker thread about
// iniWriteSoonDelayMs later, the writes made meanwhile in one, so the caller
// never waits for the disk. Until then the new text is the file for every
// call of this module; an iniWrite or iniRemove of the file writes it at
// once, the pending text included. A crash loses at most that delay's writes.
void iniWriteSoon(const QString& file, const QString& section, const QString& key, const QString& value);
constexpr int iniWriteSoonDelayMs = 500;
// Every text left by iniWriteSoon on disk before it returns: before the
// files are read or copied another way (a show save or load, the quit).
// Also run at the program's exit.
void iniFlushPending();
// iniFlushPending(), and the thread that writes in the background ends: the
// program's end joins it before the application object goes. A later
// iniWriteSoon starts it again.
void iniEndBackgroundWrites();

// Removes the first matching key of the first matching section, or the whole
// section (header and keys) when key is empty. A missing file, section or key
// changes nothing.
void iniRemove(const QString& file, const QString& section, const QString& key = QString());
// The keys and values of the first matching section, in file order.
QList<QPair<QString, QString>> iniSectionEntries(const QString& file, const QString& section);
// The names of every section, in file order.
QStringList iniSections(const QString& file);

// Where the writes of this module (direct and delayed) report a failure: the
// description of the console's error, naming the file and the cause. Called
// on the thread that wrote, the worker's included, with no lock of this
// module held; once for a file while the same cause repeats, again after the
// file was written. Setting it forgets what was reported.
using IniWriteFailureSink = std::function<void(const QString& message)>;
void setIniWriteFailureSink(IniWriteFailureSink sink);
// How many writes of this module failed since the program started.
int iniWriteFailures();

// The path a caller's file name refers to (backslashes made separators, the
// existing file found whatever its case).
QString iniNativePath(const QString& file);

// Why a file that exists cannot be read (no right to read it, a folder, a
// FIFO or a device); empty when it can be, or is missing. Such a file reads
// as holding nothing, and no write or removal of this module replaces it.
QString iniReadProblem(const QString& file);

// Whether the file exists and is too large to be read as a settings file.
bool iniFileTooLarge(const QString& file);

} // namespace platform
