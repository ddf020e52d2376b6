// The texts that render_text's records carry to their draw: copies of the module's own, each dropped when its
// record is drawn, or a frame later when the record was never drawn (a skipped frame, a scroll that stopped).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace qzv::text2d_legacy {

class QueuedTexts {
public:
    // What a record carries: the copy's characters in its text word, and the copy's number in its owner word. A
    // number is given once in 2^32 copies, while a copy is kept for two frames at most, so a record left from an
    // earlier frame never takes as its own a copy made since at the address that its own had.
    struct Ticket {
        std::uint32_t number = 0;
        char* text = nullptr;  // null: the record carries no text
    };

    // A copy of the text for one record to carry; none without the memory.
    std::optional<Ticket> add(std::string_view text);
    // The copy of that number while it is kept, when the word is its characters; null otherwise.
    const std::string* find(std::uint32_t number, const void* word) const;
    void drop(std::uint32_t number);
    // At each frame hook: the copies made before the last one go, since their frame was drawn without them.
    void next_frame();

private:
    struct Copy {
        std::string text;  // a node's: its characters stay where they are until it goes
        std::uint32_t frame;
    };
    std::unordered_map<std::uint32_t, Copy> copies_;
    std::uint32_t frame_ = 0;
    std::uint32_t next_number_ = 0;
};

}  // namespace qzv::text2d_legacy
