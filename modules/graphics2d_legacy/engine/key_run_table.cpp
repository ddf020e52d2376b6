#include "key_run_table.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace qzv::graphics2d {
namespace {

// The mark of an erased slot: an address that no graphic has.
const Bitmap gone_mark{};
const Bitmap* const gone = &gone_mark;

constexpr std::size_t first_slots = 64;
constexpr std::uint64_t golden = 0x9e3779b97f4a7c15u;  // spreads addresses that differ in a few middle bits

std::size_t slot_of(const Bitmap* b, std::size_t slots) {
    const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(b));
    return static_cast<std::size_t>((address * golden) >> (64 - std::countr_zero(slots)));
}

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

std::size_t AllowedBitmaps::find(const Bitmap* b) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = slot_of(b, slots_.size());
    while (slots_[at] != nullptr && slots_[at] != b) at = (at + 1) & mask;
    return at;
}

// Once half the slots are used, the addresses are laid out again without the erased ones: in twice the slots while
// they fill a quarter or more, else in as many.
bool AllowedBitmaps::grow() {
    std::size_t size = first_slots;
    if (!slots_.empty()) size = 4 * live_ >= slots_.size() ? 2 * slots_.size() : slots_.size();
    std::vector<const Bitmap*> old;
    try {
        old.assign(size, nullptr);
    } catch (const std::bad_alloc&) {
        return false;
    }
    old.swap(slots_);
    used_ = live_;
    for (const Bitmap* b : old) {
        if (b != nullptr && b != gone) slots_[find(b)] = b;
    }
    return true;
}

bool AllowedBitmaps::insert(const Bitmap* b) {
    if (2 * (used_ + 1) > slots_.size() && !grow()) return false;
    const std::size_t at = find(b);
    if (slots_[at] == b) return true;
    slots_[at] = b;
    ++live_;
    ++used_;
    return true;
}

bool AllowedBitmaps::contains(const Bitmap* b) const { return live_ != 0 && slots_[find(b)] == b; }

void AllowedBitmaps::erase(const Bitmap* b) {
    if (live_ == 0) return;
    const std::size_t at = find(b);
    if (slots_[at] != b) return;
    slots_[at] = gone;
    --live_;
    if (live_ == 0) {
        std::fill(slots_.begin(), slots_.end(), nullptr);
        used_ = 0;
    }
}

void key_runs_allow(const Bitmap* b) {
    KeyRunTable* t = KeyRunTable::running;
    if (t == nullptr || b == nullptr || b->view != 0) return;
    forget_last(*t);
    if (!t->entries.empty()) t->entries.erase(b);  // the runs of a graphic that stood at this address before
    t->allowed.insert(b);                          // without the memory it simply takes none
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
    if (t == nullptr || (t->entries.empty() && t->allowed.empty())) return;
    forget_last(*t);
    t->allowed.erase(b);
    if (!t->entries.empty()) t->entries.erase(b);
}

const renderer::KeyRuns* key_runs_find(KeyRunTable& t, const Bitmap& b) {
    if (t.entries.empty() && t.allowed.empty()) return nullptr;
    const bool asked_before = t.read.bitmap == &b;
    KeyRunEntry* at = entry_of(t, t.read, &b);
    if (at == nullptr) {
        // The last bitmap asked about had no entry and was not allowed one then; nothing has allowed it since.
        if (asked_before || !t.allowed.contains(&b)) return nullptr;
        try {
            at = &t.entries[&b];
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
        forget_last(t);
        t.read = {&b, at};
    }
    if (b.pixels == nullptr || (b.depth != 8 && b.depth != 16 && b.depth != 32)) return nullptr;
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
