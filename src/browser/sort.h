// Sorting the store by name, extension, size or date.
#pragma once

namespace vk {

extern int sort_direction;  // +1 ascending, -1 descending

void sort_dialogue();
void sort_by(int field);
void shell_sort(int n, int (*compare)(int, int), void (*swap)(int, int));
int compare_name(int a, int b);
int compare_extension(int a, int b);
int compare_size(int a, int b);
int compare_date(int a, int b);
void swap_records(int a, int b);

}  // namespace vk
