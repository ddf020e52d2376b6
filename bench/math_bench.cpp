// A vec4 sum through the host, against a registered function that does nothing.
#include <memory>

#include "qzv_host/host.h"
#include "ratio.h"

namespace {

struct vec4 {
    float x, y, z, w;
};

std::unique_ptr<qzv::host::Host> bench_host() {
    qzv::host::Options options;
    options.module_dirs = {QZV_MODULE_DIR, QZV_BENCH_MODULE_DIR};
    auto host = std::make_unique<qzv::host::Host>(options);
    host->load("QZV_mod_math");
    host->load("QZV_bench_empty");
    host->start();
    return host;
}

void vec_add(benchmark::State& state) {
    auto host = bench_host();
    const auto a = qzv::host::Struct::of("vec4", vec4{1, 2, 3, 4});
    const auto b = qzv::host::Struct::of("vec4", vec4{0.5f, 0.25f, 0.125f, 0.0625f});
    const auto vec_add = host->resolve<vec4>("vec_add", a, b);
    for (auto _ : state) benchmark::DoNotOptimize(vec_add(a, b));
}

// The least that a call can cost: a registered function that does nothing, called by handle as vec_add is.
void empty(benchmark::State& state) {
    auto host = bench_host();
    const auto call = host->resolve("empty");
    for (auto _ : state) benchmark::DoNotOptimize(call());
}

const bool registered = [] {
    qzv::bench::pair("vec_add", "empty-call", vec_add, empty);
    return true;
}();

}  // namespace
