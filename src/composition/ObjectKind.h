#pragma once
// The kinds of object a scene holds and the layers they are drawn in: the words the scene
// document, its record and its nodes share. What each kind is made of lives in one table
// (KindTraits.h).
#include <cstddef>
#include <cstdint>

namespace bb::composition {

/// The six kinds, in the order the record keeps their arrays (and the editor its tabs 0, 3 … 7).
enum class ObjectKind : std::uint8_t { Avatar, Item, Animal, Cartoon, Bubble, Letter };
inline constexpr std::size_t kKindCount = 6;

/// The three containers objects are drawn in, back to front. Each numbers its own stacking keys.
enum class Layer : std::uint8_t { Scene, Cartoon, Letter };
inline constexpr std::size_t kLayerCount = 3;

} // namespace bb::composition
