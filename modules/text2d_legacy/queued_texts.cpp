#include "queued_texts.h"

#include <new>

namespace qzv::text2d_legacy {

char* QueuedTexts::add(std::string_view text) {
    try {
        auto copy = std::make_unique<std::string>(text);
        char* word = copy->data();
        copies_.emplace(word, Copy{std::move(copy), frame_});
        return word;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

const std::string* QueuedTexts::find(const void* word) const {
    const auto it = copies_.find(word);
    return it == copies_.end() ? nullptr : it->second.text.get();
}

void QueuedTexts::drop(const void* word) { copies_.erase(word); }

void QueuedTexts::next_frame() {
    std::erase_if(copies_, [this](const auto& entry) { return entry.second.frame != frame_; });
    frame_ += 1;
}

}  // namespace qzv::text2d_legacy
