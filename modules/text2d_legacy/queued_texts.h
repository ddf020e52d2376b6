// The texts that render_text's records carry to their draw: copies of the module's own, each dropped when its
// record is drawn, or a frame later when the record was never drawn (a skipped frame, a scroll that stopped).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace qzv::text2d_legacy {

class QueuedTexts {
public:
    // A copy of the text for one record to carry; null without the memory.
    char* add(std::string_view text);
    // The copy behind a record's word while it is kept; null for any other word.
    const std::string* find(const void* word) const;
    void drop(const void* word);
    // At each frame hook: the copies made before the last one go, since their frame was drawn without them.
    void next_frame();

private:
    struct Copy {
        std::unique_ptr<std::string> text;
        std::uint32_t frame;
    };
    std::unordered_map<const void*, Copy> copies_;
    std::uint32_t frame_ = 0;
};

}  // namespace qzv::text2d_legacy
