// The COCO diskette parameter table and interrupt vector 1Eh. The PC BIOS
// takes the sector size and the sectors per track from the table the vector
// points to; the COCO table is in force only while a COCO diskette call runs,
// the system's table at every other moment.
#pragma once

#include <cstdint>

#include "platform/bios_disk.h"
#include "platform/parameter_table_offsets.h"

namespace vk {

// The COCO copy of the table and what vector 1Eh held at start-up; reset to {}.
struct DisketteParameters {
    host::DisketteParameterTable coco_table{};
    const std::uint8_t* saved_vector = nullptr;
};
extern DisketteParameters diskette_parameters;

// Once, at start-up: saves vector 1Eh and builds the COCO copy of the table
// it points to (256-byte sectors, 18 a track, format gap 5, fill 0xFF).
void prepare_coco_parameters();
// Installs table, the COCO copy unless told another.
void install_coco_parameters(const host::DisketteParameterTable& table = diskette_parameters.coco_table);
void restore_diskette_parameters();

// Keeps a COCO table installed for its lifetime, so that no path out of a
// COCO diskette operation, a failure included, leaves it in force.
class CocoParametersInstalled {
public:
    explicit CocoParametersInstalled(const host::DisketteParameterTable& table = diskette_parameters.coco_table) {
        install_coco_parameters(table);
    }
    ~CocoParametersInstalled() { restore_diskette_parameters(); }
    CocoParametersInstalled(const CocoParametersInstalled&) = delete;
    CocoParametersInstalled& operator=(const CocoParametersInstalled&) = delete;
};

// Back to the state before start-up (tests).
void reset_diskette_parameters();

}  // namespace vk
