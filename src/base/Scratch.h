#pragma once
// A buffer of bytes for one piece of work, not zeroed when made (the work writes every byte it
// reads). A large one that the work writes whole is mapped with its pages already in, one call
// to the system instead of a page fault per 4 KiB: for the 8 MB of a phone's screen that is
// about two of the fifteen milliseconds of its encode.
#include <cstddef>
#include <cstdint>

namespace bb {

class Scratch {
public:
    /// How the buffer is used: written whole (its pages are brought in at once), or written only
    /// in part (the pages never written are never touched).
    enum class Use { Whole, Part };

    Scratch() = default;
    /// Throws std::bad_alloc when the memory is not there.
    explicit Scratch(std::size_t size, Use use = Use::Whole);
    ~Scratch();
    Scratch(Scratch&& other) noexcept;
    Scratch& operator=(Scratch&& other) noexcept;
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    std::uint8_t* data() { return m_data; }
    const std::uint8_t* data() const { return m_data; }
    std::size_t size() const { return m_size; }

private:
    void release();
    std::uint8_t* m_data = nullptr;
    std::size_t m_size = 0;
    bool m_mapped = false;
};

} // namespace bb
