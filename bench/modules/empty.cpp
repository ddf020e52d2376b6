// A yardstick: a registered function that does nothing but give its result.
#include <array>

#include "common/script/binding.h"

namespace {

std::int32_t empty() { return 0; }

constexpr auto functions = std::array{qzv::script<empty>("empty")};

}  // namespace

QZV_MODULE_EXPORT std::int32_t QZV_bench_empty_MainLibraryProperties(const qzv::PropertiesTable* t) {
    return qzv::set_properties(t, {});
}

QZV_MODULE_EXPORT std::int32_t QZV_bench_empty_MainLibraryExports(const qzv::RegistrationTable* t) {
    return qzv::register_module(t, {.functions = functions});
}
