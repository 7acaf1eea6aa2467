#include "support/dos_drive_fixture.h"
#include "support/state_probes.h"

namespace vk::test {

void throw_critical(int dos_code) { throw CriticalRaised{dos_code}; }

void DosDriveTest::SetUp() {
    host::reset_drives(root.path());
    host::reset_dos_services();
    host::dos_set_critical_handler(throw_critical);
}

void DosDriveTest::TearDown() {
    EXPECT_EQ(host::open_handle_count(), 0) << "a test left a DOS file open";
    host::reset_dos_services();
}

std::vector<std::string> DosDriveTest::list(const std::string& spec, int attributes) {
    std::vector<std::string> names;
    host::DosSearch search;
    host::FindData found;
    for (int rc = host::dos_find_first(spec, attributes, search, found); rc == 0;
         rc = host::dos_find_next(search, found)) {
        names.push_back(found.name);
    }
    return names;
}

host::FindData DosDriveTest::find(const std::string& spec) {
    host::DosSearch search;
    host::FindData found;
    EXPECT_EQ(host::dos_find_first(spec, 0x3F, search, found), 0) << spec;
    return found;
}

}  // namespace vk::test
