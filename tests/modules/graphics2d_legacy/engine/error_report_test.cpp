// A display that refuses a mode ends the program: a report file in the current folder, a message to the user
// and the failure's number as the exit status. Each case runs in a child process, in a folder of its own.
#include <unistd.h>

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "video_support.h"

namespace qzv::test::graphics2d {
namespace {

namespace fs = std::filesystem;
using display::Failure;
using display::Operation;

constexpr const char* report_name = "__QZV_mod_voruzari2Vizi_Direct3D9_ErrorLog__.txt";

std::string report(std::int32_t width, std::int32_t height, std::int32_t depth, std::int32_t real_width,
                   std::int32_t real_height, const std::string& message) {
    std::ostringstream r;
    r << "*** Sorvo Dudaziz2A Error Report ***\n"
      << "------------------------------------\n"
      << "WIDTH...........: " << width << "\n"
      << "HEIGHT..........: " << height << "\n"
      << "DEPTH...........: " << depth << "\n\n"
      << "MODE IS EMULATED: 0\n"
      << "REAL WIDTH......: " << real_width << "\n"
      << "REAL HEIGHT.....: " << real_height << "\n"
      << "FILTER WIDTH....: " << width << "\n"
      << "FILTER HEIGHT...: " << height << "\n\n"
      << "MODE IS VIRTUAL.: 0\n"
      << "VIRTUAL WIDTH...: 0\n"
      << "VIRTUAL HEIGHT..: 0\n\n"
      << message << "\n";
    return r.str();
}

class ErrorReport : public ::testing::Test {
protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "fast");
        folder = fs::temp_directory_path() / ("video-report-" + std::to_string(getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        host = host_with({module_name});
    }
    void TearDown() override {
        host.reset();
        fs::remove_all(folder);
    }
    display::MemoryDisplay& display() { return dynamic_cast<display::MemoryDisplay&>(host->display()); }
    // What the child left in its folder.
    std::string written() {
        std::ifstream in(folder / report_name);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Runs in the child: from the test's folder, as the program would.
    void in_folder() {
        if (chdir(folder.c_str()) != 0) std::_Exit(99);
    }

    fs::path folder;
    std::unique_ptr<qzv::host::Host> host;
};

TEST_F(ErrorReport, TheFirstWindowThatCannotBeMadeEndsTheProgram) {
    display().fail(Operation::configure, Failure::out_of_memory);
    EXPECT_EXIT((in_folder(), host->start()), ::testing::ExitedWithCode(static_cast<int>(Failure::out_of_memory)),
                "QZV: Critical Error: GRAPHICS2D: CreateDevice \\(WINDOWED\\): Out of memory");
    EXPECT_EQ(written(), report(320, 200, 8, 0, 0, "GRAPHICS2D: CreateDevice (WINDOWED): Out of memory"));
}

TEST_F(ErrorReport, ALaterWindowIsAReset) {
    host->start();
    display().fail(Operation::configure, Failure::unavailable);
    EXPECT_EXIT((in_folder(), host->call("mode_set", 640, 480)),
                ::testing::ExitedWithCode(static_cast<int>(Failure::unavailable)),
                "GRAPHICS2D: Reset \\(WINDOWED\\): Unspecified error");
    EXPECT_EQ(written(), report(640, 480, 8, 0, 0, "GRAPHICS2D: Reset (WINDOWED): Unspecified error"));
}

// No mode that holds the picture is an unspecified failure.
TEST_F(ErrorReport, AFullScreenLargerThanEveryModeIsNotFound) {
    host->start();
    EXPECT_EXIT((in_folder(), host->call("mode_set", 2000, 1200, 32, mode_fullscreen)),
                ::testing::ExitedWithCode(static_cast<int>(Failure::unavailable)),
                "GRAPHICS2D: CreateDevice \\(FULLSCREEN: FindMode\\): Unspecified error");
    EXPECT_EQ(written(),
              report(2000, 1200, 32, 2000, 1200, "GRAPHICS2D: CreateDevice (FULLSCREEN: FindMode): Unspecified error"));
}

TEST_F(ErrorReport, AReportThatCannotBeWrittenStillEndsTheProgram) {
    host->start();
    fs::create_directory(folder / report_name);  // no file can be made in its place
    display().fail(Operation::configure, Failure::unavailable);
    EXPECT_EXIT((in_folder(), host->call("mode_set", 640, 480)),
                ::testing::ExitedWithCode(static_cast<int>(Failure::unavailable)),
                "GRAPHICS2D: Reset \\(WINDOWED\\): Unspecified error");
    EXPECT_TRUE(fs::is_directory(folder / report_name));
}

// A display that is lost while it is made is no failure: once it is back it shows the new mode, whether it took
// the settings while lost or refused them.
TEST_F(ErrorReport, ALostDisplayIsNoFailure) {
    host->start();
    display().lose_device();
    EXPECT_EQ(host->call("mode_set", 640, 480), 1);
    host->frame();
    EXPECT_EQ(display().last_presented().width, 640);
    display().fail(Operation::configure, Failure::device_lost);
    EXPECT_EQ(host->call("mode_set", 800, 600), 1);
    EXPECT_EQ(display().settings().width, 640);
    host->frame();
    EXPECT_EQ(display().settings().width, 800);
    EXPECT_EQ(display().last_presented().width, 800);
    EXPECT_FALSE(fs::exists(folder / report_name));
}

}  // namespace
}  // namespace qzv::test::graphics2d
