// The exit handlers that loading modules leaves with the C library.
//
// The C library keeps the handlers that run at exit (or when their library is unloaded) in blocks that it never
// gives back, and reuses the slot of a handler that has run only while no live handler stands after it. So a module
// that left a handler for each of its functions kept kilobytes of blocks for the life of the process, and an object
// of a library that stays loaded, made while a module was loaded, put its handler after the module's: the next
// load of the module took new blocks again. This program sees every handler registered in the process.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/test_host.h"

namespace qzv::test {
namespace {

// Of every handler registered, the library whose handle it came with.
std::vector<void*>& libraries_of_handlers() {
    static std::vector<void*>* const libraries = new std::vector<void*>;  // never destroyed: no handler of its own
    return *libraries;
}

TEST(ExitHandlers, AModuleLeavesAFewAndNotOneForEachFunction) {
    const std::size_t before = libraries_of_handlers().size();
    auto host = host_with({"QZV_mod_math"});  // which registers more than a thousand functions
    EXPECT_LT(libraries_of_handlers().size() - before, 8u);
}

// Objects of the host and the platform library that outlive the modules are made before the first is loaded, so
// that no handler of theirs comes after a module's.
TEST(ExitHandlers, NoneComesWhileModulesAreLoadedFromALibraryThatOutlivesThem) {
    const std::filesystem::path picture = std::filesystem::path(testing::TempDir()) / "exit_handlers.png";
    std::size_t loaded = 0;
    {
        auto host = host_with({"QZV_mod_voruzari2Vizi", "QZV_mod_inputlgy"});
        loaded = libraries_of_handlers().size();
        host->start();
        host->frame();  // the input module reads the keyboard's modifiers
        const std::int32_t graph = host->call("map_new", 8, 8);
        EXPECT_EQ(host->call("image_save", 0, graph, picture.string(), host->constant("img_format_png")), 1);
        host->frame();
    }
    const std::vector<void*>& handlers = libraries_of_handlers();
    for (std::size_t i = loaded; i < handlers.size(); ++i) {
        Dl_info info{};
        // A module's library is gone with its host; one whose address still resolves outlives the modules.
        if (dladdr(handlers[i], &info) != 0) ADD_FAILURE() << "an exit handler of " << info.dli_fname;
    }
    std::filesystem::remove(picture);
}

}  // namespace
}  // namespace qzv::test

// Notes the library of every handler registered in the process, then hands it on to the C library.
extern "C" __attribute__((visibility("default"))) int __cxa_atexit(void (*function)(void*), void* argument,
                                                                   void* library) {
    using Register = int (*)(void (*)(void*), void*, void*);
    static const auto next = reinterpret_cast<Register>(dlsym(RTLD_NEXT, "__cxa_atexit"));
    qzv::test::libraries_of_handlers().push_back(library);
    return next(function, argument, library);
}
