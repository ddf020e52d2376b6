#include "key_run_table.h"

#include <new>

namespace qzv::graphics2d {
namespace {

void forget_last(KeyRunTable& t) {
    t.read = t.drawn = {};
    t.read_runs = nullptr;
}

// The entry of `b` in the table, or null, through `last` when it names `b`.
KeyRunEntry* entry_of(KeyRunTable& t, KeyRunTable::Last& last, const Bitmap* b) {
    if (last.bitmap != b) {
        if (&last == &t.read) t.read_runs = nullptr;
        const auto at = t.entries.find(b);
        last = {b, at != t.entries.end() ? &at->second : nullptr};
    }
    return last.entry;
}

}  // namespace

void key_runs_allow(const Bitmap* b) {
    KeyRunTable* t = KeyRunTable::running;
    if (t == nullptr || b == nullptr || b->view != 0) return;
    forget_last(*t);
    try {
        t->entries[b] = {};
    } catch (const std::bad_alloc&) {
        t->entries.erase(b);  // without the memory it simply takes none
    }
}

void key_runs_drop_entry(KeyRunTable& t, const Bitmap* b) {
    if (t.entries.empty()) return;
    KeyRunEntry* e = entry_of(t, t.drawn, b);
    if (e == nullptr || !e->made) return;
    if (t.read.bitmap == b) t.read_runs = nullptr;
    e->made = false;
    e->runs = {};
}

void key_runs_forget(const Bitmap* b) {
    KeyRunTable* t = KeyRunTable::running;
    if (t == nullptr || t->entries.empty()) return;
    forget_last(*t);
    t->entries.erase(b);
}

const renderer::KeyRuns* key_runs_find(KeyRunTable& t, const Bitmap& b) {
    if (t.entries.empty()) return nullptr;
    KeyRunEntry* at = entry_of(t, t.read, &b);
    if (at == nullptr || b.pixels == nullptr || (b.depth != 8 && b.depth != 16 && b.depth != 32)) return nullptr;
    KeyRunEntry& e = *at;
    // Runs hold offsets found at one pitch and height; any writer that changes either drops them first, so a
    // mismatch is only a safeguard.
    if (e.made && (e.runs.pitch != b.pitch || e.runs.rows != b.height)) e.made = false;
    if (!e.made) {
        try {
            e.runs = renderer::key_runs_of(b);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
        e.made = true;
    }
    t.read_runs = &e.runs;
    return &e.runs;
}

}  // namespace qzv::graphics2d
