#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "errors/error_state.h"
#include "platform/dos/dos.h"
#include "settings/globals.h"
#include "support/environment_variable.h"
#include "support/scenario.h"
#include "support/state_probes.h"
#include "viewprint/output_mode.h"
#include "viewprint/view.h"

namespace vk::test {
namespace {

const std::string VIEWING = " Viewing file KEYS.TXT - ESC = Abort, SPACE = Pause";
const std::string END_PROMPT = " End of view for file KEYS.TXT - SPACE to exit";

// Views A:\KEYS.TXT ("ABCDEFGH") as text with the keys script; the view
// polls once for each byte it has read, before showing it. Returns when the
// script runs out, with the screen as it was then.
void view_with_keys(Scenario& s, const std::function<void(Scenario&)>& keys) {
    s.write_msdos_file("KEYS.TXT", "ABCDEFGH");
    settings.current_dir = "A:\\";
    keys(s);
    EXPECT_THROW(view_file(Side::MSDOS, ASCII_MODE, "KEYS.TXT"), ScriptExhausted);
}

std::string shown(const Scenario& s) { return rtrim(s.text(2, 1, 78)); }

TEST(ViewKeys, PauseResumeAndAbort) {
    struct Case {
        const char* name;
        std::function<void(Scenario&)> keys;
        const char* shown;
        const std::string& message;
    };
    const Case cases[] = {
        {"no key: the whole file, then the end prompt", [](Scenario&) {}, "ABCDEFGH", END_PROMPT},
        {"ESC aborts; the byte just read is not shown", [](Scenario& k) { k.idle(3).esc(); }, "ABC", END_PROMPT},
        {"SPACE pauses before the byte just read", [](Scenario& k) { k.idle(2).press(KEY_SPACE); }, "AB", VIEWING},
        {"any ordinary key pauses", [](Scenario& k) { k.idle(2).press('q'); }, "AB", VIEWING},
        {"any key resumes", [](Scenario& k) { k.idle(2).press(KEY_SPACE).press('x'); }, "ABCDEFGH", END_PROMPT},
        {"polls that find no key keep the pause", [](Scenario& k) { k.idle(2).press(KEY_SPACE).idle(5); }, "AB",
         VIEWING},
        {"ESC while paused resumes instead of aborting", [](Scenario& k) { k.idle(1).press(KEY_SPACE).esc(); },
         "ABCDEFGH", END_PROMPT},
        {"an extended key while paused resumes", [](Scenario& k) { k.idle(1).press(KEY_SPACE).press_ext(SCAN_DOWN); },
         "ABCDEFGH", END_PROMPT},
        {"an arrow key neither pauses nor aborts", [](Scenario& k) { k.idle(1).press_ext(SCAN_UP); }, "ABCDEFGH",
         END_PROMPT},
        {"Ctrl-Z counts as no key", [](Scenario& k) { k.idle(1).press(26); }, "ABCDEFGH", END_PROMPT},
        {"a second pause", [](Scenario& k) { k.press(KEY_SPACE).press('x').idle(3).press(KEY_SPACE); }, "ABCD",
         VIEWING},
    };
    for (const Case& c : cases) {
        Scenario s;
        view_with_keys(s, c.keys);
        EXPECT_EQ(shown(s), c.shown) << c.name;
        EXPECT_EQ(s.message(), c.message) << c.name;
    }
}

TEST(ViewKeys, EscMidLineStillShowsThePartialDumpLine) {
    Scenario d;
    d.write_msdos_file("KEYS.TXT", "ABCDEFGH");
    settings.current_dir = "A:\\";
    d.idle(2).esc();
    EXPECT_THROW(view_file(Side::MSDOS, DUMP_MODE, "KEYS.TXT"), ScriptExhausted);
    EXPECT_EQ(d.text(2, 1, 78), "0000:41 42 " + std::string(48, ' ') + " AB" + std::string(16, ' '));
    EXPECT_EQ(d.message(), END_PROMPT);
}

TEST(ViewKeys, TheClosingKeyClosesTheWindowAndTheFile) {
    for (int closing_key : {KEY_SPACE, KEY_ESC, 0}) {
        Scenario s;
        s.write_msdos_file("KEYS.TXT", "ABCDEFGH");
        settings.current_dir = "A:\\";
        const host::TextScreen before = host::text_screen();
        s.idle(8);  // one poll for each byte
        if (closing_key == 0) {
            s.press_ext(SCAN_F1);
        } else {
            s.press(closing_key);
        }
        view_file(Side::MSDOS, ASCII_MODE, "KEYS.TXT");
        EXPECT_EQ(recovery_state.open_window_count, 0);
        EXPECT_EQ(host::open_handle_count(), 0);
        EXPECT_EQ(host::text_screen().memory, before.memory) << closing_key;
        EXPECT_TRUE(s.console.keys.empty()) << "the extended key's scan code is read too";
    }
}

TEST(ViewKeys, MissingMsdosFileIsNotFoundWhileOpening) {
    Scenario s;
    settings.current_dir = "A:\\";
    try {
        view_file(Side::MSDOS, ASCII_MODE, "NOFILE.TXT");
        ADD_FAILURE() << "the view went on";
    } catch (const AbortToMenu& abort) {
        EXPECT_EQ(abort.code, PE_FILE_NOT_FOUND);
    }
    EXPECT_EQ(error_state.error_type, ERROR_PROGRAM);
    EXPECT_EQ(error_state.phrase, PH_OPENING);
    EXPECT_EQ(recovery_state.open_window_count, 0) << "no window is open yet";
}

TEST(ViewPacing, CharactersArePacedToTheSetting) {
    struct Case {
        const char* setting;    // nullptr: unset
        std::int64_t slept_ms;  // for 50 characters
    };
    const Case cases[] = {
        {nullptr, 25},            // the default, 2000 a second
        {"100", 500},  {"0", 0},  // no pacing
        {"fast", 25},             // not a number: the default
        {"-5", 25},
    };
    for (const Case& c : cases) {
        EnvironmentVariable env("VESKAROT_VIEW_CPS", c.setting);
        Scenario s;
        s.write_msdos_file("PACE.TXT", std::string(50, 'p') + "\r\n\r\n");
        settings.current_dir = "A:\\";
        EXPECT_THROW(view_file(Side::MSDOS, ASCII_MODE, "PACE.TXT"), ScriptExhausted);
        EXPECT_EQ(s.clock.slept, c.slept_ms) << (c.setting ? c.setting : "unset");
    }
}

// A console whose user takes five seconds over each key.
struct SlowUser : FakeConsole {
    FakeClock* clock = nullptr;
    int read_key() override {
        clock->now += 5000;
        return FakeConsole::read_key();
    }
};

TEST(ViewPacing, APauseIsNotMadeUpAfterwards) {
    EnvironmentVariable env("VESKAROT_VIEW_CPS", "100");
    Scenario s;
    SlowUser user;
    user.clock = &s.clock;
    host::install_console(&user);
    s.write_msdos_file("PACE.TXT", std::string(20, 'p'));
    settings.current_dir = "A:\\";
    for (int i = 0; i < 10; ++i) user.push(FakeConsole::IDLE);
    user.push(KEY_SPACE);
    user.push('x');
    EXPECT_THROW(view_file(Side::MSDOS, ASCII_MODE, "PACE.TXT"), ScriptExhausted);
    // Ten characters before the pause and ten after it, 10 ms each; the
    // characters after it do not rush out to make up for the pause.
    EXPECT_EQ(s.clock.slept, 200);
    host::install_console(&s.console);
}

}  // namespace
}  // namespace vk::test
