#include "platform/dos/dos_state.h"

#include <system_error>

#include "platform/base/dos_replace.h"
#include "platform/base/screen_keep_up.h"
#include "platform/dos/dos_errors.h"

extern char** environ;

namespace vk::host {

DosState dos_state;

namespace {

std::vector<std::pair<std::string, std::string>> read_process_environment() {
    std::vector<std::pair<std::string, std::string>> environment;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string text(*entry);
        const auto equals = text.find('=');
        if (equals == std::string::npos || equals == 0) continue;
        environment.emplace_back(text.substr(0, equals), text.substr(equals + 1));
    }
    return environment;
}

const std::string* find_variable(const std::vector<std::pair<std::string, std::string>>& environment,
                                 const std::string& name) {
    for (const auto& [key, value] : environment) {
        if (key == name) return &value;
    }
    return nullptr;
}

}  // namespace

std::vector<std::string> environment_strings() {
    std::vector<std::string> strings;
    strings.reserve(dos_state.environment.size());
    for (const auto& [key, value] : dos_state.environment) strings.push_back(key + "=" + value);
    return strings;
}

std::optional<std::string> dos_getenv(const std::string& name) {
    const std::string* value = find_variable(dos_state.environment, name);
    if (!value) return std::nullopt;
    return *value;
}

std::optional<std::string> find_program_on_path(const std::string& name) {
    return find_program(name, dos_getenv("PATH").value_or(DEFAULT_PROGRAM_PATH));
}

DosFault file_fault(const DosFileCall& call, bool raise_io_error) {
    screen_keep_up();
    ++dos_state.file_calls;
    if (raise_io_error) dos_check_break();
    if (!dos_state.file_fault_hook) return {};
    const DosFault fault = dos_state.file_fault_hook(call);
    if (fault.kind == DosFault::IoError && raise_io_error) dos_critical_error(CRITICAL_GENERAL_FAILURE);
    return fault;
}

void dos_begin_operation() {
    ++dos_state.operation;
    host::forget_swept_directories();
}

void reset_dos_services() {
    for (int handle = FIRST_FILE_HANDLE; handle < HANDLE_COUNT; ++handle) close_handle_quietly(handle);
    printer_close_quietly();
    host::forget_swept_directories();

    DosState fresh;
    fresh.environment = read_process_environment();
    // DOS sets COMSPEC at boot; here the user's shell stands in for it.
    if (!find_variable(fresh.environment, "COMSPEC")) {
        if (const std::string* shell = find_variable(fresh.environment, "SHELL")) {
            fresh.environment.emplace_back("COMSPEC", *shell);
        }
    }
    std::error_code ec;
    fresh.start_dir = std::filesystem::current_path(ec);
    dos_state = std::move(fresh);
}

}  // namespace vk::host
