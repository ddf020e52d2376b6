/*
 * Keeps numbered copies of texts until their record is drawn or they grow too old.
 */
#include "queued_texts.h"

#include <new>

namespace qzv::text2d_legacy {

std::optional<QueuedTexts::Ticket> QueuedTexts::add(std::string_view text) {
    try {
        const std::uint32_t number = next_number_;
        Copy& copy = copies_.insert_or_assign(number, Copy{std::string(text), frame_}).first->second;
        // Moves on only after the insertion, so a failed one uses up no number.
        next_number_ += 1;
        return Ticket{number, copy.text.data()};
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

const std::string* QueuedTexts::find(std::uint32_t number, const void* word) const {
    const auto it = copies_.find(number);
    return it == copies_.end() || it->second.text.data() != word ? nullptr : &it->second.text;
}

void QueuedTexts::drop(std::uint32_t number) { copies_.erase(number); }

void QueuedTexts::next_frame() {
    // A copy made while frame_ is 5 outlives the first call, which sets 6, and goes at the second.
    std::erase_if(copies_, [this](const auto& entry) { return entry.second.frame != frame_; });
    frame_ += 1;
}

}  // namespace qzv::text2d_legacy
