// Every reader of picture files over whatever bytes the fuzzer makes. The first byte picks the screen depth that
// they read for; the rest is the file, which each reader in turn probes, reads and takes a palette from.
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "codecs.h"
#include "common/script/script_types.h"
#include "host/file_layer.h"
#include "map_format.h"

namespace {

using namespace qzv;
using namespace qzv::graphics2d;

// A host API whose only part is the stand-in host's file layer; a name is a path.
struct Host {
    Host() {
        host::install_file_layer(system);
        api.host_system = &system;
        host_api = &api;
        name = "/tmp/qzv-fuzz-" + std::to_string(::getpid());
    }
    ~Host() { std::remove(name.c_str()); }
    HostSystem system{};
    HostApi api{};
    std::string name;
};

constexpr std::array<std::int32_t, 3> depths{8, 16, 32};

bool write_file(const std::string& name, const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(name.c_str(), "wb");
    if (f == nullptr) return false;
    const bool written = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && written;
}

void read_image(const Codec& codec, const char* name, std::int32_t depth) {
    Palette palette{};
    codec.probe(name);
    codec.read(name, ReadContext{depth, palette});
    codec.read_palette(name, palette);
}

// MAP files also sit in containers: read without a key, with an empty one and with one.
void read_map(const char* name, std::int32_t depth) {
    Palette palette{};
    map_file_probe(name, {});
    for (const char* key : {static_cast<const char*>(nullptr), "", "key"}) map_file_read(name, {key}, {depth, palette});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Host host;
    if (size == 0 || !write_file(host.name, data + 1, size - 1)) return 0;
    const std::int32_t depth = depths[data[0] % depths.size()];
    for (const Codec& codec : image_codecs()) read_image(codec, host.name.c_str(), depth);
    read_map(host.name.c_str(), depth);
    return 0;
}
