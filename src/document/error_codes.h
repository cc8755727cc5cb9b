#pragma once
// The one numbered list of the program's error codes and their texts (the spreadsheet component keeps its
// own status table, read through SSErrorNumberToText).

#include <string>

namespace lf {

enum ErrorCode : int {
  kErrInvalidArgument = 5,
  kErrOverflow = 6,
  kErrOutOfMemory = 7,
  kErrSubscript = 9,
  kErrBadFileName = 52,
  kErrFileNotFound = 53,
  kErrBadFileMode = 54,
  kErrDeviceIo = 57,
  kErrFileExists = 58,
  kErrDiskFull = 61,
  kErrInputPastEnd = 62,
  kErrTooManyFiles = 67,
  kErrPermissionDenied = 70,
  kErrDiskNotReady = 71,
  kErrPathFileAccess = 75,
  kErrPathNotFound = 76,
  kErrBadFileFormat = 321,
  kErrTextTooLong = 20002,
  kErrOutOfMemoryGlobal = 20003,
};

// The text of an error number; a number outside the list gives "Application-defined or object-defined error".
std::string ErrorText(int number);
// The error number that best describes a failed file operation's errno.
int ErrorFromErrno(int errnoValue);

}  // namespace lf
