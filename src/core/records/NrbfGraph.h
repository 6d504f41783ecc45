#pragma once
// Internal to the record codec: the parsed form of a binary object stream, before it is mapped
// to a record. Strings and raw arrays point into the input bytes, so the input must outlive it.
#include "base/Result.h"

#include <cstddef>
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
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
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

// The primitive types of the format (the codes of its member and array type information).
inline constexpr std::uint8_t kPrimBoolean = 1;
inline constexpr std::uint8_t kPrimByte = 2;
inline constexpr std::uint8_t kPrimChar = 3;  // one UTF-16 unit written as UTF-8: 1 to 3 bytes
inline constexpr std::uint8_t kPrimDecimal = 5;  // written as its text, length-prefixed
inline constexpr std::uint8_t kPrimDouble = 6;
inline constexpr std::uint8_t kPrimInt16 = 7;
inline constexpr std::uint8_t kPrimInt32 = 8;
inline constexpr std::uint8_t kPrimInt64 = 9;
inline constexpr std::uint8_t kPrimSByte = 10;
inline constexpr std::uint8_t kPrimSingle = 11;
inline constexpr std::uint8_t kPrimTimeSpan = 12;
inline constexpr std::uint8_t kPrimDateTime = 13;
inline constexpr std::uint8_t kPrimUInt16 = 14;
inline constexpr std::uint8_t kPrimUInt32 = 15;
inline constexpr std::uint8_t kPrimUInt64 = 16;

/// The bytes one value of a primitive type takes; 0 for the two whose size varies (Char and
/// Decimal) and for codes that are no primitive type a member or array can have.
std::size_t fixedSize(std::uint8_t primitive);
/// True for a primitive type a member or array can have.
bool isPrimitive(std::uint8_t primitive);
/// The type's name as the format's peers declare it ("float", "int", ...), for messages.
std::string_view primitiveName(std::uint8_t primitive);

/// The primitive type of a record field of type T, for the types records may hold.
template <typename T>
inline constexpr std::uint8_t kPrimitiveOf = 0;
template <>
inline constexpr std::uint8_t kPrimitiveOf<bool> = kPrimBoolean;
template <>
inline constexpr std::uint8_t kPrimitiveOf<std::uint8_t> = kPrimByte;
template <>
inline constexpr std::uint8_t kPrimitiveOf<double> = kPrimDouble;
template <>
inline constexpr std::uint8_t kPrimitiveOf<std::int16_t> = kPrimInt16;
template <>
inline constexpr std::uint8_t kPrimitiveOf<std::int32_t> = kPrimInt32;
template <>
inline constexpr std::uint8_t kPrimitiveOf<std::int64_t> = kPrimInt64;
template <>
inline constexpr std::uint8_t kPrimitiveOf<std::int8_t> = kPrimSByte;
template <>
inline constexpr std::uint8_t kPrimitiveOf<float> = kPrimSingle;
template <>
inline constexpr std::uint8_t kPrimitiveOf<std::uint16_t> = kPrimUInt16;
template <>
inline constexpr std::uint8_t kPrimitiveOf<std::uint32_t> = kPrimUInt32;
template <>
inline constexpr std::uint8_t kPrimitiveOf<std::uint64_t> = kPrimUInt64;
template <typename T>
concept PrimitiveField = kPrimitiveOf<T> != 0;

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
    // Int and Bool hold the value itself; Raw, any other primitive, where its bytes start.
    enum class Kind : std::uint8_t { Null, Int, Bool, Ref, Raw };
    Kind kind = Kind::Null;
    std::uint8_t primitive = 0;  // Raw: its type
    std::int32_t v = 0;  // the int, the bool (0 or 1), the referenced object id or the byte offset
};

/// A non-null element of a string or object array. Arrays keep only these, so a run of nulls
/// costs no memory however long it claims to be.
struct Element {
    std::uint32_t index = 0;
    Value value;
};

struct Object {
    enum class Kind : std::uint8_t { Class, String, PrimitiveArray, StringArray, ObjectArray };
    // The small fields first and the text shared by the two kinds that have one: a movie of many
    // small frames is tens of thousands of objects, and this is most of what its parsing holds.
    Kind kind = Kind::Class;
    std::uint8_t primitive = 0;    // PrimitiveArray, primitive ObjectArray: element type
    BinaryType elementType = BinaryType::Object;  // ObjectArray
    bool single = true;            // ObjectArray: one dimension from 0 (not jagged, rectangular or
                                   // offset)
    std::int32_t id = 0;
    std::uint32_t offset = 0;      // where the object's record starts
    std::uint32_t classIndex = 0;  // Class: index into Graph::classes
    std::uint32_t first = 0;       // Class: first slot in Graph::values;
                                   // StringArray, non-primitive ObjectArray: first of Graph::elements
    std::uint32_t count = 0;       // member or element count
    std::uint32_t stored = 0;      // StringArray, other ObjectArray: how many elements are not null
    // Where in the input the text or the raw values start, and the text's length in bytes, rather
    // than a view and a pointer: 36 bytes an object instead of 56 (Graph::textOf, Graph::rawOf).
    std::uint32_t at = 0;          // String: its text; ObjectArray of a class: the class's name;
                                   // PrimitiveArray, primitive ObjectArray: the raw values
    std::uint32_t length = 0;      // String, ObjectArray of a class: the text's bytes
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
    /// A string's text, or the class name of an object array's elements.
    std::string_view textOf(const Object& o) const {
        return {reinterpret_cast<const char*>(bytes.data()) + o.at, o.length};
    }
    /// The raw values of a primitive array.
    const std::uint8_t* rawOf(const Object& o) const { return bytes.data() + o.at; }
    std::uint32_t indexOf(const Object& o) const { return static_cast<std::uint32_t>(&o - objects.data()); }
    /// The non-null elements of a string array or of an object array of records, by index.
    /// (A primitive ObjectArray keeps its values raw, as a PrimitiveArray does.)
    std::span<const Element> elementsOf(const Object& o) const { return {elements.data() + o.first, o.stored}; }
};

/// True when the text is well-formed UTF-8; fast for plain ASCII such as Base64 pictures.
bool validText(std::string_view text);

/// Reads one stream from the first byte up to its end record. Never trusts a length or a count:
/// every claim is checked against the bytes that are left before anything is allocated, so what
/// the graph holds is bounded by a small multiple of the input size.
/// `storage`: a graph whose vectors are reused for this one (what it held is dropped, its room
/// kept), so that decoding file after file on one thread does not give memory back and fault it
/// in again each time.
Result<Graph> parse(std::span<const std::uint8_t> bytes, Graph&& storage = {});
/// Empties a graph for parse() to reuse and says how many bytes of room it keeps.
std::size_t clearForReuse(Graph& g);

} // namespace bb::nrbf
