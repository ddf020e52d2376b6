/*
 * Makes a temporary folder of its own, reads chosen files into memory once, and on each reset
 * clears the folder and writes them back from memory.
 */
#include "hostile_folder.h"

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace qzv::fuzz {

HostileFolder::HostileFolder() {
    std::string name = (std::filesystem::temp_directory_path() / "qzv-hostile-XXXXXX").string();
    // The call replaces the six X's inside the string's own buffer, so the path is taken only
    // afterwards.
    if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("no folder for the hostile calls");
    path_ = name;
}

HostileFolder::~HostileFolder() {
    // With an error code the removal reports failure instead of throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void HostileFolder::keep(const std::string& name) {
    std::ifstream in(path_ / name, std::ios::binary);
    if (!in) throw std::runtime_error("no file " + name + " to keep");
    files_.emplace_back(name, std::vector<char>(std::istreambuf_iterator<char>(in), {}));
}

void HostileFolder::reset() const {
    for (const auto& entry : std::filesystem::directory_iterator(path_)) std::filesystem::remove_all(entry.path());
    for (const auto& [name, bytes] : files_) {
        std::ofstream out(path_ / name, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
}

}  // namespace qzv::fuzz
