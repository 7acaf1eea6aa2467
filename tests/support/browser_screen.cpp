#include "support/browser_screen.h"

#include <cstdio>

#include "browser/browser.h"
#include "ui/colors.h"

namespace vk::test {

namespace {

int row_of(int k) { return LISTING_TOP_ROW + k % PAGE_ROWS; }
int col_of(int k) { return COLUMN_START[k / PAGE_ROWS]; }

}  // namespace

int highlighted_offset(const Scenario& s) {
    for (int k = 0; k < PAGE_RECORDS; ++k) {
        if (s.attr(row_of(k), col_of(k)) == menu_selected()) return k;
    }
    return -1;
}

std::string listed(const Scenario& s, int k) { return s.text(row_of(k), col_of(k), 19); }

std::string centred_detail(const Scenario& s) {
    const std::string row = s.text(3, 1, 78);
    const std::size_t first = row.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    const std::string text = rtrim(row.substr(first));
    const std::size_t expected = (79 - text.size()) / 2;
    if (first + 1 != expected) return "not centred, from column " + std::to_string(first + 1) + ": " + text;
    return text;
}

void write_numbered_files(Scenario& s, int count) {
    for (int i = 1; i <= count; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "F%02d.DAT", i);
        s.write_msdos_file(name, std::string(static_cast<std::size_t>(i), 'x'));
    }
}

}  // namespace vk::test
