// Benchmarks in pairs: our case and its yardstick, run in the same process, reported as one ratio.
//
// A pair registers "<case>/ours/<size>" and "<case>/<yardstick>/<size>". After the run, one line a case:
//   <case> <yardstick> <ratio>
// where the ratio is our speed over the yardstick's: the geometric mean over the sizes of the yardstick's time
// over ours (or of our rate over its rate, where both count bytes or items). With repetitions, each side's median
// counts.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

namespace qzv::bench {

using Body = std::function<void(benchmark::State&)>;

// What decides how long a side runs: the process's time, or the wall clock's for work that other threads do, as a
// software GL driver's does.
enum class Clock { process, wall };

void pair(const std::string& name, const std::string& yardstick, const Body& ours, const Body& theirs,
          const std::vector<std::int64_t>& sizes = {0}, Clock clock = Clock::process);

// Whether the check named `key` passed. `check` runs at the first call and gives what went wrong, or nothing when
// all is well; every call after it gives the same answer and fails its run with the same words, so that no
// repetition of a run hides a failed check.
bool check_once(benchmark::State& state, const std::string& key, const std::function<std::string()>& check);

// Runs the benchmarks that the command line selects and prints the ratio lines, then each run that failed; returns
// the exit status, which is not 0 when a run failed.
int run(int argc, char** argv);

}  // namespace qzv::bench
