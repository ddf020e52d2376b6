// The walks of collision and overlap over the processes, and the test that each form makes: {pixels, quads} x
// {pair, point}. The mouse is the point test on the asking process at the mouse's position.
#include "collision_functions.h"

#include "collision_pixels.h"
#include "collision_records.h"
#include "common/script/arith.h"
#include "common/script/processes.h"
#include "common/script/script_types.h"
#include "engine.h"
#include "platform/script_memory/script_memory.h"
#include "qzv/scroll_services.h"
#include "region_geometry.h"

namespace qzv::graphics2d {
namespace {

constexpr std::int32_t all_processes = -1;
constexpr std::int32_t the_mouse = 0;
constexpr std::int32_t no_scroll_shows = 10;    // a scroll subject that no scroll shows
constexpr std::int32_t not_in_scrolls = 1000;   // a subject of the screen, or of no known kind
constexpr std::size_t mouse_render_offset = 0;  // the mouse global begins with its render entity

enum class Kind : std::uint8_t { pixels, quads };

struct Form {
    Kind kind;
    std::int32_t mode7_position;  // where the mode-7 report points
};
constexpr Form collision_form{Kind::pixels, 1};
constexpr Form overlap_form{Kind::quads, 0};

bool pair_test(Kind kind, RenderRecord& subject, RenderRecord& candidate) {
    if (kind == Kind::pixels) return collision_pixel_perfect(subject, candidate);
    return quads_overlap(collision_record_quad(subject), collision_record_quad(candidate));
}

bool in_quad(RenderRecord& r, std::int32_t x, std::int32_t y) {
    return quad_contains(collision_record_quad(r), {static_cast<float>(x), static_cast<float>(y)});
}

bool point_test(Kind kind, RenderRecord& candidate, std::int32_t x, std::int32_t y) {
    return kind == Kind::pixels ? collision_pixel_point(candidate, x, y) : in_quad(candidate, x, y);
}

bool mouse_test(Kind kind, RenderRecord& subject, std::int32_t x, std::int32_t y) {
    return kind == Kind::pixels ? collision_pixel_mouse(subject, x, y) : in_quad(subject, x, y);
}

const ProcessTable& processes() { return *host_api->process_table; }
bool live(ProcessId id) { return id != 0 && processes().process_exists(id) != 0; }

// The mouse's render entity, when the input module declared the global.
const RenderEntity* mouse() {
    const std::uint8_t* m = engine().bindings.mouse;
    return m == nullptr ? nullptr : reinterpret_cast<const RenderEntity*>(m + mouse_render_offset);
}

// The host's record of a live process, when its locals still point at one of its own.
ProcessRecord* record_of(ProcessId id) {
    ProcessRecord* r = locals_of(id).host.record.get();
    if (!script_memory::owns(r, sizeof(ProcessRecord)) || id_of(*r) != id) return nullptr;
    return r;
}

// --- scroll planes ---

struct Offset {
    std::int32_t x = 0, y = 0;
};

const ScrollServices* scrolls() { return services().scroll_services; }

// Moves the record by the offset, worked in 64 bits; false, the record unmoved, when that leaves the int range of
// the screen's coordinates, where the graphic can touch nothing.
bool move_by(RenderRecord& r, Offset o) {
    IntTriple& p = r.entity.transform.position;
    const std::int64_t x = std::int64_t{p.x} + o.x, y = std::int64_t{p.y} + o.y;
    if (x != saturate(x) || y != saturate(y)) return false;
    p.x = static_cast<std::int32_t>(x);
    p.y = static_cast<std::int32_t>(y);
    return true;
}

// Moves a scroll subject to the screen by the first scroll that shows it: that scroll's index, 10 when none
// does, 1000 for a subject outside the scroll planes; nothing when the move takes it out of the int range.
std::optional<std::int32_t> map_subject(RenderRecord& subject) {
    if (subject.entity.visibility.ctype != c_scroll) return not_in_scrolls;
    const ScrollServices* table = scrolls();
    if (table == nullptr || table->offset_get == nullptr) return no_scroll_shows;
    for (std::int32_t i = 0; i < scroll_count; ++i) {
        Offset o;
        if (table->offset_get(i, subject.entity.visibility.cnumber, &o.x) == 1) {
            if (!move_by(subject, o)) return std::nullopt;
            return i;
        }
    }
    return no_scroll_shows;
}

Offset scroll_offset(const ScrollServices& table, std::int32_t scroll, std::int32_t cnumber) {
    Offset o;
    if (table.offset_get != nullptr) table.offset_get(scroll, cnumber, &o.x);
    return o;
}

// What a scroll candidate takes to meet the subject on the screen, or nothing when the subject's view does not
// show it. A subject that no scroll shows, or of no known kind, meets its scroll candidates where they are.
std::optional<Offset> candidate_offset(std::int32_t subject_ctype, std::int32_t subject_scroll, std::int32_t cnumber) {
    const ScrollServices* table = scrolls();
    if (subject_ctype == c_screen) {
        if (table == nullptr || table->is_selected == nullptr) return std::nullopt;
        for (std::int32_t i = 0; i < scroll_count; ++i) {
            if (table->is_selected(i, cnumber) != 0) return scroll_offset(*table, i, cnumber);
        }
        return std::nullopt;
    }
    if (subject_scroll < 0 || subject_scroll >= scroll_count || table == nullptr) return Offset{};
    if (table->is_excluded != nullptr && table->is_excluded(subject_scroll, cnumber) == 1) return std::nullopt;
    return scroll_offset(*table, subject_scroll, cnumber);
}

// A record that its pixel test never turns, scales or shears, so that its box stays as it is from test to test.
bool plain_record(const RenderRecord& r) {
    const RenderEntity::Transform& t = r.entity.transform;
    return t.rotation.z == 0 && t.scale.x == unscaled && t.scale.y == unscaled && t.shear.x == 0 && t.shear.y == 0;
}

// --- walks ---

enum class Visit : std::uint8_t { miss, hit, end_call };

struct WalkEnd {
    ProcessRecord* hit = nullptr;
    ProcessRecord* last = nullptr;  // the last process visited
    bool ended = false;             // a bad angle table ended the call
};

template <class Visitor>
WalkEnd walk(ProcessRecord* first, ProcessRecord* ProcessRecord::*link, Visitor&& visit) {
    WalkEnd end;
    for (ProcessRecord* p = first; p != nullptr; p = p->*link) {
        end.last = p;
        const Visit v = visit(*p);
        if (v == Visit::hit) {
            end.hit = p;
            return end;
        }
        if (v == Visit::end_call) {
            end.ended = true;
            return end;
        }
    }
    return end;
}

// An eligible process filled into the candidate record, then tested.
template <class Test>
Visit fill_and_test(GraphicsLocals& process, Test&& test) {
    const Fill fill = record_from_process(process, engine().collision.candidate);
    if (fill.outcome == Fill::Outcome::bad_table) return Visit::end_call;
    if (fill.outcome == Fill::Outcome::no_graphic) return Visit::miss;
    return test() ? Visit::hit : Visit::miss;
}

GraphicsLocals& locals_at(ProcessRecord& p) { return *reinterpret_cast<GraphicsLocals*>(p.locals); }

// --- the point form ---

Visit visit_point(Kind kind, GraphicsLocals& process, std::int32_t x, std::int32_t y) {
    if (!candidate_eligible(process, LibraryView::now())) return Visit::miss;
    return fill_and_test(process, [&] { return point_test(kind, engine().collision.candidate, x, y); });
}

std::int32_t point_form(Kind kind, std::int32_t x, std::int32_t y, std::int32_t what) {
    if (host_api->process_table == nullptr) return 0;
    if (what == the_mouse) {
        const RenderEntity* m = mouse();
        return m != nullptr && m->transform.position.x == x && m->transform.position.y == y ? 1 : 0;
    }
    if (what != all_processes && live(what)) return visit_point(kind, locals_of(what), x, y) == Visit::hit ? what : 0;
    const auto visit = [&](ProcessRecord& p) { return visit_point(kind, locals_at(p), x, y); };
    const WalkEnd end = what == all_processes
                            ? walk(processes().first_process(), &ProcessRecord::next, visit)
                            : walk(processes().first_of_type(what), &ProcessRecord::next_of_type, visit);
    return end.hit != nullptr ? id_of(*end.hit) : 0;
}

// --- the relative form ---

struct Asking {
    Kind kind;
    ProcessId id;
    GraphicsLocals& locals;
    std::int32_t scroll;  // the subject scroll index
    LibraryView libraries;
    std::optional<WideBox> box;  // the subject's, for a pixel test of a plain subject
};

// The test of a process that the walk could not pass over; kept out of line, so that the walk's loop stays small.
[[gnu::noinline]] Visit test_candidate(const Asking& a, GraphicsLocals& process) {
    std::optional<Offset> offset = Offset{};
    if (process.render.visibility.ctype == c_scroll) {
        offset = candidate_offset(a.locals.render.visibility.ctype, a.scroll, process.render.visibility.cnumber);
        if (!offset) return Visit::miss;
    }
    CollisionState& c = engine().collision;
    return fill_and_test(process,
                         [&] { return move_by(c.candidate, *offset) && pair_test(a.kind, c.subject, c.candidate); });
}

// A box that misses rejects a process whatever else it is, so the box comes first: most candidates of a walk end
// there.
Visit visit_relative(const Asking& a, BoxFilter& filter, ProcessId id, GraphicsLocals& process) {
    if (id == a.id || filter.misses(process) || !candidate_eligible(process, a.libraries)) return Visit::miss;
    return test_candidate(a, process);
}

// The visitor of a walk over processes. The filter is the walk's own, so that it stays in registers from
// candidate to candidate.
auto relative_visitor(const Asking& a, BoxFilter& filter) {
    return [&a, &filter](ProcessRecord& p) { return visit_relative(a, filter, id_of(p), locals_at(p)); };
}

// The end of a walk: the hit, or else the last process visited, becomes the cursor.
std::int32_t settle(const Asking& a, const WalkEnd& end) {
    if (end.ended) return 0;
    HostLocals& h = a.locals.host;
    if (end.hit != nullptr) {
        h.scan_cursor = id_of(*end.hit);
        return h.scan_cursor;
    }
    if (end.last != nullptr) h.scan_cursor = id_of(*end.last);
    return 0;
}

std::int32_t walk_all(const Asking& a) {
    ProcessRecord* start = processes().first_process();
    if (const ProcessId cursor = a.locals.host.scan_cursor; live(cursor)) {
        const ProcessRecord* at = record_of(cursor);
        start = at != nullptr ? at->next : nullptr;
        if (start == nullptr) return 0;
    }
    BoxFilter filter(a.box, a.libraries);
    return settle(a, walk(start, &ProcessRecord::next, relative_visitor(a, filter)));
}

std::int32_t walk_type(const Asking& a, std::int32_t type) {
    HostLocals& h = a.locals.host;
    ProcessRecord* start = processes().first_of_type(type);
    if (live(h.scan_cursor) && h.scan_type == type) {
        const ProcessRecord* at = record_of(h.scan_cursor);
        start = at != nullptr ? at->next_of_type : nullptr;
        if (start == nullptr || start->type != type) return 0;
    } else {
        h.scan_type = type;
        if (start == nullptr) return 0;
    }
    BoxFilter filter(a.box, a.libraries);
    return settle(a, walk(start, &ProcessRecord::next_of_type, relative_visitor(a, filter)));
}

std::int32_t test_one(const Asking& a, ProcessId what) {
    BoxFilter filter(a.box, a.libraries);
    const Visit v = visit_relative(a, filter, what, locals_of(what));
    if (v == Visit::end_call) return 0;
    a.locals.host.scan_cursor = what;
    return v == Visit::hit ? what : 0;
}

std::int32_t against_mouse(const Asking& a) {
    const RenderEntity* m = mouse();
    if (m == nullptr) return 0;
    const std::int32_t file = m->asset.source.file;
    if (file < 0 || file >= services().fpg_capacity_get() || m->asset.source.graph < 1) return 0;
    CollisionState& c = engine().collision;
    IntTriple& at = c.candidate.entity.transform.position;
    at.x = m->transform.position.x;
    at.y = m->transform.position.y;
    return mouse_test(a.kind, c.subject, at.x, at.y) ? a.id : 0;
}

Result<std::int32_t> relative_form(const Form& form, ProcessId id, std::int32_t what) {
    if (host_api->process_table == nullptr || !live(id) || what == id) return 0;
    GraphicsLocals& subject = locals_of(id);
    if (subject.render.visibility.ctype == c_m7) {
        return {ScriptError{ErrorCode::mode7_collision, form.mode7_position, what}, 0};
    }
    CollisionState& c = engine().collision;
    const Fill fill = record_from_process(subject, c.subject);
    if (fill.error) return {*fill.error, 0};
    if (fill.outcome != Fill::Outcome::filled) return 0;
    const std::optional<std::int32_t> scroll = map_subject(c.subject);
    if (!scroll) return 0;
    // A pending anchor override is used up by the first drawn test, which moves the subject's box: then every
    // candidate is tested in full.
    std::optional<WideBox> box;
    if (form.kind == Kind::pixels && plain_record(c.subject) && c.subject.source->anchor_override == 0) {
        box = collision_record_box(c.subject);
    }
    const Asking a{form.kind, id, subject, *scroll, LibraryView::now(), box};
    if (what == the_mouse) return against_mouse(a);
    if (what == all_processes) return walk_all(a);
    if (live(what)) return test_one(a, what);
    return walk_type(a, what);
}

}  // namespace

Result<std::int32_t> collision(std::int32_t what) { return relative_form(collision_form, running_process(), what); }
Result<std::int32_t> collision_of(std::int32_t id, std::int32_t what) {
    return relative_form(collision_form, id, what);
}
Result<std::int32_t> overlap(std::int32_t what) { return relative_form(overlap_form, running_process(), what); }
Result<std::int32_t> overlap_of(std::int32_t id, std::int32_t what) { return relative_form(overlap_form, id, what); }

std::int32_t collision_point(std::int32_t x, std::int32_t y, std::int32_t what) {
    return point_form(Kind::pixels, x, y, what);
}
std::int32_t overlap_point(std::int32_t x, std::int32_t y, std::int32_t what) {
    return point_form(Kind::quads, x, y, what);
}

}  // namespace qzv::graphics2d
