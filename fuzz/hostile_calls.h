// Hostile calls: from a fuzzer's bytes, sequences of calls to every registered function of a set of modules loaded
// in one host, each argument made for its parameter's code (extreme and small numbers, ids that earlier calls gave
// and that may have gone since, texts and blocks of script memory), with frames, processes, writes into the
// script's variables, mode changes and the modules' unloading between them.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "qzv_host/host.h"

namespace qzv::fuzz {

// What a game program has made before the calls begin, for the calls to name.
struct Population {
    std::vector<std::int32_t> ids;     // of libraries, graphics, fonts, texts, sounds, ...
    std::vector<ProcessId> processes;  // that draw some of them
};

struct HostileTarget {
    std::vector<std::string> modules;  // loaded in this order
    // Modules whose functions take one share of the calls however many they are, where another target gives them
    // the share of their number and this one is about the others.
    std::set<std::string, std::less<>> one_share;
    // Functions that no call names, each for a reason that its table gives.
    std::set<std::string, std::less<>> left_out;
    // Functions whose int parameters carry a text, which the host passes as its address: they are given texts.
    std::set<std::string, std::less<>> texts_in_ints;
    // The names that calls give for files; the folder holds some of them. A function whose name holds one of the
    // words of `names_by_word` is given the names of files that it reads or writes, those of the first such word.
    std::vector<std::string> file_names;
    std::vector<std::pair<std::string, std::vector<std::string>>> names_by_word;
    // Writes, once, the files that every input finds in the folder, through a host of the modules.
    std::function<std::vector<std::string>(host::Host&)> make_files;
    // Makes what a game program makes first, in a host that has started.
    std::function<Population(host::Host&)> populate;
    // A change of mode, depth, graphics or regions of the target's choice, made from the bytes and traced by it.
    std::function<void(host::Host&, FuzzedDataProvider&)> change_mode;
};

// Runs one input against the target, in a host of its own that ends with it. A fault of a module's call protocol
// stops the process, as the sanitizers do for a fault of its memory.
void run_hostile_calls(const HostileTarget& target, std::span<const std::uint8_t> input);

}  // namespace qzv::fuzz
