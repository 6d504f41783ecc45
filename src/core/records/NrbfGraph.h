#pragma once
// Internal to the record codec: the parsed form of a binary object stream, before it is mapped
// to a record. Strings and raw arrays point into the input bytes, so the input must outlive it.
#include "base/Result.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace bb::nrbf {

enum class RecordType : std::uint8_t {
    Header = 0,
    ClassWithId = 1,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleString = 17,
};

enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

inline constexpr std::uint8_t kPrimBoolean = 1;
inline constexpr std::uint8_t kPrimInt32 = 8;

struct MemberInfo {
    std::string_view name;
    BinaryType type = BinaryType::Primitive;
    std::uint8_t primitive = 0;  // for Primitive and PrimitiveArray
    std::string_view className;  // for SystemClass and Class
};

struct ClassInfo {
    std::string_view name;
    bool system = false;  // a class of the platform's core library, written without a library
    std::vector<MemberInfo> members;
};

struct Value {
    enum class Kind : std::uint8_t { Null, Int, Bool, Ref };
    Kind kind = Kind::Null;
    std::int32_t v = 0;  // the int, the bool (0 or 1) or the referenced object id
};

/// A non-null element of a string or object array. Arrays keep only these, so a run of nulls
/// costs no memory however long it claims to be.
struct Element {
    std::uint32_t index = 0;
    Value value;
};

struct Object {
    enum class Kind : std::uint8_t { Class, String, PrimitiveArray, StringArray, ObjectArray };
    Kind kind = Kind::Class;
    std::int32_t id = 0;
    std::uint32_t offset = 0;      // where the object's record starts
    std::uint32_t classIndex = 0;  // Class: index into Graph::classes
    std::uint32_t first = 0;       // Class, primitive ObjectArray: first slot in Graph::values;
                                   // StringArray, other ObjectArray: first of Graph::elements
    std::uint32_t count = 0;       // member or element count
    std::uint32_t stored = 0;      // StringArray, other ObjectArray: how many elements are not null
    std::string_view text;         // String
    std::uint8_t primitive = 0;    // PrimitiveArray: element type; its raw values follow `raw`
    const std::uint8_t* raw = nullptr;
    BinaryType elementType = BinaryType::Object;  // ObjectArray
    std::string_view elementClass;                // ObjectArray of a class
};

struct Graph {
    std::span<const std::uint8_t> bytes;
    std::vector<ClassInfo> classes;
    std::vector<Object> objects;
    std::vector<Value> values;
    std::vector<Element> elements;
    // Object ids are normally small and dense, so most are found by index; others by hash.
    std::vector<std::uint32_t> denseIndex;  // id -> object index + 1, 0 when absent
    std::unordered_map<std::int32_t, std::uint32_t> sparseIndex;
    std::int32_t rootId = 0;

    /// The object with this id, or null.
    const Object* find(std::int32_t id) const {
        if (id > 0 && static_cast<std::size_t>(id) < denseIndex.size()) {
            std::uint32_t i = denseIndex[static_cast<std::size_t>(id)];
            return i ? &objects[i - 1] : nullptr;
        }
        auto it = sparseIndex.find(id);
        return it == sparseIndex.end() ? nullptr : &objects[it->second];
    }
    std::uint32_t indexOf(const Object& o) const { return static_cast<std::uint32_t>(&o - objects.data()); }
    /// The non-null elements of a string array or of an object array of records, by index.
    std::span<const Element> elementsOf(const Object& o) const { return {elements.data() + o.first, o.stored}; }
};

/// True when the text is well-formed UTF-8; fast for plain ASCII such as Base64 pictures.
bool validText(std::string_view text);

/// Reads one stream from the first byte up to its end record. Never trusts a length or a count:
/// every claim is checked against the bytes that are left before anything is allocated, so what
/// the graph holds is bounded by a small multiple of the input size.
Result<Graph> parse(std::span<const std::uint8_t> bytes);

} // namespace bb::nrbf
