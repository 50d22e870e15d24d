#pragma once
// Where the console keeps its files when it runs: the program folder (zlc.ini,
// app.log, shows, sequences, profiles ...). The program starts on a data
// folder of the user's, so that nothing the operator makes lives inside the
// build tree.
#include <QImage>
#include <QString>
#include <QStringList>

namespace datafolder {

// The folders a program folder holds, in the console's spelling.
const QStringList& layout();

// The data folder the command line names ("--data <folder>" or
// "--data=<folder>", relative to the current folder), else the per-user data
// folder (QStandardPaths::AppDataLocation). Empty when "--data" has no folder.
QString fromArguments(const QStringList& arguments);

// Where the console keeps what is its own beyond the program folder (the
// remote's token, window places): the data folder itself when the command
// line names one, so that two data folders never share them; else empty
// text, which means the user's own configuration folder.
QString userStoreFromArguments(const QStringList& arguments);

// Creates the folder with the folders of layout() that are missing (a folder
// there in another letter case counts as there), and the stage plot's
// default picture Images/zdc.ico when there is none (or when the one there
// cannot be read as a picture), and the starter fixture library in
// Fixtures/Generic when that folder is not there yet. No other file is ever
// replaced. False when the folder cannot be created or written;
// *problem then says why, in the system's words.
bool prepare(const QString& folder, QString* problem = nullptr);

// prepare(), and when it fails the operator is told which folder and why,
// on screen and on stderr, before the caller ends the program.
bool prepareOrSay(const QString& folder);

// Why nothing can be written in the folder (read-only, full, not a folder);
// empty when a small file can be made, written and removed there. A folder
// that is not there yet is judged by the nearest folder above it.
QString writeProblem(const QString& folder);

// What the operator is told when the data folder cannot be written.
QString cannotWriteMessage(const QString& folder, const QString& problem);

// The stage plot's default picture, drawn by the console: a small stage seen
// from above.
QImage defaultStagePicture();

} // namespace datafolder
