#include "hostile_arguments.h"

#include <array>
#include <climits>
#include <cstring>
#include <limits>

#include "signatures.h"

namespace qzv::fuzz {
namespace {

// The ends of the int range and of the ranges that the modules check: depths, sizes, codes, angles, colours.
constexpr std::array<std::int32_t, 40> extreme_ints = {
    0,      1,       -1,     2,      3,        8,          15,          16,          24,      32,
    63,     100,     127,    128,    255,      256,        999,         1000,        1023,    1024,
    4096,   32767,   32768,  65535,  65536,    46341,      -2,          -255,        -32768,  -65536,
    360000, -360000, 320200, 640480, 0xffffff, 0x3fffffff, INT_MAX - 1, INT_MIN + 1, INT_MAX, INT_MIN};

// The ends of a floating type's range, NaN and the infinities, and values about the ends of the int range, where a
// conversion to int overflows.
template <class T>
constexpr std::array<T, 16> extremes = {T{0},
                                        -T{0},
                                        T{1},
                                        T{-1},
                                        T{0.5},
                                        T{100},
                                        T{-1e-3},
                                        T{2147483648.0},
                                        T{-2147483904.0},
                                        T{1e10},
                                        std::numeric_limits<T>::quiet_NaN(),
                                        std::numeric_limits<T>::infinity(),
                                        -std::numeric_limits<T>::infinity(),
                                        std::numeric_limits<T>::max(),
                                        std::numeric_limits<T>::lowest(),
                                        std::numeric_limits<T>::denorm_min()};

// Texts that are no file's name: empty, short, longer than the buffers that hold a name, bytes above 127, and
// conversions that a formatter must not take as its own.
const std::array<std::string, 6> plain_texts = {
    "", "A", "Hello, world", std::string(300, 'W'), "\xff\xfe\x80\x7f", "%s%n%d%%"};

constexpr std::array<std::size_t, 7> block_elements = {1, 2, 3, 4, 16, 256, 1024};
constexpr std::array<std::int32_t, 4> void_element_sizes = {1, 2, 4, 8};
constexpr std::size_t kept_results = 64;
constexpr int number_choices = 20;
constexpr std::int32_t largest_small = 15;   // small numbers run from -1 to this
constexpr std::int32_t widest_screen = 640;  // places run over a screen and this far past its edges:
constexpr std::int32_t place_margin = 64;
constexpr std::size_t made_words = 16;  // of a block, one by one; the rest repeat them

// The size of one element that a pointer code names.
std::size_t element_size(std::string_view code) {
    if (code == "SBP" || code == "BP") return 1;
    if (code == "SWP" || code == "WP") return 2;
    if (code == "DP") return 8;
    return 4;
}

template <class T, std::size_t N>
T pick(FuzzedDataProvider& in, const std::array<T, N>& table) {
    return table[in.ConsumeIntegralInRange<std::size_t>(0, N - 1)];
}

}  // namespace

void HostileArguments::attach(host::Host& host) {
    host_ = &host;
    texts_.clear();
    layouts_.clear();
    globals_ = host.global_scalars();
}

// Of 20 choices, 8 give a small number and 4 an earlier result, so that a call whose every argument must be valid
// is made often; 3 give an extreme, and one each a place, a process, a text let go, a live text and raw bytes.
std::int32_t HostileArguments::number() {
    const int kind = in_.ConsumeIntegralInRange(0, number_choices - 1);
    if (kind < 8) return in_.ConsumeIntegralInRange(-1, largest_small);
    if (kind < 12 && !results_.empty()) {
        return results_[in_.ConsumeIntegralInRange<std::size_t>(0, results_.size() - 1)];
    }
    if (kind < 15) return pick(in_, extreme_ints);
    if (kind == 15) return in_.ConsumeIntegralInRange(-place_margin, widest_screen + place_margin);
    if (kind == 16 && !processes_.empty()) {
        return static_cast<std::int32_t>(processes_[in_.ConsumeIntegralInRange<std::size_t>(0, processes_.size() - 1)]);
    }
    if (kind == 17 && !released_.empty()) {
        return static_cast<std::int32_t>(released_[in_.ConsumeIntegralInRange<std::size_t>(0, released_.size() - 1)]);
    }
    if (kind == 18) return text_word();
    return in_.ConsumeIntegral<std::int32_t>();
}

float HostileArguments::real() {
    if (in_.ConsumeIntegralInRange(0, 3) == 0) return in_.ConsumeFloatingPoint<float>();
    return pick(in_, extremes<float>);
}

double HostileArguments::wide() {
    if (in_.ConsumeIntegralInRange(0, 3) == 0) return in_.ConsumeFloatingPoint<double>();
    return pick(in_, extremes<double>);
}

std::string HostileArguments::text() {
    if (!file_names_->empty() && in_.ConsumeIntegralInRange(0, 3) != 0) {
        return (*file_names_)[in_.ConsumeIntegralInRange<std::size_t>(0, file_names_->size() - 1)];
    }
    return pick(in_, plain_texts);
}

std::uint32_t HostileArguments::text_address() {
    if (texts_.empty() || in_.ConsumeIntegralInRange(0, 3) == 0) texts_.push_back(host_->string(text()));
    return texts_[in_.ConsumeIntegralInRange<std::size_t>(0, texts_.size() - 1)].address;
}

void HostileArguments::release_text() {
    if (texts_.empty()) return;
    const std::size_t i = in_.ConsumeIntegralInRange<std::size_t>(0, texts_.size() - 1);
    released_.push_back(texts_[i].address);
    host_->release_string(texts_[i]);
    texts_.erase(texts_.begin() + static_cast<std::ptrdiff_t>(i));
}

std::uint32_t HostileArguments::block(std::size_t bytes) {
    const std::size_t words = (bytes + sizeof(std::int32_t) - 1) / sizeof(std::int32_t);
    const std::uint32_t address = host_->allocate(words * sizeof(std::int32_t));
    auto* at = reinterpret_cast<std::int32_t*>(static_cast<std::uintptr_t>(address));
    for (std::size_t i = 0; i < words; ++i) at[i] = i < made_words ? number() : at[i % made_words];
    return address;
}

std::uint32_t HostileArguments::pointer() {
    switch (in_.ConsumeIntegralInRange(0, 3)) {
        case 0:
            return 0;
        case 1:
            return text_address();
        case 2:
            if (!globals_.empty()) {
                const host::ScalarField& g = globals_[in_.ConsumeIntegralInRange<std::size_t>(0, globals_.size() - 1)];
                return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(
                    static_cast<std::uint8_t*>(host_->api().global_memory_base) + g.offset));
            }
            return 0;
        default:
            return block(pick(in_, block_elements) * sizeof(std::int32_t));
    }
}

const host::TypeLayout& HostileArguments::layout(std::string_view type) {
    auto it = layouts_.find(type);
    if (it == layouts_.end()) it = layouts_.emplace(std::string(type), *host_->type_layout(type)).first;
    return it->second;
}

void HostileArguments::fill(std::uint8_t* at, const host::ScalarField& scalar) {
    std::uint8_t* field = at + scalar.offset;
    switch (scalar.code) {
        case 'F': {
            const float v = real();
            std::memcpy(field, &v, sizeof v);
            break;
        }
        case 'D': {
            const double v = wide();
            std::memcpy(field, &v, sizeof v);
            break;
        }
        case 'P': {
            const std::uint32_t v = pointer();
            std::memcpy(field, &v, sizeof v);
            break;
        }
        default: {
            const std::int32_t v = number();
            std::memcpy(field, &v, sizeof v);
        }
    }
}

void HostileArguments::fill(std::uint8_t* at, const host::TypeLayout& layout) {
    for (const host::ScalarField& scalar : layout.scalars) fill(at, scalar);
}

host::Argument HostileArguments::argument(std::string_view code) {
    if (code == "I" || code == "V") return number();
    if (code == "DW") return static_cast<std::uint32_t>(number());
    if (code == "W") return static_cast<std::uint16_t>(number());
    if (code == "F") return real();
    if (code == "D") return wide();
    if (code == "S") {
        if (!texts_.empty() && in_.ConsumeBool()) {
            return texts_[in_.ConsumeIntegralInRange<std::size_t>(0, texts_.size() - 1)];
        }
        return text();
    }
    const std::string_view type = host::struct_type_of(code);
    if (code.starts_with("T(")) {
        const host::TypeLayout& l = layout(type);
        host::Struct s{std::string(type), std::vector<std::byte>(static_cast<std::size_t>(l.size)), {}};
        fill(reinterpret_cast<std::uint8_t*>(s.bytes.data()), l);
        return s;
    }
    // A text buffer is a host string, which the function writes into.
    if (code == "SP") return host::HostString{text_address()};
    // A pointer: null now and then, else a block that holds what its code names.
    if (in_.ConsumeIntegralInRange(0, 15) == 0) return host::Pointer{std::string(code), 0, 0};
    if (code.starts_with("TP(")) {
        const host::TypeLayout& l = layout(type);
        const std::uint32_t address = host_->allocate(static_cast<std::size_t>(l.size));
        fill(reinterpret_cast<std::uint8_t*>(static_cast<std::uintptr_t>(address)), l);
        return host::Pointer{std::string(code), address, 0};
    }
    const std::int32_t size =
        code == "VP" ? pick(in_, void_element_sizes) : static_cast<std::int32_t>(element_size(code));
    const std::size_t count = pick(in_, block_elements);
    const std::size_t bytes = std::max<std::size_t>(count * static_cast<std::size_t>(size), sizeof(std::int32_t));
    return host::Pointer{std::string(code), block(bytes), size};
}

void HostileArguments::note(const host::CallResult& result) {
    if (result.kind == host::CallResult::Kind::int_) note_id(result.int_value);
}

void HostileArguments::note_id(std::int32_t id) {
    if (id == INT_MIN) return;
    if (results_.size() == kept_results) results_.erase(results_.begin());
    results_.push_back(id);
}

void HostileArguments::note_process(ProcessId process) { processes_.push_back(process); }

}  // namespace qzv::fuzz
