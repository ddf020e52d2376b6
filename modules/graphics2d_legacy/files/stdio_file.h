// A picture file opened through the host's path rules, over C stdio, and closed when it goes.
#pragma once

#include <cstdint>
#include <cstdio>

namespace qzv::graphics2d {

class StdioFile {
public:
    // The named file for reading ("rb") or writing ("wb"); not open when the host refuses the name or the open
    // fails.
    static StdioFile for_reading(const char* name);
    static StdioFile for_writing(const char* name);

    StdioFile(StdioFile&& other) noexcept : file_(other.file_), failed_(other.failed_) { other.file_ = nullptr; }
    StdioFile& operator=(StdioFile&&) = delete;
    StdioFile(const StdioFile&) = delete;
    StdioFile& operator=(const StdioFile&) = delete;
    ~StdioFile();

    explicit operator bool() const { return file_ != nullptr; }
    std::FILE* get() const { return file_; }

    // Reads up to `size` bytes; the count read. Bytes past the end of the file are not written.
    std::size_t read(void* buffer, std::size_t size);
    // Reads exactly `size` bytes, or false.
    bool read_all(void* buffer, std::size_t size) { return read(buffer, size) == size; }
    bool seek(std::int64_t offset, int whence = SEEK_SET);
    std::int64_t tell();
    std::int64_t size();  // the file's length, -1 when it cannot be told
    // Writes all `size` bytes; a short write is kept and makes close() fail.
    bool write(const void* buffer, std::size_t size);
    // Closes; false when a write came up short or the close failed.
    bool close();

private:
    explicit StdioFile(std::FILE* file) : file_(file) {}
    std::FILE* file_;
    bool failed_ = false;
};

}  // namespace qzv::graphics2d
