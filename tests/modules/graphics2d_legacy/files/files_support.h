// The picture codecs without a whole host: a host API whose file layer resolves a name to itself, a folder of
// their own for each test, and the independent converter that makes and reads the files that they are checked
// against.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "codecs.h"
#include "common/script/script_types.h"
#include "qzv/host_api.h"
#include "qzv/host_system.h"

namespace qzv::test::files {

class Codecs : public ::testing::Test {
protected:
    void SetUp() override {
        system_.resolve_path = [](const char* name, std::int32_t) -> const char* {
            return name == nullptr || *name == 0 ? nullptr : name;
        };
        api_.host_system = &system_;
        saved_ = qzv::host_api;
        qzv::host_api = &api_;
        folder_ =
            std::filesystem::temp_directory_path() / ("qzv-files-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        qzv::host_api = saved_;
        std::filesystem::remove_all(folder_);
    }

    std::string path(const std::string& name) const { return (folder_ / name).string(); }

    void write_bytes(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        std::ofstream out(path(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<std::uint8_t> read_bytes(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Runs the independent converter (`convert` with these arguments, in this test's folder); true when it
    // succeeded.
    bool convert(const std::string& arguments) const {
        const std::string command = "cd '" + folder_.string() + "' && convert " + arguments + " >/dev/null 2>&1";
        return std::system(command.c_str()) == 0;
    }

    // The pixels of a file as the converter reads them: 8-bit RGBA, rows top first.
    std::vector<std::uint8_t> rgba_of(const std::string& name) const {
        const std::string out = name + ".rgba";
        if (!convert("'" + name + "' -depth 8 rgba:'" + out + "'")) return {};
        return read_bytes(out);
    }

    graphics2d::Palette palette{};  // the readers' persistent palette

private:
    HostSystem system_{};
    HostApi api_{};
    HostApi* saved_ = nullptr;
    std::filesystem::path folder_;
};

}  // namespace qzv::test::files
