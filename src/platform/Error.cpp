/*
 * Turns an error number into its standard text and throws number and text together as one
 * exception. raise() builds an Error, whose constructor asks describeError for a text when the
 * caller gave none, so whoever catches it can show the description without checking for an empty
 * one.
 */
#include "platform/Error.h"

namespace platform {

QString describeError(int number) {
    switch (number) {
    case ErrInvalidCall:
        return QStringLiteral("Invalid procedure call or argument");
    case ErrOverflow:
        return QStringLiteral("Overflow");
    case ErrOutOfMemory:
        return QStringLiteral("Out of memory");
    case ErrSubscript:
        return QStringLiteral("Subscript out of range");
    case ErrDivisionByZero:
        return QStringLiteral("Division by zero");
    case ErrTypeMismatch:
        return QStringLiteral("Type mismatch");
    case ErrBadFileName:
        return QStringLiteral("Bad file name or number");
    case ErrFileNotFound:
        return QStringLiteral("File not found");
    case ErrFileAlreadyOpen:
        return QStringLiteral("File already open");
    case ErrDiskFull:
        return QStringLiteral("Disk full");
    case ErrInputPastEnd:
        return QStringLiteral("Input past end of file");
    case ErrPermissionDenied:
        return QStringLiteral("Permission denied");
    case ErrPathFileAccess:
        return QStringLiteral("Path/File access error");
    case ErrPathNotFound:
        return QStringLiteral("Path not found");
    case ErrObjectNotSet:
        return QStringLiteral("Object variable not set");
    case ErrBadFormat:
        return QStringLiteral("Invalid file format");
    // A number without a text of its own still gets one: raise(1000) arrives with this sentence.
    default:
        return QStringLiteral("Application-defined or object-defined error");
    }
}

// The initialisers run in the order the class declares its members, so description_ has to stay
// declared before what_, which is converted from it. Error(61) holds "Disk full" in both.
Error::Error(int number, QString description)
    : number_(number), description_(description.isEmpty() ? describeError(number) : std::move(description)),
      what_(description_.toStdString()) {}

void raise(int number, const QString& description) {
    throw Error(number, description);
}

} // namespace platform
