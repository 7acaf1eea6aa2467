// Sorting the store by name, extension, size or date.
#pragma once

namespace vk {

// The sort's program-wide state; the browser's reset sets it to {}.
struct SortState {
    int direction = 1;  // +1 ascending, -1 descending
};
extern SortState sort_state;

void sort_dialogue();
// The field menu of one sequence: sorts by each field chosen until ESC.
void sort_field_menu();
void sort_by(int field);
void shell_sort(int n, int (*compare)(int, int), void (*swap)(int, int));
int compare_name(int a, int b);
int compare_extension(int a, int b);
int compare_size(int a, int b);
int compare_date(int a, int b);
void swap_records(int a, int b);

}  // namespace vk
