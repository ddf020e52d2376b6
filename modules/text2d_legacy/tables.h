// The module's two lists, of fonts and of texts: made at a size, grown by a step up to a limit.
#pragma once

#include <cstddef>
#include <new>
#include <vector>

#include "common/script/script_types.h"

namespace qzv::text2d_legacy {

struct TableShape {
    std::size_t initial;
    std::size_t step;
    std::size_t limit;       // a list of this many records grows no more
    const char* grow_error;  // the engine error when the memory for growth is missing
};

// Makes `records` the shape's initial size, zeroed; false, and an empty list, without the memory.
template <class Record>
bool create_table(std::vector<Record>& records, const TableShape& shape) {
    try {
        records.assign(shape.initial, Record{});
        return true;
    } catch (const std::bad_alloc&) {
        records.clear();
        return false;
    }
}

// Grows `records` by the shape's step, zeroed; false, the list as it was, at the limit or without the memory.
// Records move when the list grows: ids stay, references do not.
template <class Record>
bool grow_table(std::vector<Record>& records, const TableShape& shape) {
    if (records.size() >= shape.limit) return false;
    try {
        records.resize(records.size() + shape.step);
        return true;
    } catch (const std::bad_alloc&) {
        host_api->engine_error(2, shape.grow_error);
        return false;
    }
}

}  // namespace qzv::text2d_legacy
