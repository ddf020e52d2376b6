#include "binding.h"

#include <cctype>
#include <deque>
#include <vector>

namespace qzv {

HostApi* host_api = nullptr;

namespace binding {

void report(const char* name, const ScriptError& error) {
    host_api->runtime_error(static_cast<std::int32_t>(error.code), name, error.value_is_string ? 1 : 0, error.position,
                            error.value);
}

}  // namespace binding

namespace {

// A copy of `records` with the zero record that ends every registration array.
template <class Record>
std::vector<Record> terminated(std::span<const Record> records) {
    std::vector<Record> out(records.begin(), records.end());
    out.push_back(Record{});
    return out;
}

}  // namespace

std::int32_t set_properties(const PropertiesTable* table, const Properties& properties) {
    table->set_category(static_cast<std::int32_t>(properties.category));
    table->set_family(static_cast<std::int32_t>(properties.family));
    if (properties.priority) table->set_priority(*properties.priority);
    return 1;
}

namespace {

std::int32_t register_all(const RegistrationTable* table, const ModuleRegistration& r) {
    table->register_int_constants(terminated(r.int_constants).data());
    if (!r.float_constants.empty()) table->register_float_constants(terminated(r.float_constants).data());
    if (!r.double_constants.empty()) table->register_double_constants(terminated(r.double_constants).data());
    if (r.types != nullptr) table->declare_types(r.types);
    if (r.globals != nullptr) table->declare_globals(r.globals);
    if (r.locals != nullptr) table->declare_locals(r.locals);

    // The texts of the records and the names of the reports are the module's own, kept until it is unloaded: a
    // host may keep the pointers. A deque never moves what it holds.
    static std::deque<std::string> texts;
    texts.clear();

    // Reports take the name of a function's first record that is not a legacy name (or of its first record),
    // unless a record names them itself.
    const auto name_reports = [](const FunctionSpec& f) {
        std::string& name = texts.emplace_back(f.report_name != nullptr ? f.report_name : f.name);
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        f.name_reports(name.c_str());
    };
    for (auto it = r.functions.rbegin(); it != r.functions.rend(); ++it) name_reports(*it);
    for (auto it = r.functions.rbegin(); it != r.functions.rend(); ++it) {
        if (!it->is_legacy) name_reports(*it);
    }

    std::vector<FunctionRecord> records;
    for (const FunctionSpec& f : r.functions) {
        const std::string& signature = texts.emplace_back(std::string(f.name) + "(" + f.parameter_codes() + ")");
        const std::string& return_code = texts.emplace_back(f.return_code());
        records.push_back({signature.c_str(), return_code.c_str(), f.is_blocking ? 1 : 0, f.native});
    }
    records.push_back({});
    table->register_functions(records.data());
    table->register_hooks(terminated(r.hooks).data());
    host_api = table->get_host_api();
    return 1;
}

}  // namespace

// Without the memory for its arrays a module does not register, and says so by its result.
std::int32_t register_module(const RegistrationTable* table, const ModuleRegistration& r) {
    try {
        return register_all(table, r);
    } catch (...) {
        return 0;
    }
}

}  // namespace qzv
