/*
 * Serves cut sound fonts to FluidSynth as if they were files. A LentCut enters its cut in a
 * shared, locked table under a unique name. When the synthesiser loads that name, open_cut finds
 * the cut, opens the whole font behind it and returns a handle with its own read position, which
 * the other callbacks work on until close_cut frees it.
 */
#include "sound_font_loader.h"

#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <new>

namespace qzv::audio {
namespace {

struct Lent {
    std::mutex lock;
    // The transparent comparison lets open_cut look up a C string without building a std::string.
    std::map<std::string, std::shared_ptr<const SoundFontCut>, std::less<>> cuts;
    // Atomic because LentCut draws its number before it takes the lock.
    std::atomic<std::uint64_t> next{0};
};

// Never destroyed, so that a synthesiser let go while the process exits still finds it.
Lent& lent() {
    static Lent* const cuts = new Lent;
    return *cuts;
}

struct OpenCut {
    std::shared_ptr<const SoundFontCut> cut;
    std::FILE* file = nullptr;
    std::uint64_t at = 0;
};

void* open_cut(const char* name) {
    std::shared_ptr<const SoundFontCut> cut;
    {
        Lent& l = lent();
        std::lock_guard hold(l.lock);
        const auto found = l.cuts.find(name);
        if (found == l.cuts.end()) return nullptr;
        // The handle takes a share of its own, so a LentCut that ends after this leaves an open
        // cut readable.
        cut = found->second;
    }
    std::FILE* file = std::fopen(cut->path().c_str(), "rb");
    if (file == nullptr) return nullptr;
    // Called from the synthesiser's C code, where nothing may be thrown.
    auto* open = new (std::nothrow) OpenCut{std::move(cut), file, 0};
    if (open == nullptr) std::fclose(file);
    return open;
}

int read_cut(void* buffer, fluid_long_long_t count, void* handle) {
    auto* open = static_cast<OpenCut*>(handle);
    if (count < 0) return FLUID_FAILED;
    const std::span out(static_cast<std::uint8_t*>(buffer), static_cast<std::size_t>(count));
    if (!open->cut->read(open->file, open->at, out)) return FLUID_FAILED;
    open->at += out.size();
    return FLUID_OK;
}

int seek_cut(void* handle, fluid_long_long_t offset, int origin) {
    auto* open = static_cast<OpenCut*>(handle);
    const auto size = static_cast<fluid_long_long_t>(open->cut->size());
    fluid_long_long_t from = 0;
    if (origin == SEEK_CUR) from = static_cast<fluid_long_long_t>(open->at);
    if (origin == SEEK_END) from = size;
    // `from` lies in 0..size, so neither side of the test can overflow, and the end itself may be
    // reached. With size 1000 and position 400, SEEK_CUR takes offsets from -400 to 600.
    if (offset < -from || offset > size - from) return FLUID_FAILED;
    open->at = static_cast<std::uint64_t>(from + offset);
    return FLUID_OK;
}

fluid_long_long_t tell_cut(void* handle) { return static_cast<fluid_long_long_t>(static_cast<OpenCut*>(handle)->at); }

int close_cut(void* handle) {
    auto* open = static_cast<OpenCut*>(handle);
    std::fclose(open->file);
    delete open;
    return FLUID_OK;
}

const char* const fallback_sound_font = "/usr/share/sounds/sf2/default-GM.sf2";

}  // namespace

std::string system_sound_font() {
    fluid_settings_t* settings = new_fluid_settings();
    char* path = nullptr;
    std::string font = fallback_sound_font;
    if (settings != nullptr && fluid_settings_getstr_default(settings, "synth.default-soundfont", &path) == FLUID_OK &&
        path != nullptr) {
        // Copied here because the string belongs to the settings, which are deleted below.
        font = path;
    }
    if (settings != nullptr) delete_fluid_settings(settings);
    return font;
}

void add_cut_loader(fluid_synth_t* synth, fluid_settings_t* settings) {
    fluid_sfloader_t* loader = new_fluid_defsfloader(settings);
    if (loader == nullptr) return;
    fluid_sfloader_set_callbacks(loader, open_cut, read_cut, seek_cut, tell_cut, close_cut);
    fluid_synth_add_sfloader(synth, loader);
}

// The cut must not be null. The counter keeps two loans of one font apart: a path "a.sf2" becomes
// "a.sf2#cut0", then "a.sf2#cut1".
LentCut::LentCut(std::shared_ptr<const SoundFontCut> cut)
    : cut_(std::move(cut)), name_(cut_->path() + "#cut" + std::to_string(lent().next++)) {
    Lent& l = lent();
    std::lock_guard hold(l.lock);
    l.cuts.emplace(name_, cut_);
}

LentCut::~LentCut() {
    Lent& l = lent();
    std::lock_guard hold(l.lock);
    l.cuts.erase(name_);
}

}  // namespace qzv::audio
