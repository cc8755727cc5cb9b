/*
 * Maps error numbers to their texts and the system's errno values to those numbers. Both lookups
 * have a fallback, so a caller gets a usable text or number for whatever value it passes in.
 */
#include "document/error_codes.h"

#include <cerrno>

namespace lf {

namespace {
struct NumberedText {
  int number;
  const char* text;
};
// Searched from the top by number, so the order carries no meaning. A code added to ErrorCode
// needs a row here, or ErrorText gives it the general text.
constexpr NumberedText kErrorTexts[] = {
    {kErrInvalidArgument, "Invalid procedure call or argument"},
    {kErrOverflow, "Overflow"},
    {kErrOutOfMemory, "Out of memory"},
    {kErrSubscript, "Subscript out of range"},
    {kErrBadFileName, "Bad file name or number"},
    {kErrFileNotFound, "File not found"},
    {kErrBadFileMode, "Bad file mode"},
    {kErrDeviceIo, "Device I/O error"},
    {kErrFileExists, "File already exists"},
    {kErrDiskFull, "Disk full"},
    {kErrInputPastEnd, "Input past end of file"},
    {kErrTooManyFiles, "Too many files"},
    {kErrPermissionDenied, "Permission denied"},
    {kErrDiskNotReady, "Disk not ready"},
    {kErrPathFileAccess, "Path/File access error"},
    {kErrPathNotFound, "Path not found"},
    {kErrBadFileFormat, "Invalid file format"},
    {kErrTextTooLong, "The text is too long"},
    {kErrOutOfMemoryGlobal, "Out of global memory"},
};
}  // namespace

std::string ErrorText(int number) {
  for (const auto& entry : kErrorTexts)
    if (entry.number == number) return entry.text;
  return "Application-defined or object-defined error";
}

int ErrorFromErrno(int errnoValue) {
  switch (errnoValue) {
    case ENOENT: return kErrFileNotFound;
    case ENOTDIR: return kErrPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS: return kErrPermissionDenied;
    // A used-up quota and a file over the size limit are told as a full disk too.
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return kErrDiskFull;
    case EIO: return kErrDeviceIo;
    case EEXIST: return kErrFileExists;
    case ENAMETOOLONG:
    case EINVAL: return kErrBadFileName;
    case ENOMEM: return kErrOutOfMemory;
    case ENODEV:
    case ENXIO:
    case ENOMEDIUM: return kErrDiskNotReady;
    case EMFILE:
    case ENFILE: return kErrTooManyFiles;
    // Takes in 0 as well, so a failure that left no errno still gets an error number, 75.
    default: return kErrPathFileAccess;
  }
}

}  // namespace lf
