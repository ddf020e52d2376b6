/*
 * Keeps one table of cases that is filled in stages: pair enters a case and registers its two
 * sides, the reporter adds each side's speed by size as the library hands over results, and run
 * turns the speeds into ratios at the end. Only the benchmark's name links a result to its case,
 * so the way pair builds it and the way the reporter splits it must change together. Pairs must be
 * registered before run is called, because the filter on the command line is matched against the
 * table.
 */
#include "ratio.h"

#include <regex.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <utility>

namespace qzv::bench {
namespace {

struct Side {
    std::map<std::int64_t, double> speed;  // by size: iterations, bytes or items per second
};

struct Case {
    std::string yardstick;
    Side ours;
    Side theirs;
};

// The local static is built at its first use, so pair can be called while other files' globals are
// still being initialised, in whatever order that happens.
std::map<std::string, Case>& cases() {
    static std::map<std::string, Case> c;
    return c;
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // The runs that failed, by name, with what went wrong.
    std::map<std::string, std::string> failures;

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Repetitions share a run name, and emplace keeps the first message given for it.
            if (run.error_occurred) failures.emplace(run.run_name.str(), run.error_message);
            // With repetitions, the median of each side stands for it.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.error_occurred || (run.run_type != Run::RT_Iteration && !median)) continue;
            if (run.run_type == Run::RT_Iteration && run.repetitions > 1) continue;
            const std::string name = run.run_name.str();
            // "over32/ours/16" gives a = 6 and b = 11, so case over32, side ours, size 16. Without
            // a slash, a + 1 wraps to 0, b is npos as well, and the run is passed over.
            const std::size_t a = name.find('/');
            const std::size_t b = name.find('/', a + 1);
            auto it = cases().find(name.substr(0, a));
            if (it == cases().end() || b == std::string::npos) continue;
            const std::string side = name.substr(a + 1, b - a - 1);
            // stoll stops at the first non-digit, so a suffix that the library adds after the
            // size, such as "/real_time", is ignored.
            const std::int64_t size = std::stoll(name.substr(b + 1));
            // At the default unit of nanoseconds, 100 an iteration gives 1e7 a second. A counter
            // replaces this, and items win over bytes when a run has both.
            double speed = 1e9 / run.GetAdjustedRealTime();
            for (const char* counter : {"bytes_per_second", "items_per_second"}) {
                if (auto c = run.counters.find(counter); c != run.counters.end()) speed = c->second;
            }
            (side == "ours" ? it->second.ours : it->second.theirs).speed[size] = speed;
        }
    }
};

}  // namespace

void pair(const std::string& name, const std::string& yardstick, const Body& ours, const Body& theirs,
          const std::vector<std::int64_t>& sizes, Clock clock) {
    cases()[name].yardstick = yardstick;
    const std::string our_name = name + "/ours";
    const std::string their_name = name + "/" + yardstick;
    // Each size's two sides run one after the other, so that a machine that changes its pace during the run
    // slows both alike.
    for (std::int64_t size : sizes) {
        for (const auto& [side, body] : {std::pair{&our_name, &ours}, {&their_name, &theirs}}) {
            benchmark::internal::Benchmark* b = benchmark::RegisterBenchmark(side->c_str(), *body)->Arg(size);
            if (clock == Clock::wall) b->UseRealTime();
        }
    }
}

// A filter that names either side of a case runs both sides of it, so that every case gives its ratio.
std::string both_sides(const std::string& filter) {
    regex_t wanted;
    if (regcomp(&wanted, filter.c_str(), REG_EXTENDED | REG_NOSUB) != 0) return filter;  // the library reports it
    auto matches = [&](const std::string& name) { return regexec(&wanted, name.c_str(), 0, nullptr, 0) == 0; };
    std::string names;
    for (const auto& [name, c] : cases()) {
        if (matches(name + "/ours") || matches(name + "/" + c.yardstick)) names += (names.empty() ? "" : "|") + name;
    }
    regfree(&wanted);
    // Matching key8 and over32 gives "^(key8|over32)/". The anchor and the slash make the whole
    // case name count, so a case key3 would not bring in key32.
    return names.empty() ? filter : "^(" + names + ")/";
}

int run(int argc, char** argv) {
    const std::string flag = "--benchmark_filter=";
    // Owns the text that args points into, so it must outlive the library's parsing and be
    // complete before data() is taken, as growth could move the strings.
    std::vector<std::string> widened;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.starts_with(flag)) widened.push_back(flag + both_sides(arg.substr(flag.size())));
    }
    std::vector<char*> args(argv, argv + argc);
    for (std::size_t i = 1, w = 0; i < args.size(); ++i) {
        if (std::string(args[i]).starts_with(flag)) args[i] = widened[w++].data();
    }
    argc = static_cast<int>(args.size());
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const auto& [name, c] : cases()) {
        // A case with a failed run has no ratio: its sizes would not all count.
        const auto failed = reporter.failures.lower_bound(name + "/");
        if (failed != reporter.failures.end() && failed->first.starts_with(name + "/")) continue;
        double log_sum = 0;
        int n = 0;
        for (const auto& [size, speed] : c.ours.speed) {
            auto it = c.theirs.speed.find(size);
            if (it == c.theirs.speed.end()) continue;
            // Averaging logarithms gives the geometric mean: ratios of 4 and 1 give 2, and 2 and
            // 0.5 cancel to 1.
            log_sum += std::log(speed / it->second);
            ++n;
        }
        // n stays 0 for a case that the filter left out, which then prints no line.
        if (n > 0) std::printf("%s %s %.3g\n", name.c_str(), c.yardstick.c_str(), std::exp(log_sum / n));
    }
    for (const auto& [name, what] : reporter.failures) std::printf("FAILED %s: %s\n", name.c_str(), what.c_str());
    return reporter.failures.empty() ? 0 : 1;
}

bool check_once(benchmark::State& state, const std::string& key, const std::function<std::string()>& check) {
    static std::map<std::string, std::string> made;
    auto it = made.find(key);
    // An empty string, meaning passed, is stored too, so a key must name everything its check
    // depends on: a later call with the same key never runs its own check.
    if (it == made.end()) it = made.emplace(key, check()).first;
    if (it->second.empty()) return true;
    state.SkipWithError(it->second.c_str());
    return false;
}

}  // namespace qzv::bench
