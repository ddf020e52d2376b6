// The compositors: the planes' rings into the window of the target, row by row, by a rule of one or two sources.
//
// Single, front and back draw one plane; both draws the background and then the foreground, in one pass where
// neither has an alpha channel and the plane alpha is full. At 8 bits the plane alpha counts as full, and at 32
// bits a plane's alpha channel decides its pixels where its graphic has one.
#include <array>
#include <cstring>

#include "modules/scroll2d/graphics.h"
#include "pixel_rules.h"
#include "select_rows.h"
#include "software.h"

namespace qzv::scroll2d::software {
namespace {

// The rules, each over a run of n pixels of the destination and one or two sources.
struct Copy {
    template <class P>
    void operator()(P* d, const P* s, const P*, std::int32_t n) const {
        std::memcpy(d, s, static_cast<std::size_t>(n) * sizeof(P));
    }
};
struct Key {
    template <class P>
    void operator()(P* d, const P* s, const P*, std::int32_t n) const {
        for (std::int32_t i = 0; i < n; ++i) {
            if (s[i] != 0) d[i] = s[i];
        }
    }
};
struct Blend {
    std::int32_t f;
    template <class P>
    void operator()(P* d, const P* s, const P*, std::int32_t n) const {
        for (std::int32_t i = 0; i < n; ++i) d[i] = blend(s[i], d[i], f);
    }
};
struct KeyedBlend {
    std::int32_t f;
    template <class P>
    void operator()(P* d, const P* s, const P*, std::int32_t n) const {
        for (std::int32_t i = 0; i < n; ++i) {
            if (s[i] != 0) d[i] = blend(s[i], d[i], f);
        }
    }
};
struct OverBlack {
    void operator()(std::uint32_t* d, const std::uint32_t* s, const std::uint32_t*, std::int32_t n) const {
        for (std::int32_t i = 0; i < n; ++i) d[i] = over_black(s[i]);
    }
};
struct Over {  // by each pixel's own alpha
    void operator()(std::uint32_t* d, const std::uint32_t* s, const std::uint32_t*, std::int32_t n) const {
        for (std::int32_t i = 0; i < n; ++i) d[i] = over(s[i], d[i], alpha_of(s[i]));
    }
};
struct OverUnderAlpha {  // by each pixel's alpha under the plane's
    std::int32_t plane_alpha;
    void operator()(std::uint32_t* d, const std::uint32_t* s, const std::uint32_t*, std::int32_t n) const {
        for (std::int32_t i = 0; i < n; ++i) d[i] = over(s[i], d[i], effective(s[i], plane_alpha));
    }
};
// Both planes in one pass: the foreground where it is not the key, else the background, or with `keep` the
// target where both are the key. The row is the processor's best, taken once for the window.
template <class P>
struct Select {
    SelectRow<P> row;
    void operator()(P* d, const P* f, const P* b, std::int32_t n) const { row(d, f, b, n); }
};

// Walks the window's rows: each row of the target is split where either ring turns, at the same columns on every
// row, and the rule runs over the pieces in order.
template <class P, class Rule>
void run(const Scroll<Software>& s, Bitmap& target, const Ring& first, const Ring* second, Rule rule) {
    struct Piece {
        std::int32_t at, a, b, n;  // the window column, and the column of each ring, of n pixels
    };
    const Window& w = s.window;
    std::array<Piece, 3> pieces{};  // each ring turns at most once in a row
    std::size_t count = 0;
    for (std::int32_t c = 0; c < w.width;) {
        const std::int32_t ca = (first.column_origin() + c) % w.width;
        std::int32_t n = std::min(w.width - c, w.width - ca);
        std::int32_t cb = 0;
        if (second != nullptr) {
            cb = (second->column_origin() + c) % w.width;
            n = std::min(n, w.width - cb);
        }
        pieces[count++] = {c, ca, cb, n};
        c += n;
    }
    auto* d = static_cast<std::byte*>(target.pixels) + static_cast<std::ptrdiff_t>(w.y0) * target.pitch +
              static_cast<std::ptrdiff_t>(w.x0) * static_cast<std::ptrdiff_t>(sizeof(P));
    const std::byte* a = first.row(0);
    const std::byte* b = second != nullptr ? second->row(0) : nullptr;
    for (std::int32_t r = 0; r < w.height; ++r) {
        for (std::size_t k = 0; k < count; ++k) {
            const Piece& p = pieces[k];
            rule(reinterpret_cast<P*>(d) + p.at, reinterpret_cast<const P*>(a) + p.a,
                 b != nullptr ? reinterpret_cast<const P*>(b) + p.b : nullptr, p.n);
        }
        d += target.pitch;
        a = first.next_row(a);
        if (b != nullptr) b = second->next_row(b);
    }
}

template <class P>
struct Composer {
    const Scroll<Software>& s;
    Bitmap& target;
    bool simd;

    static constexpr bool wide = sizeof(P) == 4;
    const Ring& ring(int plane) const { return s.planes[plane].cache; }
    bool alpha_channel(int plane) const { return wide && s.planes[plane].graphic.alpha_channel; }
    std::int32_t plane_alpha() const { return sizeof(P) == 1 ? full : s.alpha; }

    template <class Rule>
    void draw(int plane, Rule rule) const {
        run<P>(s, target, ring(plane), nullptr, rule);
    }

    void single() const {
        const std::int32_t a = plane_alpha();
        if constexpr (wide) {
            if (alpha_channel(foreground)) {
                return a == full ? draw(foreground, OverBlack{}) : draw(foreground, OverUnderAlpha{a});
            }
        }
        if (a == full) return draw(foreground, Copy{});
        if constexpr (sizeof(P) > 1) draw(foreground, Blend{a});
    }

    void front() const {
        const std::int32_t a = plane_alpha();
        if constexpr (wide) {
            if (alpha_channel(foreground)) {
                return a == full ? draw(foreground, Over{}) : draw(foreground, OverUnderAlpha{a});
            }
        }
        if (a == full) return draw(foreground, Key{});
        if constexpr (sizeof(P) > 1) draw(foreground, KeyedBlend{a});
    }

    // The background as it is; in the key modes its zeros (or, with an alpha channel, its transparency) show
    // what lies below, unless `unkeyed`.
    void back(bool unkeyed) const {
        const bool keyed = s.keyed() && !unkeyed;
        if constexpr (wide) {
            if (alpha_channel(background)) return keyed ? draw(background, Over{}) : draw(background, OverBlack{});
        }
        return keyed ? draw(background, Key{}) : draw(background, Copy{});
    }

    // The SIMD driver's two-plane composition keys no background at 8 bits, nor at 16 with a full plane alpha.
    void both() const {
        const std::int32_t a = plane_alpha();
        const bool unkeyed = simd && (sizeof(P) == 1 || (sizeof(P) == 2 && a == full));
        if (a == full && !alpha_channel(foreground) && !alpha_channel(background)) {
            const Ring& f = ring(foreground);
            const Ring& b = ring(background);
            return run<P>(s, target, f, &b, Select<P>{select_row<P>(s.keyed() && !unkeyed)});
        }
        back(unkeyed);
        front();
    }

    void role(Role r) const {
        switch (r) {
            case Role::single:
                return single();
            case Role::front:
                return front();
            case Role::back:
                return back(false);
            case Role::both:
                return both();
        }
    }
};

// Nothing is drawn unless the rings of the planes that the role reads, and the target, are of the routines'
// pixel size and the window lies inside the target.
bool composable(Role role, const Scroll<Software>& s, const Bitmap& target, std::int32_t pixel_size) {
    if (target.pixels == nullptr || target.depth / 8 != pixel_size) return false;
    if (s.window.width <= 0 || s.window.height <= 0 || s.window.x0 < 0 || s.window.y0 < 0) return false;
    if (std::int64_t{s.window.x0} + s.window.width > target.width) return false;
    if (std::int64_t{s.window.y0} + s.window.height > target.height) return false;
    const bool front_read = role != Role::back;
    const bool back_read = role == Role::back || role == Role::both;
    const auto ready = [&](int plane) {
        const Ring& r = s.planes[plane].cache;
        return r.made() && r.pixel_size() == pixel_size && r.covers(s.window.width, s.window.height);
    };
    return (!front_read || ready(foreground)) && (!back_read || (s.plane_count == 2 && ready(background)));
}

}  // namespace

void Software::compose(Role role, const Scroll<Software>& s, Bitmap& target) {
    const std::int32_t pixel_size = pixel_size_of(screen_depth());
    if (!composable(role, s, target, pixel_size)) return;
    const bool simd = call(graphics<Software>()->current_driver_get) == static_cast<std::int32_t>(RendererDriver::simd);
    switch (pixel_size) {
        case 2:
            return Composer<std::uint16_t>{s, target, simd}.role(role);
        case 4:
            return Composer<std::uint32_t>{s, target, simd}.role(role);
        default:
            return Composer<std::uint8_t>{s, target, simd}.role(role);
    }
}

}  // namespace qzv::scroll2d::software
