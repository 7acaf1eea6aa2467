// Tests of the DOS services: a temporary directory mounted as A:, fresh DOS
// state, and critical errors turned into a CriticalRaised exception the test
// can expect.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/disk/drives.h"
#include "platform/dos/dos.h"
#include "support/temp_dir.h"

namespace vk::test {

struct CriticalRaised {
    int dos_code;
};

[[noreturn]] void throw_critical(int dos_code);

class DosDriveTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Every name a find over spec returns, in order.
    std::vector<std::string> list(const std::string& spec = "A:\\*.*", int attributes = 0x3F);
    // The whole find record of one name in the directory of spec.
    host::FindData find(const std::string& spec);
    // The critical-error code the call raises, or -1 when it raises none.
    template <typename Call>
    int critical_code(Call call) {
        try {
            call();
        } catch (const CriticalRaised& raised) {
            return raised.dos_code;
        }
        return -1;
    }

    TempDir root;
};

}  // namespace vk::test
