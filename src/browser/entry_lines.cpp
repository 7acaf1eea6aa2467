// The listing texts of one record: the short line of the page and the
// detail line of the highlighted record, for either side's variant.
#include <cstdio>
#include <cstring>
#include <string_view>

#include "browser/browser.h"
#include "browser/dir_store.h"
#include "cocodisk/coco_geometry.h"
#include "cocofs/coco_names.h"
#include "platform/dos/dos.h"

namespace vk {

namespace {

constexpr const char* COCO_TYPE_NAMES[] = {"Basic Pgm", "Basic Data", "M/L Pgm", "Text"};
constexpr int COCO_TYPE_COUNT = 4;

// The 8-character name field, a blank, the 3-character extension field and
// the size in seven columns: "%-8s %-3s%7ld" of the two fields as they are.
std::string short_text(const char* name, const char* ext, long size) {
    char digits[24];
    std::snprintf(digits, sizeof digits, "%7ld", size);
    std::string line(name, COCO_NAME_LENGTH);
    line += ' ';
    line.append(ext, COCO_EXT_LENGTH);
    line += digits;
    return line;
}

// A type without a name (above 3, written by another program) shows its
// number, so the user still sees what the diskette holds.
std::string coco_type_name(int file_type) {
    if (file_type < COCO_TYPE_COUNT) return COCO_TYPE_NAMES[file_type];
    char text[16];
    std::snprintf(text, sizeof text, "Type %d", file_type);
    return text;
}

}  // namespace

void format_coco_lines(bool with_detail) {
    const CocoRecord& record = dir_store.work_record.coco;
    browser_state.short_line = short_text(record.name, record.ext, record.size);
    if (!with_detail) return;
    const long size = record.size;
    const int granules = static_cast<int>((size + GRANULE_SIZE - 1) / GRANULE_SIZE);
    char text[96];
    std::snprintf(text, sizeof text, "%s  %ld (%d)  %s  %s", coco_file_name(record).c_str(), size, granules,
                  coco_type_name(record.file_type).c_str(), record.ascii_flag == 0 ? "Binary" : "ASCII");
    browser_state.detail_line = text;
}

void format_msdos_lines(bool with_detail) {
    const MsdosRecord& record = dir_store.work_record.msdos;
    const std::string_view dos_name(record.dos_name, strnlen(record.dos_name, sizeof record.dos_name));
    CocoName name;
    CocoExtension ext;
    normalize_coco_name(dos_name, name);
    normalize_coco_extension(dos_name, ext);
    browser_state.short_line = short_text(name, ext, record.size);
    if (!with_detail) return;
    const int year = (record.dos_date >> 9) + 1980;
    const int month = (record.dos_date >> 5) & 0x0F;
    const int day = record.dos_date & 0x1F;
    const int hours = record.dos_time >> 11;
    const int minutes = (record.dos_time >> 5) & 0x3F;
    const int seconds = (record.dos_time & 0x1F) * 2;
    const std::uint8_t a = record.attributes;
    const char letters[5] = {(a & host::ATTR_ARCHIVE) ? 'A' : '-', (a & host::ATTR_HIDDEN) ? 'H' : '-',
                             (a & host::ATTR_READ_ONLY) ? 'R' : '-', (a & host::ATTR_SYSTEM) ? 'S' : '-', '\0'};
    char text[96];
    std::snprintf(text, sizeof text, "%s  %ld  %02d/%02d/%02d  %02d:%02d:%02d  %s", std::string(dos_name).c_str(),
                  static_cast<long>(record.size), month, day, year - 1900, hours, minutes, seconds, letters);
    browser_state.detail_line = text;
}

}  // namespace vk
