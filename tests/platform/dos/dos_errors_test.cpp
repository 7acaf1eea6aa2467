// Host errors as DOS codes; device failures as critical errors.
#include "platform/dos/dos_errors.h"

#include <cerrno>

#include "support/dos_drive_fixture.h"

namespace vk::test {
namespace {

using DosErrors = DosDriveTest;

TEST_F(DosErrors, ErrnoBecomesTheDosCode) {
    const std::pair<int, int> cases[] = {
        {ENOENT, 2}, {ENOTDIR, 3}, {ELOOP, 3}, {ENAMETOOLONG, 3}, {EMFILE, 4}, {ENFILE, 4}, {EACCES, 5}, {EPERM, 5},
        {EISDIR, 5}, {EEXIST, 5},  {EBUSY, 5}, {ENOSPC, 5},       {EBADF, 6},  {ENOMEM, 8}, {EXDEV, 17},
    };
    for (const auto& [error, code] : cases) EXPECT_EQ(host::dos_error_from_errno(error), code) << error;
}

TEST_F(DosErrors, DeviceFailuresAreCriticalErrors) {
    EXPECT_EQ(critical_code([] { host::dos_error_from_errno(EROFS); }), 0);
    EXPECT_EQ(critical_code([] { host::dos_error_from_errno(EIO); }), 12);
}

}  // namespace
}  // namespace vk::test
