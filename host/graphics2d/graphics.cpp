/*
 * Makes pictures from 32-bit pixels, reads them back and releases their GL objects. graphic_make
 * cuts the size into tiles, uploads each as a texture and hands the finished Graphic to the
 * state's map, keyed by the address of its bitmap header. Framebuffers are made only when a
 * texture is first drawn into or read, and are kept in the tile's record. The GL calls need the
 * module's context current and change its texture and framebuffer bindings.
 */
#include "graphics.h"

#include <algorithm>
#include <new>
#include <vector>

namespace qzv::gl_host {
namespace {

constexpr std::uint32_t alpha_byte = 0xff000000u;
// A driver keeps at most one pending fault of each kind.
constexpr int pending_errors_drained = 8;

// A pixel word (blue, green, red, alpha in memory order) as the RGBA bytes that GL takes. Without an alpha
// channel only a pixel of 0 is clear.
std::uint32_t to_rgba(std::uint32_t p, bool has_alpha) {
    // Swaps red and blue and leaves alpha and green: 0x80112233 becomes 0x80332211.
    const std::uint32_t swapped = (p & 0xff00ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16);
    if (has_alpha) return swapped;
    // 0x00112233 becomes 0xff332211, while 0 stays clear, so a black that must show needs a
    // nonzero word such as 0xff000000.
    return p == 0 ? 0 : (swapped | alpha_byte);
}

// The swap is its own inverse, but the opaque alpha that to_rgba added stays: 0x00112233 stored
// without alpha reads back as 0xff112233.
std::uint32_t from_rgba(std::uint32_t p) { return (p & 0xff00ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16); }

// Uploads one tile's rectangle of `pixels` into a new texture of the tile's size, nearest and clamped.
bool upload(const Api& api, GlTexture& t, const std::uint32_t* pixels, std::int32_t row_length, bool has_alpha) {
    const auto& own = api.own;
    std::vector<std::uint32_t> rgba;
    try {
        // Zeroed so that a null `pixels` gives a clear texture; glTexImage2D with no data would
        // leave the contents undefined.
        rgba.assign(static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (pixels != nullptr) {
        for (std::int32_t y = 0; y < t.height; ++y) {
            // `row_length` is the whole picture's width, not the tile's: in a picture 5 wide, row
            // 1 of the tile at (4, 4) starts at word 5 * 5 + 4 = 29.
            const std::uint32_t* row =
                pixels + (std::size_t{static_cast<std::uint32_t>(t.y + y)} * static_cast<std::uint32_t>(row_length) +
                          static_cast<std::uint32_t>(t.x));
            std::uint32_t* into = rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(t.width);
            std::transform(row, row + t.width, into, [&](std::uint32_t p) { return to_rgba(p, has_alpha); });
        }
    }
    own.glGenTextures(1, &t.name);
    if (t.name == 0) return false;
    api.published.glBindTexture(GL_TEXTURE_2D, t.name);
    own.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    own.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    const gl::Functions& gl = api.published;
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl.glBindTexture(GL_TEXTURE_2D, 0);
    t.wrap_s = t.wrap_t = GL_CLAMP_TO_EDGE;
    t.filter = 0;
    // Tells of this upload only because graphic_make drains older errors first.
    return own.glGetError() == GL_NO_ERROR;
}

// The tiles of a width x height picture cut at `edge`, in row order.
std::vector<GlTexture> cut(std::int32_t width, std::int32_t height, std::int32_t edge, std::int32_t& per_row,
                           std::int32_t& rows) {
    // Rounds up, in 64 bits so that adding a large edge cannot overflow: 2500 cut at 1024 gives
    // (2500 + 1023) / 1024 = 3 tiles, the last 2500 - 2048 = 452 wide.
    per_row = static_cast<std::int32_t>((std::int64_t{width} + edge - 1) / edge);
    rows = static_cast<std::int32_t>((std::int64_t{height} + edge - 1) / edge);
    std::vector<GlTexture> tiles;
    tiles.reserve(static_cast<std::size_t>(per_row) * static_cast<std::size_t>(rows));
    for (std::int32_t r = 0; r < rows; ++r) {
        for (std::int32_t c = 0; c < per_row; ++c) {
            GlTexture t{};
            t.x = c * edge;
            t.y = r * edge;
            t.width = std::min(edge, width - t.x);
            t.height = std::min(edge, height - t.y);
            tiles.push_back(t);
        }
    }
    return tiles;
}

}  // namespace

GlBitmap* graphic_make(State& s, std::int32_t width, std::int32_t height, const std::uint32_t* pixels, bool has_alpha,
                       std::int32_t tile_size) {
    if (width < 1 || height < 1 || width > bitmap_max_side || height > bitmap_max_side || tile_size < 1) {
        return nullptr;
    }
    auto g = std::make_unique<Graphic>();
    const bool single = width <= tile_size && height <= tile_size;
    // With the longer side as the edge, cut yields exactly one tile: a 300 x 200 picture gets one
    // of 300 x 200.
    const std::int32_t edge = single ? std::max(width, height) : tile_size;
    g->textures = cut(width, height, edge, g->set.tiles_per_row, g->set.tile_rows);
    // A client's fault left pending is not taken for the upload's.
    for (int i = 0; i < pending_errors_drained && s.context->api().own.glGetError() != GL_NO_ERROR; ++i) {
    }
    for (GlTexture& t : g->textures) {
        if (!upload(s.context->api(), t, pixels, width, has_alpha)) {
            // The tiles uploaded so far are deleted too; those not reached have name 0 and are
            // skipped.
            graphic_release(s.context->api(), *g);
            return nullptr;
        }
    }
    g->set.width = width;
    g->set.height = height;
    g->set.tile_size = edge;
    g->set.layout = single ? GlLayout::single : GlLayout::grid;
    // Points into the vector's storage, so `textures` must not grow or shrink from here on.
    g->set.textures = g->textures.data();
    g->points.push_back({width >> 1, height >> 1, 0});
    GlBitmap& b = g->bitmap;
    b.type = bitmap_type;
    b.width = width;
    b.height = height;
    b.textures = &g->set;
    b.has_alpha = has_alpha ? 1 : 0;
    b.control_points = g->points.data();
    GlBitmap* made = &g->bitmap;
    // Only the owning pointer moves, not the Graphic, so `made` and the header's pointers into it
    // stay valid while the map holds the entry.
    s.graphics.emplace(made, std::move(g));
    return made;
}

// A newly made framebuffer is left bound but a kept one is not, so callers bind the result
// themselves. A failure is not remembered: the next call tries again.
GLuint framebuffer_of(const Api& api, GlTexture& texture) {
    if (texture.framebuffer != 0) return texture.framebuffer;
    const auto& own = api.own;
    GLuint fb = 0;
    own.glGenFramebuffers(1, &fb);
    own.glBindFramebuffer(GL_FRAMEBUFFER, fb);
    own.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.name, 0);
    if (own.glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        own.glBindFramebuffer(GL_FRAMEBUFFER, 0);
        own.glDeleteFramebuffers(1, &fb);
        return 0;
    }
    texture.framebuffer = fb;
    return fb;
}

GlTexture* target_texture(GlBitmap* bitmap) {
    if (bitmap == nullptr || bitmap->textures == nullptr || bitmap->textures->layout != GlLayout::single) {
        return nullptr;
    }
    return bitmap->textures->textures;
}

bool pixels_read(State& s, const GlBitmap& bitmap, std::int32_t x, std::int32_t y, std::int32_t width,
                 std::int32_t height, std::span<std::uint32_t> out) {
    if (x < 0 || y < 0 || width < 1 || height < 1 || std::int64_t{x} + width > bitmap.width ||
        std::int64_t{y} + height > bitmap.height ||
        out.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        return false;
    }
    const Api& api = s.context->api();
    GlTextureSet& set = *bitmap.textures;
    const auto tiles = static_cast<std::size_t>(set.tiles_per_row) * static_cast<std::size_t>(set.tile_rows);
    std::vector<std::uint32_t> rows;
    for (std::size_t i = 0; i < tiles; ++i) {
        GlTexture& t = set.textures[i];
        // Clips the request to this tile: x 1000, width 100 over tiles of 1024 takes 24 columns
        // from the first tile and 76 from the second, which land at column 24 of `out`.
        const std::int32_t x0 = std::max(x, t.x), y0 = std::max(y, t.y);
        const std::int32_t x1 = std::min(x + width, t.x + t.width), y1 = std::min(y + height, t.y + t.height);
        if (x0 >= x1 || y0 >= y1) continue;
        const GLuint fb = framebuffer_of(api, t);
        // Tiles already copied stay in `out`, so its contents count only when the result is true.
        if (fb == 0) return false;
        api.own.glBindFramebuffer(GL_FRAMEBUFFER, fb);
        rows.assign(static_cast<std::size_t>(x1 - x0) * static_cast<std::size_t>(y1 - y0), 0);
        api.own.glPixelStorei(GL_PACK_ALIGNMENT, 4);
        api.own.glReadPixels(x0 - t.x, y0 - t.y, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        for (std::int32_t r = y0; r < y1; ++r) {
            const std::uint32_t* from = rows.data() + static_cast<std::size_t>(r - y0) * (x1 - x0);
            std::uint32_t* into = out.data() + static_cast<std::size_t>(r - y) * width + (x0 - x);
            std::transform(from, from + (x1 - x0), into, from_rgba);
        }
    }
    api.own.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

// Zeroing the names lets a second call do nothing. The Graphic itself stays; its owner drops it.
void graphic_release(const Api& api, Graphic& g) {
    for (GlTexture& t : g.textures) {
        if (t.framebuffer != 0) api.own.glDeleteFramebuffers(1, &t.framebuffer);
        if (t.name != 0) api.own.glDeleteTextures(1, &t.name);
        t.framebuffer = t.name = 0;
    }
}

}  // namespace qzv::gl_host
