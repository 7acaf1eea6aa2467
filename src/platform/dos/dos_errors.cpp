#include "platform/dos/dos_errors.h"

#include <cerrno>

#include "platform/dos/dos.h"

namespace vk::host {

int dos_error_from_errno(int error) {
    switch (error) {
    case EROFS: dos_critical_error(CRITICAL_WRITE_PROTECTED);
    case EIO: dos_critical_error(CRITICAL_GENERAL_FAILURE);
    case ENOENT: return DOS_FILE_NOT_FOUND;
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG: return DOS_PATH_NOT_FOUND;
    case EMFILE:
    case ENFILE: return DOS_TOO_MANY_HANDLES;
    case EBADF: return DOS_BAD_HANDLE;
    case ENOMEM: return DOS_NO_MEMORY;
    case EXDEV: return DOS_NOT_SAME_DEVICE;
    default: return DOS_ACCESS_DENIED;  // EACCES, EPERM, EISDIR, EEXIST, EBUSY, ENOSPC ...
    }
}

}  // namespace vk::host
