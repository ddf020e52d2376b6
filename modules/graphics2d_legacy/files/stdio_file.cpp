/*
 * Opens files under the path that the host resolves and guards each stdio call, so that calls on a
 * file that is not open report failure instead of reaching stdio. A short write is remembered
 * until close(), which gives the verdict on everything written.
 */
#include "stdio_file.h"

#include "common/script/script_types.h"
#include "qzv/host_system.h"

namespace qzv::graphics2d {
namespace {

constexpr std::int32_t path_for_reading = 1;
constexpr std::int32_t path_for_writing = 2;

std::FILE* open_resolved(const char* name, std::int32_t mode, const char* stdio_mode) {
    const HostSystem* system = host_api == nullptr ? nullptr : host_api->host_system;
    if (name == nullptr || system == nullptr || system->resolve_path == nullptr) return nullptr;
    const char* path = system->resolve_path(name, mode);
    return path == nullptr ? nullptr : std::fopen(path, stdio_mode);
}

}  // namespace

StdioFile StdioFile::for_reading(const char* name) { return StdioFile(open_resolved(name, path_for_reading, "rb")); }
StdioFile StdioFile::for_writing(const char* name) { return StdioFile(open_resolved(name, path_for_writing, "wb")); }

// The result is lost here, so a writer that needs it calls close() first.
StdioFile::~StdioFile() { close(); }

std::size_t StdioFile::read(void* buffer, std::size_t size) {
    return file_ == nullptr || size == 0 ? 0 : std::fread(buffer, 1, size, file_);
}

bool StdioFile::seek(std::int64_t offset, int whence) {
    return file_ != nullptr && fseeko(file_, static_cast<off_t>(offset), whence) == 0;
}

std::int64_t StdioFile::tell() { return file_ == nullptr ? -1 : static_cast<std::int64_t>(ftello(file_)); }

std::int64_t StdioFile::size() {
    const std::int64_t here = tell();
    if (here < 0 || !seek(0, SEEK_END)) return -1;
    // Measuring moves the position, so a length counts only once the old position is restored.
    const std::int64_t end = tell();
    return seek(here) ? end : -1;
}

bool StdioFile::write(const void* buffer, std::size_t size) {
    if (file_ == nullptr) return false;
    // Never reset, so later writes return false too.
    if (size != 0 && std::fwrite(buffer, 1, size, file_) != size) failed_ = true;
    return !failed_;
}

bool StdioFile::close() {
    if (file_ == nullptr) return false;
    // Closing flushes what stdio still buffers, so a full disk may first show here.
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    return closed && !failed_;
}

}  // namespace qzv::graphics2d
