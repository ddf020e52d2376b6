// The fuzzer's bytes as a file of the process's own, for the readers that take a file's name.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace qzv::fuzz {

class InputFile {
public:
    explicit InputFile(const std::string& kind)
        : name_((std::filesystem::temp_directory_path() / ("qzv-fuzz-" + kind + "-" + std::to_string(::getpid())))
                    .string()) {}
    ~InputFile() { std::remove(name_.c_str()); }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    const std::string& name() const { return name_; }
    bool write(const std::uint8_t* data, std::size_t size) const {
        std::FILE* f = std::fopen(name_.c_str(), "wb");
        if (f == nullptr) return false;
        const bool written = std::fwrite(data, 1, size, f) == size;
        return std::fclose(f) == 0 && written;
    }

private:
    std::string name_;
};

}  // namespace qzv::fuzz
