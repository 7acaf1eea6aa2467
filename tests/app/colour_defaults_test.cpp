#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/terminal/bios_video.h"
#include "settings/globals.h"
#include "support/scenario.h"
#include "ui/colors.h"

namespace vk::test {
namespace {

// Sets or removes COLOR for one test and puts it back afterwards.
class ColorVariable {
public:
    explicit ColorVariable(const char* value) {
        if (const char* old = std::getenv("COLOR")) saved_ = old;
        if (value == nullptr) {
            unsetenv("COLOR");
        } else {
            setenv("COLOR", value, 1);
        }
    }
    ~ColorVariable() {
        if (saved_) {
            setenv("COLOR", saved_->c_str(), 1);
        } else {
            unsetenv("COLOR");
        }
    }

private:
    std::optional<std::string> saved_;
};

struct DefaultsCase {
    const char* color;  // nullptr: unset
    bool terminal_colour;
    int mode;
    std::uint16_t hi, item, selected, border, border_selected;
};

TEST(ColourDefaults, FollowColorAndTheTerminal) {
    const DefaultsCase cases[] = {
        {nullptr, true, 3, 0x0E, 0x0F, 0x20, 0x03, 0x02}, {"Y", true, 3, 0x0E, 0x0F, 0x20, 0x03, 0x02},
        {"yes", true, 3, 0x0E, 0x0F, 0x20, 0x03, 0x02},   {"N", true, 3, 0x0F, 0x07, 0x70, 0x07, 0x07},
        {"", true, 3, 0x0F, 0x07, 0x70, 0x07, 0x07},      {nullptr, false, 7, 0x0F, 0x07, 0x70, 0x07, 0x07},
        {"Y", false, 7, 0x0F, 0x07, 0x70, 0x07, 0x07},
    };
    for (const DefaultsCase& c : cases) {
        ColorVariable color(c.color);
        Scenario s;
        s.console.colour = c.terminal_colour;
        s.run_until_idle();
        const std::string what = std::string(c.color ? c.color : "(unset)") + (c.terminal_colour ? " colour" : " mono");
        EXPECT_EQ(host::bios_get_video_mode(), c.mode) << what;
        EXPECT_EQ(colors.normal_text, 0x07) << what;
        EXPECT_EQ(colors.hi_text, c.hi) << what;
        EXPECT_EQ(colors.menu_item, c.item) << what;
        EXPECT_EQ(colors.menu_selected, c.selected) << what;
        EXPECT_EQ(colors.border_normal, c.border) << what;
        EXPECT_EQ(colors.border_selected, c.border_selected) << what;
        EXPECT_EQ(settings.files_max, 9999u);
    }
}

}  // namespace
}  // namespace vk::test
