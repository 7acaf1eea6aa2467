#include "support/fault_sweep.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "cocodisk/coco_geometry.h"
#include "cocofs/coco_file.h"
#include "errors/error_state.h"
#include "errors/messages.h"
#include "support/state_probes.h"
#include "ui/colors.h"

namespace vk::test {

namespace {

namespace fs = std::filesystem;

// BIOS statuses the faults take in turn: the layer's own and a few the PC
// gives.
constexpr int FAULT_STATUSES[] = {0x80, 0x03, 0x10, 0x20, 0x04, 0x40, 0x02};

// Failure details are printed for the first few runs that go wrong only.
constexpr int REPORTED_RUNS = 5;

struct RunResult {
    std::string message;
    bool failed = false;
};

// Checks what every run must end with, and whether it ended in a failure.
// A failure line must be one of lines.
RunResult check_run_end(Scenario& s, Operation operation, const std::set<std::string>& lines,
                        std::vector<std::string>& problems) {
    RunResult result;
    result.message = s.message();
    if (coco_open_slot_count() != 0) problems.push_back("a COCO slot is still taken");
    if (host::open_handle_count() != 0) problems.push_back("a host file is still open");
    // The message line is written from column 1.
    const std::string prefix = " " + std::string(operation_name(operation)) + " - ";
    result.failed = result.message.starts_with(prefix);
    if (!result.failed) return result;
    if (!lines.count(result.message)) problems.push_back("the failure shows \"" + result.message + "\"");
    if (s.text(1, 31, 16) != "[ Primary Menu ]" || s.attr(2, 5) != menu_selected()) {
        problems.push_back("the primary menu is not open on \"Copy\"");
    }
    return result;
}

// The program is past its start-up once it has asked for a key: only the
// operation's own calls are failed.
bool operation_started(const Scenario& s) { return s.console.reads > 0; }

// A failed run stops at the first key asked for after the failure, which
// the primary menu asks for once the failure is shown; the keys the
// operation did not get are not played into the menus.
void stop_at_failure(Scenario& s) {
    s.console.stop_before_read = [] { return error_state.error_code != 0; };
}

// Plays the case's keys in the prepared scenario and checks the end of
// the run.
RunResult play(const SweepCase& sweep, Scenario& s, const std::set<std::string>& lines,
               std::vector<std::string>& problems) {
    stop_at_failure(s);
    sweep.keys(s);
    s.run_until_idle();
    return check_run_end(s, sweep.operation, lines, problems);
}

// The run without faults, which must succeed; returns its message.
std::string play_without_faults(const SweepCase& sweep, Scenario& s) {
    std::vector<std::string> problems;
    const RunResult result = play(sweep, s, {}, problems);
    EXPECT_FALSE(result.failed) << "the run without faults failed: " << result.message;
    EXPECT_TRUE(problems.empty()) << "the run without faults: " << problems.front();
    return result.message;
}

// A failed run leaves what medium_problems accepts; a run that did not fail
// must end as the run without faults did.
template <typename Medium, typename Check>
void check_outcome(const RunResult& result, const Medium& after, const Medium& clean, const std::string& clean_message,
                   Check medium_problems, std::vector<std::string>& problems) {
    if (result.failed) {
        for (const std::string& problem : medium_problems()) problems.push_back(problem);
        return;
    }
    if (after != clean) problems.push_back("no failure shown, but the medium differs from a run without faults");
    if (result.message != clean_message)
        problems.push_back("no failure shown, but it shows \"" + result.message + "\"");
}

std::string describe(const char* side, std::size_t k, FaultSpan span) {
    const char* how = span == FaultSpan::Once          ? " failed once"
                      : span == FaultSpan::FromThereOn ? " failed and every call after it"
                                                       : " failed with its retries, and the calls after it worked";
    return std::string(side) + " call " + std::to_string(k) + how;
}

// Whether the call at index at fails in a run that fails call k so.
bool fails(std::size_t at, std::size_t k, FaultSpan span) {
    if (at == k) return true;
    if (at < k) return false;
    // Each attempt of a sector transfer is followed by a reset.
    if (span == FaultSpan::ThroughItsRetries) return at < k + 2 * SECTOR_ATTEMPTS;
    return span == FaultSpan::FromThereOn;
}

void report(const std::string& run, const std::vector<std::string>& problems, int& reported) {
    if (problems.empty()) return;
    if (reported++ >= REPORTED_RUNS) {
        ADD_FAILURE() << run << ": " << problems.front();
        return;
    }
    std::string text;
    for (const std::string& problem : problems) text += "\n  " + problem;
    ADD_FAILURE() << run << ":" << text;
}

}  // namespace

std::set<Phrase> phrases_for_disk_call(const host::DiskCall& call) {
    if (call.op == host::DiskOp::Format || call.op == host::DiskOp::Reset) return {PH_NONE};
    const bool read = call.op == host::DiskOp::Read;
    if (call.track != 17) return {read ? PH_READING : PH_WRITING};
    if (call.sector == 2) return {read ? PH_READING_GAT : PH_WRITING_GAT};
    if (read) return {PH_READING_DIR, PH_LOADING_DIR, PH_UPDATING_DIR};
    return {PH_READING_DIR, PH_DELETING, PH_RENAMING, PH_UPDATING_DIR};
}

std::string failure_line(Operation operation, ErrorType error_type, int error_code, Phrase phrase) {
    std::string line = std::string(operation_name(operation)) + " - " + error_message(error_type, error_code, 0, "");
    const std::string text = phrase_text(phrase);
    if (line.size() + text.size() <= 78) line += text;
    return rtrim(" " + line);  // from column 1 of the message line
}

long run_coco_sweep(const CocoSweep& sweep) {
    // The run without faults: its calls, its image and its message.
    std::vector<host::DiskCall> clean_calls;
    Bytes clean_image;
    std::string clean_message;
    {
        Scenario s;
        sweep.prepare(s);
        host::set_disk_fault_hook([&](const host::DiskCall& call) {
            if (operation_started(s)) clean_calls.push_back(call);
            return 0;
        });
        clean_message = play_without_faults(sweep, s);
        clean_image = read_file(s.path(sweep.image));
    }
    int reported = 0;
    for (std::size_t k = 0; k < clean_calls.size(); ++k) {
        // A reset's status is not looked at: failing one changes nothing.
        if (clean_calls[k].op == host::DiskOp::Reset) continue;
        for (FaultSpan span : {FaultSpan::Once, FaultSpan::FromThereOn, FaultSpan::ThroughItsRetries}) {
            const int status = FAULT_STATUSES[k % std::size(FAULT_STATUSES)];
            Scenario s;
            sweep.prepare(s);
            const Bytes before = read_file(s.path(sweep.image));
            const TreeSnapshot tree_before = sweep.tree_problems ? snapshot_tree(s.msdos) : TreeSnapshot{};
            std::size_t index = 0;
            std::vector<host::DiskCall> failed;
            host::set_disk_fault_hook([&](const host::DiskCall& call) {
                if (!operation_started(s)) return 0;
                if (fails(index++, k, span)) {
                    failed.push_back(call);
                    return status;
                }
                return 0;
            });
            // The failure reported comes from the first failed call that is
            // not a reset; the lines are known once the run is over.
            std::set<std::string> lines;
            std::vector<std::string> problems;
            stop_at_failure(s);
            sweep.keys(s);
            s.run_until_idle();
            for (const host::DiskCall& call : failed) {
                if (call.op == host::DiskOp::Reset) continue;
                for (Phrase phrase : phrases_for_disk_call(call)) {
                    lines.insert(failure_line(sweep.operation, ERROR_BIOS, status, phrase));
                }
                break;
            }
            const RunResult result = check_run_end(s, sweep.operation, lines, problems);
            const Bytes after = read_file(s.path(sweep.image));
            check_outcome(
                result, after, clean_image, clean_message,
                [&] {
                    auto found = sweep.image_problems(before, after);
                    if (sweep.tree_problems) {
                        for (auto& problem : sweep.tree_problems(tree_before, snapshot_tree(s.msdos))) {
                            found.push_back(std::move(problem));
                        }
                    }
                    if (span != FaultSpan::FromThereOn && sweep.recovered_problems) {
                        for (auto& problem : sweep.recovered_problems(before, after)) found.push_back(problem);
                    }
                    return found;
                },
                problems);
            report(describe("diskette", k, span), problems, reported);
        }
    }
    return static_cast<long>(clean_calls.size());
}

TreeSnapshot snapshot_tree(const fs::path& root) {
    TreeSnapshot tree;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = fs::relative(entry.path(), root).string();
        if (entry.is_directory()) {
            tree[name + "/"] = "";
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        tree[name] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return tree;
}

std::vector<std::string> tree_change_problems(const TreeSnapshot& before, const TreeSnapshot& after,
                                              const std::map<std::string, std::string>& partial,
                                              const std::set<std::string>& may_delete) {
    std::set<std::string> names;
    for (const auto& [name, bytes] : before) names.insert(name);
    for (const auto& [name, bytes] : after) names.insert(name);
    std::vector<std::string> problems;
    for (const std::string& name : names) {
        const auto was = before.find(name);
        const auto now = after.find(name);
        const bool existed = was != before.end();
        if (now == after.end()) {
            if (existed && !may_delete.count(name)) problems.push_back(name + " is gone");
            continue;
        }
        if (existed && now->second == was->second) continue;
        const auto wanted = partial.find(name);
        if (wanted == partial.end()) {
            problems.push_back(name + (existed ? " changed" : " appeared"));
        } else if (!wanted->second.starts_with(now->second)) {
            problems.push_back(name + " holds bytes that were never to be written");
        }
    }
    return problems;
}

std::vector<std::string> tree_replace_problems(const TreeSnapshot& before, const TreeSnapshot& after,
                                               const std::map<std::string, std::string>& replaced) {
    std::vector<std::string> problems;
    for (const auto& [name, bytes] : after) {
        const auto was = before.find(name);
        if (was != before.end() && was->second == bytes) continue;
        const auto wanted = replaced.find(name);
        if (wanted == replaced.end()) {
            problems.push_back(name + (was != before.end() ? " changed" : " appeared"));
        } else if (wanted->second != bytes) {
            problems.push_back(name + " is neither as it was nor whole");
        }
    }
    for (const auto& [name, bytes] : before) {
        if (!after.count(name)) problems.push_back(name + " is gone");
    }
    return problems;
}

long run_dos_sweep(const DosSweep& sweep) {
    std::vector<host::DosFileOp> clean_calls;
    TreeSnapshot clean_tree;
    std::string clean_message;
    {
        Scenario s;
        sweep.prepare(s);
        host::set_dos_fault_hook([&](const host::DosFileCall& call) {
            if (operation_started(s)) clean_calls.push_back(call.op);
            return host::DosFault{};
        });
        clean_message = play_without_faults(sweep, s);
        clean_tree = snapshot_tree(s.msdos);
    }
    std::set<std::string> lines;
    for (Phrase phrase : sweep.phrases) {
        lines.insert(failure_line(sweep.operation, ERROR_CRITICAL, 13, phrase));  // "General failure"
        lines.insert(failure_line(sweep.operation, ERROR_PROGRAM, PE_DISK_FULL, phrase));
    }
    int reported = 0;
    for (std::size_t k = 0; k < clean_calls.size(); ++k) {
        for (host::DosFault::Kind kind : {host::DosFault::IoError, host::DosFault::ShortWrite}) {
            if (kind == host::DosFault::ShortWrite && clean_calls[k] != host::DosFileOp::Write) continue;
            for (FaultSpan span : {FaultSpan::Once, FaultSpan::FromThereOn}) {
                Scenario s;
                sweep.prepare(s);
                const TreeSnapshot before = snapshot_tree(s.msdos);
                std::size_t index = 0;
                bool short_written = false;
                host::set_dos_fault_hook([&](const host::DosFileCall& call) {
                    if (!operation_started(s)) return host::DosFault{};
                    const std::size_t at = index++;
                    const bool failing = at == k || (span == FaultSpan::FromThereOn && at > k);
                    if (!failing) return host::DosFault{};
                    if (kind == host::DosFault::IoError) return host::DosFault{kind, 0};
                    if (call.op != host::DosFileOp::Write) return host::DosFault{};
                    // The first short write lets half through, a full disk nothing after it.
                    const unsigned written = short_written ? 0 : call.count / 2;
                    short_written = true;
                    return host::DosFault{kind, written};
                });
                std::vector<std::string> problems;
                const RunResult result = play(sweep, s, lines, problems);
                const TreeSnapshot after = snapshot_tree(s.msdos);
                check_outcome(
                    result, after, clean_tree, clean_message, [&] { return sweep.tree_problems(before, after); },
                    problems);
                report(describe(kind == host::DosFault::IoError ? "DOS file (I/O error)" : "DOS file (short write)", k,
                                span),
                       problems, reported);
            }
        }
    }
    return static_cast<long>(clean_calls.size());
}

}  // namespace vk::test
