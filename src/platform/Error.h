#pragma once
// The console's one run-time error: an error number and a description in the
// console's own sense. Operations that trap their own errors catch it at their
// boundary and report it (errorreport.h); data classes let it pass.
#include <QString>
#include <exception>
#include <string>

namespace platform {

enum ErrNum : int {
    ErrInvalidCall = 5,
    ErrOverflow = 6,
    ErrOutOfMemory = 7,
    ErrSubscript = 9,
    ErrDivisionByZero = 11,
    ErrTypeMismatch = 13,
    ErrBadFileName = 52,
    ErrFileNotFound = 53,
    ErrFileAlreadyOpen = 55,
    ErrDiskFull = 61,
    ErrInputPastEnd = 62,
    ErrPermissionDenied = 70,
    ErrPathFileAccess = 75,
    ErrPathNotFound = 76,
    ErrObjectNotSet = 91,
    ErrBadFormat = 321,
};

// The standard description of an error number.
QString describeError(int number);

class Error : public std::exception {
  public:
    explicit Error(int number, QString description = QString());
    int number() const { return number_; }
    const QString& description() const { return description_; }
    const char* what() const noexcept override { return what_.c_str(); }

  private:
    int number_;
    QString description_;
    std::string what_;
};

[[noreturn]] void raise(int number, const QString& description = QString());

} // namespace platform
