// A clock read through the host, against a registered function that does nothing.
#include <memory>

#include "qzv_host/host.h"
#include "ratio.h"

namespace {

std::unique_ptr<qzv::host::Host> bench_host() {
    qzv::host::Options options;
    options.module_dirs = {QZV_MODULE_DIR, QZV_BENCH_MODULE_DIR};
    auto host = std::make_unique<qzv::host::Host>(options);
    host->load("QZV_mod_timers");
    host->load("QZV_bench_empty");
    host->start();
    return host;
}

void calls(benchmark::State& state, const char* function) {
    auto host = bench_host();
    const auto call = host->resolve(function);
    for (auto _ : state) benchmark::DoNotOptimize(call());
}

// Against the least that a call can cost: a registered function that does nothing, called by handle alike.
const bool registered = [] {
    qzv::bench::pair(
        "get_millisecs", "empty-call", [](benchmark::State& s) { calls(s, "get_millisecs"); },
        [](benchmark::State& s) { calls(s, "empty"); });
    return true;
}();

}  // namespace
