// Sorting the store in place: the Shell sort, the comparisons of the four
// fields and the exchange of two records, all through dir_store.work_record.
#include <cstring>

#include "browser/dir_store.h"
#include "browser/sort.h"
#include "cocofs/coco_names.h"

namespace vk {

SortState sort_state;

namespace {

// The 8-character name and 3-character extension fields of a record: as
// stored for COCO, split from dos_name (upper case, blank-padded) for MS-DOS.
struct NameFields {
    CocoName name;
    CocoExtension ext;
};

NameFields name_fields_of(unsigned record) {
    store_read(record);
    NameFields fields;
    if (dir_store.loaded_side == Side::COCO) {
        std::memcpy(fields.name, dir_store.work_record.coco.name, COCO_NAME_LENGTH);
        std::memcpy(fields.ext, dir_store.work_record.coco.ext, COCO_EXT_LENGTH);
        fields.name[COCO_NAME_LENGTH] = '\0';
        fields.ext[COCO_EXT_LENGTH] = '\0';
    } else {
        const char* dos_name = dir_store.work_record.msdos.dos_name;
        const std::string_view text(dos_name, strnlen(dos_name, sizeof dir_store.work_record.msdos.dos_name));
        normalize_coco_name(text, fields.name);
        normalize_coco_extension(text, fields.ext);
    }
    return fields;
}

// -1, 0 or +1 from comparing two fields as unsigned bytes.
int compare_field(const char* a, const char* b, int length) {
    const int result = std::memcmp(a, b, static_cast<std::size_t>(length));
    return (result > 0) - (result < 0);
}

template <typename T>
int compare_numbers(T a, T b) {
    return (a > b) - (a < b);
}

// The position's size, date and time (positions count from 0).
struct Numbers {
    std::int32_t size;
    std::uint16_t date;
    std::uint16_t time;
};

Numbers numbers_of(int position) {
    store_read(static_cast<unsigned>(position) + 1);
    if (dir_store.loaded_side == Side::COCO) return {dir_store.work_record.coco.size, 0, 0};
    const MsdosRecord& record = dir_store.work_record.msdos;
    return {record.size, record.dos_date, record.dos_time};
}

}  // namespace

void shell_sort(int n, int (*compare)(int, int), void (*swap)(int, int)) {
    for (int gap = n / 2; gap > 0; gap /= 2) {
        for (int j = 0; j <= n - gap - 1; ++j) {
            for (int i = j; i >= 0 && compare(i, i + gap) > 0; i -= gap) swap(i, i + gap);
        }
    }
}

int compare_name(int a, int b) {
    const NameFields first = name_fields_of(static_cast<unsigned>(a) + 1);
    const NameFields second = name_fields_of(static_cast<unsigned>(b) + 1);
    int result = compare_field(first.name, second.name, COCO_NAME_LENGTH);
    if (result == 0) result = compare_field(first.ext, second.ext, COCO_EXT_LENGTH);
    return result * sort_state.direction;
}

int compare_extension(int a, int b) {
    const NameFields first = name_fields_of(static_cast<unsigned>(a) + 1);
    const NameFields second = name_fields_of(static_cast<unsigned>(b) + 1);
    return compare_field(first.ext, second.ext, COCO_EXT_LENGTH) * sort_state.direction;
}

int compare_size(int a, int b) {
    return compare_numbers(numbers_of(a).size, numbers_of(b).size) * sort_state.direction;
}

int compare_date(int a, int b) {
    const Numbers first = numbers_of(a);
    const Numbers second = numbers_of(b);
    int result = compare_numbers(first.date, second.date);
    if (result == 0) result = compare_numbers(first.time, second.time);
    return result * sort_state.direction;
}

void swap_records(int a, int b) {
    const unsigned first = static_cast<unsigned>(a) + 1;
    const unsigned second = static_cast<unsigned>(b) + 1;
    store_read(first);
    const DirRecord kept = dir_store.work_record;
    store_read(second);
    store_write(first);
    dir_store.work_record = kept;
    store_write(second);
}

}  // namespace vk
