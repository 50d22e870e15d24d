#pragma once
// Splits a native path into drive, folder, name and extension by part code.
// "/" separates folders ("\" is an ordinary character); the drive is
// everything up to the first ":" and so is empty for Linux paths.
//
//  1 drive                     -2 folder without its final "/"
//  2 folder with its final "/" -3 drive and folder without the final "/"
//  3 drive and folder           4 name without extension
//  5 extension with its dot    -5 extension without its dot
//  6 name with extension        7 everything but the extension
// Any other code gives empty text.
#include <QString>

namespace libParsePath {

QString parsePath(const QString& path, int partCode);

} // namespace libParsePath
