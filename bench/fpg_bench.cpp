// fpg_load of a library of 300 graphics of 64 x 64 at 32 bits onto a 32-bit screen, unloaded again each time,
// against plain fread of the same file into a buffer.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "graphics_host.h"
#include "qzv_host/host.h"
#include "ratio.h"

namespace {

constexpr std::int32_t graphic_count = 300;
constexpr std::int32_t side = 64;
constexpr std::int32_t depth = 32;

// The graphics module in a 32-bit mode, and a library file that it saved, each graphic of a colour of its own.
struct Library {
    std::unique_ptr<qzv::host::Host> host;
    // The process's own name, so that runs side by side do not overwrite or remove each other's file.
    std::string file =
        (std::filesystem::temp_directory_path() / ("qzv-bench-library-" + std::to_string(::getpid()) + ".fpg"))
            .string();

    Library() {
        host = qzv::bench::graphics_host(320, 200, depth);
        const std::int32_t library = host->call("fpg_new");
        for (std::int32_t graph = 1; graph <= graphic_count; ++graph) {
            host->call("fpg_new_map", library, graph, side, side, static_cast<std::uint32_t>(graph * 2654435761u));
        }
        host->call("fpg_save", library, file);
        host->call("fpg_unload", library);
    }
    ~Library() { std::filesystem::remove(file); }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
};

std::int64_t file_bytes(const std::string& name) { return static_cast<std::int64_t>(std::filesystem::file_size(name)); }

void fpg_load_ours(benchmark::State& state) {
    Library library;
    const qzv::host::HostString file = library.host->string(library.file);
    const auto fpg_load = library.host->resolve("fpg_load", file);
    const auto fpg_unload = library.host->resolve("fpg_unload", 0);
    for (auto _ : state) {
        const std::int32_t loaded = fpg_load(file);
        if (loaded < 0) state.SkipWithError("fpg_load failed");
        fpg_unload(loaded);
    }
    state.SetBytesProcessed(state.iterations() * file_bytes(library.file));
}

// The least that a load can do: the whole file read by one fread into a buffer that is already there.
void fpg_load_fread(benchmark::State& state) {
    Library library;
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(file_bytes(library.file)));
    for (auto _ : state) {
        std::FILE* f = std::fopen(library.file.c_str(), "rb");
        if (f == nullptr || std::fread(buffer.data(), 1, buffer.size(), f) != buffer.size()) {
            state.SkipWithError("fread failed");
        }
        if (f != nullptr) std::fclose(f);
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(buffer.size()));
}

const bool registered = [] {
    qzv::bench::pair("fpg_load", "fread", fpg_load_ours, fpg_load_fread);
    return true;
}();

}  // namespace
