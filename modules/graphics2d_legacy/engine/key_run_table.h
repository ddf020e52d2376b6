// The key runs that the engine keeps for the graphics it loaded itself, so that a keyed copy of one copies its
// drawn stretches alone. A graphic has runs only while its pixels are those they were found in: every writer in
// the engine drops them first, and a graphic whose bitmap or pixels are handed out of the engine loses them for
// good, since what it is written through then cannot be known.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "key_runs.h"
#include "qzv/bitmap.h"

namespace qzv::graphics2d {

struct KeyRunEntry {
    bool made = false;  // false until the first keyed copy finds them, and again once dropped
    renderer::KeyRuns runs;
};
// The entries, with the last bitmap that a keyed copy read and the last one that a blit drew into, each with its
// entry or null when it has none: a sprite drawn again and again onto the same graphic finds both without hashing,
// and the runs of the last one read, while they are made, with a compare. Making or erasing an entry forgets all.
struct KeyRunTable {
    struct Last {
        const Bitmap* bitmap = nullptr;
        KeyRunEntry* entry = nullptr;
    };
    std::unordered_map<const Bitmap*, KeyRunEntry> entries;
    Last read, drawn;
    const renderer::KeyRuns* read_runs = nullptr;  // read.bitmap's runs while they are made, else null

    // The table of the engine that runs, or null between engines: what the checks of each blit read first.
    static inline KeyRunTable* running = nullptr;

    KeyRunTable() { running = this; }
    ~KeyRunTable() {
        if (running == this) running = nullptr;
    }
    KeyRunTable(const KeyRunTable&) = delete;
    KeyRunTable& operator=(const KeyRunTable&) = delete;
};

// A graphic that a loader of the engine has just made from a file: it may take runs.
void key_runs_allow(const Bitmap* bitmap);
// Freed, or handed out of the engine: it never takes runs again.
void key_runs_forget(const Bitmap* bitmap);

// What key_runs_drop and key_runs_for do past the common case.
void key_runs_drop_entry(KeyRunTable& table, const Bitmap* bitmap);
const renderer::KeyRuns* key_runs_find(KeyRunTable& table, const Bitmap& bitmap);

// Its pixels change: the runs are found again at the next keyed copy. A bitmap drawn into again and again, which
// has no entry, costs a compare.
inline void key_runs_drop(const Bitmap* bitmap) {
    KeyRunTable* t = KeyRunTable::running;
    if (t == nullptr || (t->drawn.bitmap == bitmap && t->drawn.entry == nullptr)) return;
    key_runs_drop_entry(*t, bitmap);
}

// The runs of a graphic that may take them, found now when they are not kept; null for any other bitmap, for a
// depth without runs, or without the memory. The sprite read last costs a compare.
inline const renderer::KeyRuns* key_runs_for(const Bitmap& bitmap) {
    KeyRunTable* t = KeyRunTable::running;
    if (t == nullptr) return nullptr;
    if (t->read.bitmap == &bitmap && t->read_runs != nullptr) return t->read_runs;
    return key_runs_find(*t, bitmap);
}

}  // namespace qzv::graphics2d
