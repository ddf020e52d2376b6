// The folder that hostile calls work in. Every name that a call gives is one of a few, inside it, and every input
// finds the same files there, whatever the inputs before it wrote or removed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace qzv::fuzz {

class HostileFolder {
public:
    // A folder of its own under the temporary folder.
    HostileFolder();
    ~HostileFolder();
    HostileFolder(const HostileFolder&) = delete;
    HostileFolder& operator=(const HostileFolder&) = delete;

    // Keeps the file's bytes as they are now, for every input to start with.
    void keep(const std::string& name);
    // Empties the folder and writes the kept files again.
    void reset() const;

    // The process works in the folder while this lives: the names that calls give are relative to it, and those
    // of the fuzzer's own files to the folder that it started in.
    class Inside {
    public:
        explicit Inside(const HostileFolder& folder) : previous_(std::filesystem::current_path()) {
            std::filesystem::current_path(folder.path_);
        }
        ~Inside() { std::filesystem::current_path(previous_); }
        Inside(const Inside&) = delete;
        Inside& operator=(const Inside&) = delete;

    private:
        std::filesystem::path previous_;
    };

private:
    std::filesystem::path path_;
    std::vector<std::pair<std::string, std::vector<char>>> files_;
};

}  // namespace qzv::fuzz
