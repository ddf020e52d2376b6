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

// Runs the benchmarks that the command line selects and prints the ratio lines; returns the exit status.
int run(int argc, char** argv);

}  // namespace qzv::bench
