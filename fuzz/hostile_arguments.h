// The arguments of hostile calls, made from the fuzzer's bytes for each parameter's code. Numbers come from a
// table of extremes, small ids, the results of earlier calls, process ids, addresses of texts (some of them let
// go) or the bytes themselves; texts are names of files in the folder or plain texts; structs and the blocks
// that pointers name are valid script memory of the size that their code asks for, their fields made the same way.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "qzv_host/host.h"

namespace qzv::fuzz {

class HostileArguments {
public:
    HostileArguments(FuzzedDataProvider& in, const std::vector<std::string>& file_names)
        : in_(in), all_names_(file_names), file_names_(&file_names) {}

    // A new host: what lived in the last one's script memory has gone with it; numbers stay.
    void attach(host::Host& host);

    host::Argument argument(std::string_view code);
    std::int32_t number();
    float real();
    double wide();
    std::string text();
    // The names of files that texts give from now on: those that suit the function called, or all of them.
    void name_files(const std::vector<std::string>* names) { file_names_ = names != nullptr ? names : &all_names_; }
    // The address of a text in script memory, as the host passes a text in an int.
    std::int32_t text_word() { return static_cast<std::int32_t>(text_address()); }
    // The address of a block of script memory of at least `bytes` bytes, its words made as numbers.
    std::uint32_t block(std::size_t bytes);
    // Fills the scalars of a value of a declared type at `at`.
    void fill(std::uint8_t* at, const host::TypeLayout& layout);
    void fill(std::uint8_t* at, const host::ScalarField& scalar);

    void note(const host::CallResult& result);
    void note_id(std::int32_t id);
    void note_process(ProcessId process);
    // Lets one of the texts made so far go, so that its address is stale from then on.
    void release_text();

private:
    const host::TypeLayout& layout(std::string_view type);
    std::uint32_t pointer();  // 0, a block, a text or a global, for a pointer field
    std::uint32_t text_address();

    FuzzedDataProvider& in_;
    const std::vector<std::string>& all_names_;
    const std::vector<std::string>* file_names_;
    host::Host* host_ = nullptr;
    std::vector<std::int32_t> results_;  // the latest int results, oldest first
    std::vector<ProcessId> processes_;   // every process spawned, live or killed
    std::vector<host::HostString> texts_;
    std::vector<std::uint32_t> released_;  // addresses of texts let go
    std::map<std::string, host::TypeLayout, std::less<>> layouts_;
    std::vector<host::ScalarField> globals_;
};

}  // namespace qzv::fuzz
