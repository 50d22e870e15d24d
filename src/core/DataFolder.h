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
// default picture Images/zdc.ico when there is none, and the starter fixture
// library in Fixtures/Generic when that folder is not there yet. Existing files
// are never replaced. False when the folder cannot be created.
bool prepare(const QString& folder);

// The stage plot's default picture, drawn by the console: a small stage seen
// from above.
QImage defaultStagePicture();

} // namespace datafolder
