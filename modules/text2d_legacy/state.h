// The text module's state: made by the init hook, gone at the shutdown hook.
#pragma once

#include <cstdint>

#include "font.h"
#include "queued_texts.h"
#include "qzv/graphics_services.h"
#include "qzv/render.h"
#include "texts.h"

namespace qzv::text2d_legacy {

// Pixel values at the screen's depth of the system font's three kinds of pixel.
struct SystemColours {
    std::uint32_t transparent = 0;
    std::uint32_t ink = 0;
    std::uint32_t shadow = 0;
};

enum class WriterBehaviour : std::int32_t { new_text = 1, overwrite = 2 };

struct State {
    FontTable fonts;
    TextTable texts;
    WriterBehaviour behaviour = WriterBehaviour::new_text;
    RenderEntity* texts_template = nullptr;  // the script global `texts`, or `own_texts` without one
    RenderEntity own_texts{};
    std::int32_t depth = 8;  // the screen's, as the hooks last read it
    SystemColours colours;
    Bitmap* work_bitmap = nullptr;      // where render_text draws its strings; the graphics module's
    RenderRecord render_text_record{};  // render_text's record for a graphic or the ground, drawn at once
    QueuedTexts queued;
};

// Null before init and after shutdown.
State* state();

// The graphics module's service table, read again at every use.
GraphicsServices& graphics();

// The screen's depth in the video mode state.
std::int32_t screen_depth();

// Brings the module to the screen's depth when it has another: the system font is made again, and the texts'
// bitmaps and the work bitmap are dropped, so that nothing is drawn at a depth other than its target's. Fonts from
// files keep theirs. The mode hook calls it, and so does everything that works at the screen's depth, since a mode
// set while the graphics module starts up raises no mode hook.
void follow_screen_depth();

// Reports the module's own want of memory, where no script function is running, under `name`.
void report_out_of_memory(const char* name);

}  // namespace qzv::text2d_legacy
