// Host errors as DOS reports them.
#pragma once

namespace vk::host {

// DOS error codes the layer returns.
constexpr int DOS_OK = 0;
constexpr int DOS_FILE_NOT_FOUND = 2;
constexpr int DOS_PATH_NOT_FOUND = 3;
constexpr int DOS_TOO_MANY_HANDLES = 4;
constexpr int DOS_ACCESS_DENIED = 5;
constexpr int DOS_BAD_HANDLE = 6;
constexpr int DOS_NO_MEMORY = 8;
constexpr int DOS_BAD_FORMAT = 11;
constexpr int DOS_BAD_DRIVE = 15;
constexpr int DOS_NOT_SAME_DEVICE = 17;
constexpr int DOS_NO_MORE_FILES = 18;

// DOS critical-error codes.
constexpr int CRITICAL_WRITE_PROTECTED = 0;
constexpr int CRITICAL_NOT_READY = 2;
constexpr int CRITICAL_WRITE_FAULT = 10;
constexpr int CRITICAL_GENERAL_FAILURE = 12;

// The DOS error code for errno of a failed host call. A device failure (a
// read-only file system, an I/O error) is a critical error instead: the
// installed handler is called and this does not return.
int dos_error_from_errno(int error);

}  // namespace vk::host
