#include <gtest/gtest.h>

#include "support/scenario.h"

namespace vk::test {
namespace {

TEST(MainScreen, DumpForInspection) {
    Scenario s;
    s.run_until_idle();
    std::printf("%s", s.screen().c_str());
}

}  // namespace
}  // namespace vk::test
