#include "key_run_table.h"

#include <new>

#include "engine.h"

namespace qzv::graphics2d {
namespace {

KeyRunTable* table() { return engine_exists() ? &engine().bitmaps.key_runs : nullptr; }

}  // namespace

void key_runs_allow(const Bitmap* b) {
    KeyRunTable* t = table();
    if (t == nullptr || b == nullptr || b->view != 0) return;
    try {
        (*t)[b] = {};
    } catch (const std::bad_alloc&) {
        t->erase(b);  // without the memory it simply takes none
    }
}

void key_runs_drop(const Bitmap* b) {
    KeyRunTable* t = table();
    if (t == nullptr || t->empty()) return;
    const auto at = t->find(b);
    if (at == t->end() || !at->second.made) return;
    at->second.made = false;
    at->second.runs = {};
}

void key_runs_forget(const Bitmap* b) {
    KeyRunTable* t = table();
    if (t != nullptr && !t->empty()) t->erase(b);
}

const renderer::KeyRuns* key_runs_for(const Bitmap& b) {
    KeyRunTable* t = table();
    if (t == nullptr || t->empty()) return nullptr;
    const auto at = t->find(&b);
    if (at == t->end() || b.pixels == nullptr || (b.depth != 8 && b.depth != 16 && b.depth != 32)) return nullptr;
    KeyRunEntry& e = at->second;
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
