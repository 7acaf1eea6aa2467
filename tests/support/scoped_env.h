// Sets (or removes) an environment variable for the life of a test and puts
// the old value back afterwards. Set it before the Scenario, which reads the
// environment when it resets the DOS services.
#pragma once

#include <optional>
#include <string>

namespace vk::test {

class ScopedEnv {
public:
    ScopedEnv(std::string name, const std::optional<std::string>& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

}  // namespace vk::test
