// A 32-bit address into script memory.
//
// A game program's memory keeps its 32-bit layout: wherever script data holds an address (a process id, a string
// returned as an int, a pointer field of a script type), it holds four bytes. Script memory is mapped below 2 GiB,
// so such an address is simply a pointer that fits. This type is the one place where the two convert.
#pragma once

#include <cstdint>
#include <type_traits>

namespace qzv {

template <class T>
class script_ptr {
public:
    constexpr script_ptr() = default;

    // The caller vouches that `pointer` lies in script memory (or is null); see platform/script_memory.
    static script_ptr from(T* pointer) {
        script_ptr p;
        p.address_ = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(pointer));
        return p;
    }
    static constexpr script_ptr from_address(std::uint32_t address) {
        script_ptr p;
        p.address_ = address;
        return p;
    }

    T* get() const { return reinterpret_cast<T*>(static_cast<std::uintptr_t>(address_)); }
    T* operator->() const { return get(); }
    template <class U = T>
    requires(!std::is_void_v<U>) U& operator*() const { return *get(); }
    constexpr std::uint32_t address() const { return address_; }
    constexpr explicit operator bool() const { return address_ != 0; }
    friend constexpr bool operator==(script_ptr, script_ptr) = default;

private:
    std::uint32_t address_ = 0;
};

static_assert(sizeof(script_ptr<int>) == 4);

}  // namespace qzv
