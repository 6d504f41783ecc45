#pragma once
// A value kept in memory XOR-scrambled with a per-process key, so that a memory scanner cannot
// find the plain number. It converts to and from the plain value; nothing else depends on its form.
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace bb {

std::uint64_t scrambleKey();

template <typename T>
class Scrambled {
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= 8);

public:
    Scrambled(T value = T{}) { set(value); }
    Scrambled& operator=(T value) { set(value); return *this; }
    operator T() const { return get(); }
    T get() const {
        std::uint64_t bits = m_bits ^ scrambleKey();
        T value;
        std::memcpy(&value, &bits, sizeof(T));
        return value;
    }

private:
    void set(T value) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof(T));
        m_bits = bits ^ scrambleKey();
    }
    std::uint64_t m_bits = 0;
};

} // namespace bb
