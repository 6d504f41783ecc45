// Reads a binary object stream into a Graph. The input is hostile until proven otherwise: every
// length is checked against the bytes left, nesting is bounded, and nothing is allocated for a
// claim before the bytes that back it are known to be there: a member value or a primitive takes
// at least one byte, so slots are reserved only up to the bytes left; arrays keep only their
// non-null elements, so a run of nulls that claims millions of elements in five bytes costs
// nothing. What the reader holds thus grows with the bytes it has read, never with the claims.
#include "core/records/NrbfGraph.h"

#include "base/Utf8.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace bb::nrbf {
namespace {

// Inline objects may nest inside member values; a real record file nests at most twice.
constexpr int kMaxDepth = 32;

} // namespace

bool validText(std::string_view s) {
    const char* p = s.data();
    std::size_t n = s.size(), i = 0;
    // Four words a step: a picture's Base64 text is most of a record file, and one test and
    // branch per 32 bytes keeps this at memory speed wherever the compiler places the loop.
    for (; i + 32 <= n; i += 32) {
        std::uint64_t w[4];
        std::memcpy(w, p + i, 32);
        if ((w[0] | w[1] | w[2] | w[3]) & 0x8080808080808080ull) return utf8::valid(s.substr(i));
    }
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        if (w & 0x8080808080808080ull) return utf8::valid(s.substr(i));
    }
    for (; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) & 0x80) return utf8::valid(s.substr(i));
    return true;
}

std::size_t fixedSize(std::uint8_t prim) {
    switch (prim) {
    case kPrimBoolean:
    case kPrimByte:
    case kPrimSByte: return 1;
    case kPrimInt16:
    case kPrimUInt16: return 2;
    case kPrimInt32:
    case kPrimUInt32:
    case kPrimSingle: return 4;
    case kPrimDouble:
    case kPrimInt64:
    case kPrimUInt64:
    case kPrimTimeSpan:
    case kPrimDateTime: return 8;
    default: return 0;
    }
}

bool isPrimitive(std::uint8_t prim) { return fixedSize(prim) || prim == kPrimChar || prim == kPrimDecimal; }

std::string_view primitiveName(std::uint8_t prim) {
    switch (prim) {
    case kPrimBoolean: return "bool";
    case kPrimByte: return "byte";
    case kPrimChar: return "char";
    case kPrimDecimal: return "decimal";
    case kPrimDouble: return "double";
    case kPrimInt16: return "short";
    case kPrimInt32: return "int";
    case kPrimInt64: return "long";
    case kPrimSByte: return "sbyte";
    case kPrimSingle: return "float";
    case kPrimTimeSpan: return "TimeSpan";
    case kPrimDateTime: return "DateTime";
    case kPrimUInt16: return "ushort";
    case kPrimUInt32: return "uint";
    case kPrimUInt64: return "ulong";
    default: return "unknown primitive";
    }
}

namespace {

// The largest tick count a date can hold (the last tick of the year 9999).
constexpr std::uint64_t kMaxDateTicks = 3155378975999999999ull;

class Parser {
public:
    Parser(std::span<const std::uint8_t> bytes, Graph&& storage)
        : m_d(bytes), m_denseIds(bytes.size() / 5), m_g(std::move(storage)) {
        clearForReuse(m_g);
        m_g.bytes = bytes;
    }

    Result<Graph> run() {
        if (!header() || !body()) return Error{m_error};
        // The root id stands at byte 1, right after the header's type byte, but its object comes
        // later, so it can be looked up only when the whole stream has been read.
        if (!m_g.find(m_g.rootId))
            return Error{"byte 1: the root object " + std::to_string(m_g.rootId) + " is not in the stream"};
        return std::move(m_g);
    }

private:
    // The failures are kept out of line, so that the readers below inline into every loop: a
    // movie of many small frames is tens of thousands of objects, each a few ids and counts.
    [[gnu::noinline, gnu::cold]] bool fail(std::size_t at, const std::string& msg) {
        if (m_error.empty()) m_error = "byte " + std::to_string(at) + ": " + msg;
        return false;
    }
    [[gnu::noinline, gnu::cold]] bool cutShort(const char* what) {
        return fail(m_pos, std::string("file cut short in ") + what);
    }
    bool need(std::size_t n, const char* what) {
        if (m_d.size() - m_pos < n) [[unlikely]]
            return cutShort(what);
        return true;
    }
    std::size_t left() const { return m_d.size() - m_pos; }
    std::uint64_t u64At(std::size_t at) const {
        std::uint64_t v = 0;
        for (int k = 7; k >= 0; --k) v = v << 8 | m_d[at + static_cast<std::size_t>(k)];
        return v;
    }

    bool u8(std::uint8_t& v, const char* what) {
        if (!need(1, what)) return false;
        v = m_d[m_pos++];
        return true;
    }
    bool i32(std::int32_t& v, const char* what) {
        if (!need(4, what)) return false;
        std::uint32_t u = static_cast<std::uint32_t>(m_d[m_pos]) | static_cast<std::uint32_t>(m_d[m_pos + 1]) << 8 |
                          static_cast<std::uint32_t>(m_d[m_pos + 2]) << 16 |
                          static_cast<std::uint32_t>(m_d[m_pos + 3]) << 24;
        v = static_cast<std::int32_t>(u);
        m_pos += 4;
        return true;
    }
    bool count(std::int32_t& v, const char* what) {
        std::size_t at = m_pos;
        if (!i32(v, what)) return false;
        if (v < 0) [[unlikely]]
            return negative(at, what, v);
        return true;
    }
    [[gnu::noinline, gnu::cold]] bool negative(std::size_t at, const char* what, std::int32_t v) {
        return fail(at, std::string("negative ") + what + " " + std::to_string(v));
    }
    // A length-prefixed UTF-8 string: 7 bits per byte, least significant first, at most 5 bytes.
    bool str(std::string_view& out, const char* what) {
        std::size_t at = m_pos;
        std::uint64_t len = 0;
        for (int shift = 0;; shift += 7) {
            std::uint8_t b;
            if (!u8(b, what)) return false;
            if (shift == 28 && (b & 0xF8)) return fail(at, std::string("bad length prefix of ") + what);
            len |= static_cast<std::uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) break;
        }
        if (len > left())
            return fail(at, std::string(what) + " claims " + std::to_string(len) + " bytes but only " +
                                std::to_string(left()) + " are left");
        out = std::string_view(reinterpret_cast<const char*>(m_d.data() + m_pos), static_cast<std::size_t>(len));
        if (!validText(out)) return fail(at, std::string(what) + " is not valid UTF-8");
        m_pos += static_cast<std::size_t>(len);
        return true;
    }

    // A string held by an object: where its text starts and how long it is.
    bool text(Object& o, const char* what) {
        std::string_view t;
        if (!str(t, what)) return false;
        o.at = static_cast<std::uint32_t>(reinterpret_cast<const std::uint8_t*>(t.data()) - m_d.data());
        o.length = static_cast<std::uint32_t>(t.size());
        return true;
    }

    // Slots for n values that each take at least one byte of what is left.
    bool reserveSlots(std::size_t n, std::size_t at, std::uint32_t& first) {
        // The n slots are contiguous and start out as nulls. Growing the vector may move it, so
        // callers keep the index in first and not a pointer or reference to a slot.
        if (n > left())
            return fail(at, "an array or class claims " + std::to_string(n) + " entries, more than the file can hold");
        first = static_cast<std::uint32_t>(m_g.values.size());
        m_g.values.resize(m_g.values.size() + n);
        return true;
    }

    [[gnu::noinline, gnu::cold]] bool usedTwice(std::size_t at, std::int32_t id) {
        return fail(at, "object id " + std::to_string(id) + " is used twice");
    }

    bool registerObject(Object o, std::size_t at, std::uint32_t& index) {
        if (o.id == 0) return fail(at, "object id 0");
        index = static_cast<std::uint32_t>(m_g.objects.size());
        // Every object takes at least five bytes, so ids of a real stream stay below a fifth of its
        // size; larger ids go to the hash map, so the dense table never outgrows the input. An id
        // is always looked up in the one of the two its value sends it to, so a repeat is found
        // where it is stored.
        if (o.id > 0 && static_cast<std::size_t>(o.id) <= m_denseIds) {
            auto id = static_cast<std::size_t>(o.id);
            if (id >= m_g.denseIndex.size())
                m_g.denseIndex.resize(std::min(m_denseIds + 1, std::max(id + 1, m_g.denseIndex.size() * 2)), 0);
            std::uint32_t& slot = m_g.denseIndex[id];
            if (slot) return usedTwice(at, o.id);
            slot = index + 1;
        } else if (!m_g.sparseIndex.emplace(o.id, index).second) {
            return usedTwice(at, o.id);
        }
        if (m_g.objects.size() == m_g.objects.capacity()) growObjects();
        m_g.objects.push_back(o);
        return true;
    }

    // Room for the objects the rest of the stream would hold at the density seen so far (a movie
    // of many small frames is alike from end to end), at least half as much again and at most
    // what the bytes left can hold: a few moves where doubling would make a dozen, and rarely
    // much more room than the stream fills.
    void growObjects() {
        const std::size_t n = m_g.objects.size();
        const std::size_t ahead = n * left() / std::max<std::size_t>(m_pos, 1);
        const std::size_t most = n + left() / 5 + 1;
        m_g.objects.reserve(std::min(most, std::max(n + n / 2 + 16, n + ahead + ahead / 8 + 16)));
    }

    bool header() {
        std::uint8_t type;
        if (!u8(type, "the stream header")) return false;
        if (type != static_cast<std::uint8_t>(RecordType::Header))
            return fail(0, "not a record file: it does not start with a stream header");
        std::int32_t headerId, major, minor;
        // The header is a type byte and four ints, 17 bytes in all, so the major version starts at
        // byte 9. The header id is read only to move the cursor past it.
        if (!i32(m_g.rootId, "the stream header") || !i32(headerId, "the stream header") ||
            !i32(major, "the stream header") || !i32(minor, "the stream header"))
            return false;
        if (major != 1 || minor != 0)
            return fail(9, "unsupported stream version " + std::to_string(major) + "." + std::to_string(minor));
        return true;
    }

    bool body() {
        for (;;) {
            std::size_t at = m_pos;
            std::uint8_t type;
            if (!need(1, "the stream: it has no end record")) return false;
            type = m_d[m_pos++];
            switch (static_cast<RecordType>(type)) {
            case RecordType::MessageEnd: return true;
            case RecordType::BinaryLibrary:
                if (!library(at)) return false;
                break;
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes:
            case RecordType::BinaryObjectString:
            case RecordType::BinaryArray:
            case RecordType::ArraySinglePrimitive:
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString: {
                std::int32_t id;
                if (!object(type, at, 0, id)) return false;
                break;
            }
            default: return fail(at, "unexpected record type " + std::to_string(type) + " between objects");
            }
        }
    }

    bool library(std::size_t at) {
        std::int32_t id;
        std::string_view name;
        if (!i32(id, "a library record") || !str(name, "a library name")) return false;
        // Only the id is kept, for knownLibrary to check. The name is read to validate it and to
        // reach the next record.
        if (!m_libraries.emplace(id, true).second) return fail(at, "library id " + std::to_string(id) + " is used twice");
        return true;
    }

    bool knownLibrary(std::int32_t id, std::size_t at) {
        if (m_libraries.count(id)) return true;
        return fail(at, "library " + std::to_string(id) + " is named before its library record");
    }

    // Class name, member names, member types and their additional information.
    bool classInfo(ClassInfo& info, std::size_t at) {
        std::int32_t n;
        if (!str(info.name, "a class name") || !count(n, "member count")) return false;
        if (static_cast<std::size_t>(n) > left() / 2)
            return fail(at, "class " + std::string(info.name) + " claims " + std::to_string(n) + " members");
        info.members.resize(static_cast<std::size_t>(n));
        for (auto& m : info.members)
            if (!str(m.name, "a member name")) return false;
        // Sorted names show a repeat as neighbours: linear-logarithmic time however many members
        // a class claims (comparing each with every other froze the app on large hostile files).
        m_names.clear();
        for (const auto& m : info.members) m_names.push_back(m.name);
        std::sort(m_names.begin(), m_names.end());
        if (auto dup = std::adjacent_find(m_names.begin(), m_names.end()); dup != m_names.end())
            return fail(at, "class " + std::string(info.name) + " names member " + std::string(*dup) + " twice");
        for (auto& m : info.members) {
            std::size_t tat = m_pos;
            std::uint8_t t;
            if (!u8(t, "member types")) return false;
            if (t > static_cast<std::uint8_t>(BinaryType::PrimitiveArray))
                return fail(tat, "unknown member type " + std::to_string(t) + " of " + std::string(m.name));
            m.type = static_cast<BinaryType>(t);
        }
        for (auto& m : info.members) {
            std::size_t aat = m_pos;
            switch (m.type) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                if (!u8(m.primitive, "member type information")) return false;
                if (!isPrimitive(m.primitive))
                    return fail(aat, "unsupported primitive type " + std::to_string(m.primitive) + " of member " +
                                         std::string(m.name));
                break;
            case BinaryType::SystemClass:
                if (!str(m.className, "a member's class name")) return false;
                break;
            case BinaryType::Class: {
                std::int32_t lib;
                if (!str(m.className, "a member's class name") || !i32(lib, "a member's library id")) return false;
                if (!knownLibrary(lib, aat)) return false;
                break;
            }
            default: break;
            }
        }
        return true;
    }

    // One primitive value, written without a record. Int and bool values are kept; the others
    // are checked and kept as where their bytes start.
    bool primitive(std::uint8_t prim, Value& out) {
        std::size_t at = m_pos;
        if (prim == kPrimInt32) {
            out.kind = Value::Kind::Int;
            return i32(out.v, "an int value");
        }
        if (prim == kPrimBoolean) {
            std::uint8_t b;
            if (!u8(b, "a bool value")) return false;
            if (b > 1) return fail(at, "bool value " + std::to_string(b) + " is neither 0 nor 1");
            out.kind = Value::Kind::Bool;
            out.v = b;
            return true;
        }
        out.kind = Value::Kind::Raw;
        out.primitive = prim;
        out.v = static_cast<std::int32_t>(at);
        return primitives(prim, 1);
    }

    // Checks n raw values of a primitive type from here and steps past them. A bool is 0 or 1, a
    // char one UTF-8 sequence of a UTF-16 unit, a decimal its text, a date within the calendar.
    bool primitives(std::uint8_t prim, std::size_t n) {
        const std::size_t at = m_pos;
        if (std::size_t size = fixedSize(prim)) {
            // n is below 2^31 and size at most 8: the product cannot overflow, and it spares
            // a division for every value and array.
            if (n * size > left()) {
                // The message is made only when it is needed: this runs for every value and array.
                if (n == 1) return need(size, (std::string("a ") + std::string(primitiveName(prim)) + " value").c_str());
                return fail(at, "array of " + std::to_string(n) + " elements is longer than the file");
            }
            const std::uint8_t* p = m_d.data() + m_pos;
            if (prim == kPrimBoolean) {
                for (std::size_t i = 0; i < n; ++i)
                    if (p[i] > 1) return fail(at + i, "bool array element is neither 0 nor 1");
            } else if (prim == kPrimDateTime) {
                for (std::size_t i = 0; i < n; ++i)
                    if ((u64At(at + 8 * i) & 0x3fffffffffffffffull) > kMaxDateTicks)
                        return fail(at + 8 * i, "a date past the year 9999");
            }
            m_pos += size * n;
            return true;
        }
        // Each value of the other two takes at least a byte.
        if (n > left()) return fail(at, "array of " + std::to_string(n) + " elements is longer than the file");
        for (std::size_t i = 0; i < n; ++i) {
            std::size_t vat = m_pos;
            if (prim == kPrimChar) {
                std::uint8_t lead = m_d[m_pos];
                std::size_t len = lead < 0x80 ? 1 : lead >= 0xc2 && lead < 0xe0 ? 2 : lead >= 0xe0 && lead < 0xf0 ? 3 : 0;
                if (!len || len > left() ||
                    !utf8::valid(std::string_view(reinterpret_cast<const char*>(m_d.data() + m_pos), len)))
                    return fail(vat, "a char that is not one UTF-8 character of up to three bytes");
                m_pos += len;
            } else {
                std::string_view text;
                if (!str(text, "a decimal value")) return false;
                if (!decimalText(text)) return fail(vat, "a decimal value that is not a number");
            }
        }
        return true;
    }

    // A decimal's text as the platform writes it: an optional minus sign, digits and at most one
    // decimal point.
    static bool decimalText(std::string_view t) {
        std::size_t i = !t.empty() && t[0] == '-' ? 1 : 0;
        bool digit = false, point = false;
        for (; i < t.size(); ++i) {
            if (t[i] >= '0' && t[i] <= '9') digit = true;
            else if (t[i] == '.' && !point) point = true;
            else return false;
        }
        return digit;
    }

    // One value written as a record: null, a reference, or an object written in place. Null runs
    // are only allowed where `run` can take them (array elements); they report their length.
    bool valueRecord(Value& out, int depth, std::size_t* run, std::size_t runRoom) {
        for (;;) {
            std::size_t at = m_pos;
            std::uint8_t type;
            if (!u8(type, "a value")) return false;
            switch (static_cast<RecordType>(type)) {
            case RecordType::BinaryLibrary:
                if (!library(at)) return false;
                continue;
            case RecordType::ObjectNull:
                out = Value{};
                if (run) *run = 1;
                return true;
            case RecordType::MemberPrimitiveTyped: {
                // A primitive where the type allows any object (an object member or element).
                std::uint8_t prim;
                if (!u8(prim, "a typed primitive")) return false;
                if (!isPrimitive(prim)) return fail(at, "unsupported primitive type " + std::to_string(prim));
                if (run) *run = 1;
                return primitive(prim, out);
            }
            case RecordType::MemberReference:
                out.kind = Value::Kind::Ref;
                if (!i32(out.v, "a reference")) return false;
                if (out.v == 0) return fail(at, "reference to object id 0");
                return true;
            case RecordType::ObjectNullMultiple256:
            case RecordType::ObjectNullMultiple: {
                if (!run) return fail(at, "a run of nulls outside an array");
                std::int32_t n;
                if (type == static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256)) {
                    std::uint8_t b;
                    if (!u8(b, "a null run")) return false;
                    n = b;
                } else if (!i32(n, "a null run")) {
                    return false;
                }
                if (n < 1 || static_cast<std::size_t>(n) > runRoom)
                    return fail(at, "a run of " + std::to_string(n) + " nulls where " + std::to_string(runRoom) +
                                        " array elements are left");
                out = Value{};
                *run = static_cast<std::size_t>(n);
                return true;
            }
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes:
            case RecordType::BinaryObjectString:
            case RecordType::BinaryArray:
            case RecordType::ArraySinglePrimitive:
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString:
                out.kind = Value::Kind::Ref;
                if (run) *run = 1;
                return object(type, at, depth + 1, out.v);
            case RecordType::MessageEnd: return fail(at, "the stream ends inside an object");
            default: return fail(at, "unexpected record type " + std::to_string(type) + " as a value");
            }
        }
    }

    // What a record's members mostly hold, read in line: a reference to an object written later
    // (the frames' arrays and texts), or null. Anything else, and a reference to id 0 (refused
    // there), is left to valueRecord.
    bool reference(Value& out) {
        if (left() >= 5 && m_d[m_pos] == static_cast<std::uint8_t>(RecordType::MemberReference)) {
            const std::uint8_t* p = m_d.data() + m_pos + 1;
            const auto id = static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                                                      static_cast<std::uint32_t>(p[2]) << 16 |
                                                      static_cast<std::uint32_t>(p[3]) << 24);
            if (id == 0) return false;
            out.kind = Value::Kind::Ref;
            out.v = id;
            m_pos += 5;
            return true;
        }
        if (left() >= 1 && m_d[m_pos] == static_cast<std::uint8_t>(RecordType::ObjectNull)) {
            out = Value{};
            ++m_pos;
            return true;
        }
        return false;
    }

    // Array elements that are written as records, with null runs. Only the non-null ones are
    // kept; they are gathered apart first because nested arrays add elements of their own.
    // They are gathered on a stack of the parser's (nested arrays push theirs above and take
    // them off before this one goes on), so that an array costs no allocation of its own.
    bool elements(std::uint32_t objIndex, std::size_t n, int depth) {
        const std::size_t mine = m_gathered.size();
        std::size_t i = 0;
        while (i < n) {
            Value v;
            std::size_t run = 1;
            if (!valueRecord(v, depth, &run, n - i)) return false;
            if (v.kind == Value::Kind::Null) {
                i += run;
            } else {
                m_gathered.push_back({static_cast<std::uint32_t>(i), v});
                ++i;
            }
        }
        Object& o = m_g.objects[objIndex];
        o.first = static_cast<std::uint32_t>(m_g.elements.size());
        o.stored = static_cast<std::uint32_t>(m_gathered.size() - mine);
        m_g.elements.insert(m_g.elements.end(), m_gathered.begin() + static_cast<std::ptrdiff_t>(mine), m_gathered.end());
        m_gathered.resize(mine);
        return true;
    }

    bool members(std::uint32_t objIndex, std::size_t at, int depth) {
        const std::size_t n = m_g.classes[m_g.objects[objIndex].classIndex].members.size();
        std::uint32_t first = 0;
        if (!reserveSlots(n, at, first)) return false;
        m_g.objects[objIndex].first = first;
        m_g.objects[objIndex].count = static_cast<std::uint32_t>(n);
        const std::uint32_t classIndex = m_g.objects[objIndex].classIndex;
        for (std::size_t i = 0; i < n; ++i) {
            // Nested objects may add classes and move them, so the member is read through indices.
            const MemberInfo& m = m_g.classes[classIndex].members[i];
            const BinaryType type = m.type;
            const std::uint8_t prim = m.primitive;
            Value v;
            if (type == BinaryType::Primitive) {
                if (!primitive(prim, v)) return false;
            } else if (!reference(v) && !valueRecord(v, depth, nullptr, 0)) {
                return false;
            }
            m_g.values[first + i] = v;
        }
        return true;
    }

    bool object(std::uint8_t type, std::size_t at, int depth, std::int32_t& id) {
        if (depth > kMaxDepth) return fail(at, "objects nested too deep");
        Object o;
        o.offset = static_cast<std::uint32_t>(at);
        if (!i32(o.id, "an object id")) return false;
        id = o.id;
        std::uint32_t index;
        switch (static_cast<RecordType>(type)) {
        case RecordType::ClassWithId: {
            std::int32_t metadataId;
            if (!i32(metadataId, "a class reference")) return false;
            const Object* meta = m_g.find(metadataId);
            if (!meta || meta->kind != Object::Kind::Class)
                return fail(at, "class reference to object " + std::to_string(metadataId) +
                                    ", which is not an earlier object with a class record");
            o.kind = Object::Kind::Class;
            o.classIndex = meta->classIndex;
            if (!registerObject(o, at, index)) return false;
            return members(index, at, depth);
        }
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes: {
            ClassInfo info;
            info.system = type == static_cast<std::uint8_t>(RecordType::SystemClassWithMembersAndTypes);
            if (!classInfo(info, at)) return false;
            if (!info.system) {
                std::size_t lat = m_pos;
                std::int32_t lib;
                if (!i32(lib, "a class's library id") || !knownLibrary(lib, lat)) return false;
            }
            o.kind = Object::Kind::Class;
            o.classIndex = static_cast<std::uint32_t>(m_g.classes.size());
            m_g.classes.push_back(std::move(info));
            if (!registerObject(o, at, index)) return false;
            return members(index, at, depth);
        }
        case RecordType::BinaryObjectString:
            o.kind = Object::Kind::String;
            if (!text(o, "a string")) return false;
            return registerObject(o, at, index);
        case RecordType::ArraySinglePrimitive: {
            std::int32_t n;
            if (!count(n, "array length") || !u8(o.primitive, "an array's element type")) return false;
            if (!isPrimitive(o.primitive))
                return fail(at, "unsupported primitive array type " + std::to_string(o.primitive));
            o.kind = Object::Kind::PrimitiveArray;
            o.count = static_cast<std::uint32_t>(n);
            o.at = static_cast<std::uint32_t>(m_pos);
            // The arrays of a scene's positions, scales and rotations hold values that any bytes
            // make: stepped past in line (primitives() says why when they do not fit).
            if ((o.primitive == kPrimInt32 || o.primitive == kPrimSingle) && std::size_t(o.count) * 4 <= left())
                m_pos += std::size_t(o.count) * 4;
            else if (!primitives(o.primitive, o.count))
                return false;
            return registerObject(o, at, index);
        }
        case RecordType::ArraySingleString:
        case RecordType::ArraySingleObject: {
            std::int32_t n;
            if (!count(n, "array length")) return false;
            o.kind = type == static_cast<std::uint8_t>(RecordType::ArraySingleString) ? Object::Kind::StringArray
                                                                                      : Object::Kind::ObjectArray;
            o.count = static_cast<std::uint32_t>(n);
            if (!registerObject(o, at, index)) return false;
            return elements(index, o.count, depth);
        }
        case RecordType::BinaryArray: {
            std::uint8_t kind, et;
            std::int32_t rank;
            if (!u8(kind, "an array's kind") || !i32(rank, "an array's rank")) return false;
            // Single, jagged and rectangular arrays, each also with lower bounds (kinds 3 to 5).
            if (kind > 5 || rank < 1 || (kind % 3 != 2 && rank != 1) || static_cast<std::size_t>(rank) > left() / 4)
                return fail(at, "an array of kind " + std::to_string(kind) + " and rank " + std::to_string(rank));
            std::uint64_t total = 1;
            for (std::int32_t r = 0; r < rank; ++r) {
                std::int32_t n;
                if (!count(n, "array length")) return false;
                total *= static_cast<std::uint64_t>(n);
                if (total > 0x7fffffffu) return fail(at, "an array of more than 2^31 - 1 elements");
            }
            if (kind >= 3) {
                for (std::int32_t r = 0; r < rank; ++r) {
                    std::int32_t lower;
                    if (!i32(lower, "an array's lower bound")) return false;
                }
            }
            if (!u8(et, "an array's element type")) return false;
            if (et > static_cast<std::uint8_t>(BinaryType::PrimitiveArray))
                return fail(at, "unknown array element type " + std::to_string(et));
            o.kind = Object::Kind::ObjectArray;
            o.elementType = static_cast<BinaryType>(et);
            o.single = kind == 0;
            switch (o.elementType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                if (!u8(o.primitive, "an array's element type")) return false;
                if (!isPrimitive(o.primitive)) return fail(at, "unsupported primitive type " + std::to_string(o.primitive));
                break;
            case BinaryType::SystemClass:
                if (!text(o, "an array's element class")) return false;
                break;
            case BinaryType::Class: {
                std::int32_t lib;
                if (!text(o, "an array's element class") || !i32(lib, "an array's library id") ||
                    !knownLibrary(lib, at))
                    return false;
                break;
            }
            default: break;
            }
            o.count = static_cast<std::uint32_t>(total);
            if (o.elementType == BinaryType::Primitive) {
                // Written raw, one value after the other, as a primitive array's.
                o.at = static_cast<std::uint32_t>(m_pos);
                if (!primitives(o.primitive, o.count)) return false;
                return registerObject(o, at, index);
            }
            if (!registerObject(o, at, index)) return false;
            return elements(index, o.count, depth);
        }
        default: return fail(at, "unexpected record type " + std::to_string(type));
        }
    }

    std::span<const std::uint8_t> m_d;
    std::size_t m_denseIds;  // the largest id the dense table takes
    std::size_t m_pos = 0;
    Graph m_g;
    std::string m_error;
    std::unordered_map<std::int32_t, bool> m_libraries;
    std::vector<std::string_view> m_names;  // scratch for the duplicate member check
    std::vector<Element> m_gathered;        // the elements of the arrays being read, innermost last
};

} // namespace

Result<Graph> parse(std::span<const std::uint8_t> bytes, Graph&& storage) {
    if (bytes.size() > 0x7fffffffu) return Error{"record file larger than 2 GB"};
    return Parser(bytes, std::move(storage)).run();
}

std::size_t clearForReuse(Graph& g) {
    g.bytes = {};
    g.classes.clear();
    g.objects.clear();
    g.values.clear();
    g.elements.clear();
    g.denseIndex.clear();
    g.sparseIndex.clear();
    g.rootId = 0;
    return g.classes.capacity() * sizeof(ClassInfo) + g.objects.capacity() * sizeof(Object) +
           g.values.capacity() * sizeof(Value) + g.elements.capacity() * sizeof(Element) +
           g.denseIndex.capacity() * sizeof(std::uint32_t);
}

} // namespace bb::nrbf
