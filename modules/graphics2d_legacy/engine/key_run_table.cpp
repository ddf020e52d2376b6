#include "key_run_table.h"

#include <new>

#include "engine.h"

namespace qzv::graphics2d {
namespace {

KeyRunTable* table() { return engine_exists() ? &engine().bitmaps.key_runs : nullptr; }

void forget_last(KeyRunTable& t) { t.read = t.drawn = {}; }

// The entry of `b` in the table, or null, through `last` when it names `b`.
KeyRunEntry* entry_of(KeyRunTable& t, KeyRunTable::Last& last, const Bitmap* b) {
    if (last.bitmap != b) {
        const auto at = t.entries.find(b);
        last = {b, at != t.entries.end() ? &at->second : nullptr};
    }
    return last.entry;
}

}  // namespace

void key_runs_allow(const Bitmap* b) {
    KeyRunTable* t = table();
    if (t == nullptr || b == nullptr || b->view != 0) return;
    forget_last(*t);
    try {
        t->entries[b] = {};
    } catch (const std::bad_alloc&) {
        t->entries.erase(b);  // without the memory it simply takes none
    }
}

void key_runs_drop(const Bitmap* b) {
    KeyRunTable* t = table();
    if (t == nullptr || t->entries.empty()) return;
    KeyRunEntry* e = entry_of(*t, t->drawn, b);
    if (e == nullptr || !e->made) return;
    e->made = false;
    e->runs = {};
}

void key_runs_forget(const Bitmap* b) {
    KeyRunTable* t = table();
    if (t == nullptr || t->entries.empty()) return;
    forget_last(*t);
    t->entries.erase(b);
}

const renderer::KeyRuns* key_runs_for(const Bitmap& b) {
    KeyRunTable* t = table();
    if (t == nullptr || t->entries.empty()) return nullptr;
    KeyRunEntry* at = entry_of(*t, t->read, &b);
    if (at == nullptr || b.pixels == nullptr || (b.depth != 8 && b.depth != 16 && b.depth != 32)) return nullptr;
    KeyRunEntry& e = *at;
    if (!e.made) {
        try {
            e.runs = renderer::key_runs_of(b);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
        e.made = true;
    }
    return &e.runs;
}

}  // namespace qzv::graphics2d
