#include "core/records/RecordCodec.h"

#include "core/records/NrbfGraph.h"
#include "core/records/RecordPictures.h"

#include "base/Log.h"
#include "base/Utf8.h"

#include <array>
#include <cstring>
#include <deque>
#include <new>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace bb {
namespace {

using nrbf::BinaryType;
using nrbf::RecordType;
using Kind = nrbf::Object::Kind;
using VKind = nrbf::Value::Kind;

// Only the encoder uses this text, as the library record that the classes it writes refer to by
// id. Mapper does not compare it with the library named in a file.
constexpr std::string_view kLibraryName = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
constexpr std::string_view kListClassName =
    "System.Collections.Generic.List`1[[SSaveData, Assembly-CSharp, Version=0.0.0.0, Culture=neutral, "
    "PublicKeyToken=null]]";
// Decoding matches only this prefix, so a list whose element type names another assembly version
// is still accepted, while the encoder writes the full kListClassName.
constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[SSaveData,";
constexpr std::string_view kFrameArrayClass = "SSaveData[]";

// Every field of a record: the first files' members, then those added since.
template <typename R, typename F>
void forEachField(R& r, F&& f) {
    std::remove_const_t<R>::forEachMember(r, f);
    std::remove_const_t<R>::forEachAddedMember(r, f);
}

template <typename R>
const std::vector<std::string_view>& fieldNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        R r;
        forEachField(r, [&](std::string_view name, auto&) { out.push_back(name); });
        return out;
    }();
    return names;
}

// How many of fieldNames<R>() the first files have; the rest were added since.
template <typename R>
std::size_t originalFieldCount() {
    static const std::size_t n = [] {
        std::size_t out = 0;
        R r;
        R::forEachMember(r, [&](std::string_view, auto&) { ++out; });
        return out;
    }();
    return n;
}

// True when the record holds any of the members added since the first files.
template <typename R>
bool holdsAddedMembers(const R& r) {
    bool any = false;
    R::forEachAddedMember(r, [&](std::string_view, const auto& f) { any = any || f.has_value(); });
    return any;
}

// ---------------------------------------------------------------------------------------------
// Reading within the app's limits.

// What the app keeps of one member: how many array entries and how long a text (or its array's
// texts), in code points.
struct Cap {
    std::size_t entries = SIZE_MAX;
    std::size_t text = SIZE_MAX;
};

// The caps of every field of R, in declaration order.
template <typename R>
const std::vector<Cap>& capsOf() {
    static const std::vector<Cap> caps = [] {
        std::vector<Cap> out;
        for (std::string_view name : fieldNames<R>()) {
            Cap c;
            // Only arrays use the entry cap, so it is set for every member.
            if constexpr (std::is_same_v<R, SSaveData>) {
                // Every avatar array names its kind (SAvatarImage, iAvatarX, bMAvatar, fAvatarScale);
                // the other arrays have an entry per item.
                c.entries = name.find("Avatar") != std::string_view::npos ? limits::kAvatarsPerScene
                                                                          : limits::kItemsPerKind;
                if (name == "sSceneTitle") c.text = limits::kSceneTitleLength;
                if (name == "sSpeechBubbleText") c.text = limits::kBubbleTextLength;
            } else if constexpr (std::is_same_v<R, MovieData>) {
                c.entries = limits::kFramesPerMovie;  // the arrays with an entry per frame
                if (name == "sMovieTitle") c.text = limits::kMovieTitleLength;
            }
            out.push_back(c);
        }
        return out;
    }();
    return caps;
}

// ---------------------------------------------------------------------------------------------
// Decoding: the parsed graph is mapped onto a record, member by member, by name.

constexpr std::size_t kKeptFrameTable = std::size_t(1) << 20;

std::vector<std::uint32_t>& spareFrameTable() {
    thread_local std::vector<std::uint32_t> table;
    return table;
}

// Shared objects (a string or an array referred to from many members) are copied at each use.
// Without a bound, a small file could refer to one big string from thousands of members, so the
// memory that mapping builds is bounded in proportion to the input.
// A scene may place the same avatar picture up to 20 times by reference; 24 bytes per input
// byte above a 32 MB floor leaves room for that and keeps a crafted file from building gigabytes.
constexpr std::size_t kBuildFloor = std::size_t(32) << 20;
constexpr std::size_t kBuildPerByte = 24;
// Members a record class may hold that this version does not know. A later version adds a few;
// a class of thousands of strangers is no record of ours, only a file posing as an empty one.
constexpr std::size_t kMaxUnknownMembers = 256;

class Mapper {
public:
    Mapper(const nrbf::Graph& g, bool whole)
        : m_g(g), m_state(g.objects.size(), 0), m_frameOf(spareFrameTable()), m_whole(whole) {
        m_budget = kBuildFloor + kBuildPerByte * g.bytes.size();
        m_frameOf.clear();
    }
    ~Mapper() {
        // Room past what the app's own movies need is let go.
        if (m_frameOf.capacity() * sizeof(std::uint32_t) > kKeptFrameTable) std::vector<std::uint32_t>().swap(m_frameOf);
    }
    Mapper(const Mapper&) = delete;
    Mapper& operator=(const Mapper&) = delete;

    const std::string& error() const { return m_error; }
    /// What reading within the app's limits left out.
    const limits::Trimmed& trimmed() const { return m_trimmed; }

    const nrbf::Object* root() const { return m_g.find(m_g.rootId); }
    std::string_view className(const nrbf::Object& o) const {
        return o.kind == Kind::Class ? m_g.classes[o.classIndex].name : std::string_view{};
    }

    template <typename R>
    bool record(const nrbf::Object& o, R& out) {
        // Only the root gets this message. Frames pass the same class test in frame(), with their
        // own wording, before they reach fill().
        if (!isRecordClass(o, R::kClassName)) {
            return fail(o, "the root is " + describe(o) + ", expected an object of class " + std::string(R::kClassName));
        }
        return fill(o, out);
    }

private:
    // Keeps the first message only. The innermost reader sees the real cause, so a caller that
    // also reports a failure on the way out cannot overwrite it. It returns false so that readers
    // can fail in a single return statement.
    bool fail(const nrbf::Object& o, const std::string& msg) {
        if (m_error.empty()) m_error = "byte " + std::to_string(o.offset) + ": " + msg;
        return false;
    }
    // Must be called before the memory is allocated, so that a claimed array length is refused
    // before it costs anything. m_used never exceeds m_budget, so the subtraction cannot wrap,
    // whereas testing m_used + n could overflow for a huge n.
    bool charge(const nrbf::Object& o, std::size_t n) {
        if (n > m_budget - m_used)
            return fail(o, "the record would take more memory than a file of its size can need (it claims huge "
                           "arrays or refers to the same data too often)");
        m_used += n;
        return true;
    }

    // A class flagged as a system class is refused even when its name matches, since the records
    // are the app's own classes.
    bool isRecordClass(const nrbf::Object& o, std::string_view name) const {
        return o.kind == Kind::Class && !m_g.classes[o.classIndex].system && m_g.classes[o.classIndex].name == name;
    }

    std::string describe(const nrbf::Object& o) const {
        switch (o.kind) {
        case Kind::Class: return "an object of class " + std::string(m_g.classes[o.classIndex].name);
        case Kind::String: return "a string";
        case Kind::PrimitiveArray: return withArticle(std::string(nrbf::primitiveName(o.primitive)) + " array");
        case Kind::StringArray: return "a string array";
        case Kind::ObjectArray: return "an object array";
        }
        return "an object";
    }

    static std::string withArticle(const std::string& what) {
        return (std::string_view("aeiou").find(what[0]) != std::string_view::npos ? "an " : "a ") + what;
    }

    static std::string typeName(const nrbf::MemberInfo& m) {
        switch (m.type) {
        case BinaryType::Primitive: return std::string(nrbf::primitiveName(m.primitive));
        case BinaryType::String: return "string";
        case BinaryType::Object: return "object";
        case BinaryType::SystemClass:
        case BinaryType::Class: return "class " + std::string(m.className);
        case BinaryType::ObjectArray: return "object array";
        case BinaryType::StringArray: return "string array";
        case BinaryType::PrimitiveArray: return std::string(nrbf::primitiveName(m.primitive)) + " array";
        }
        return "unknown";
    }

    // The target of a reference, refusing references into an object that is still being built.
    const nrbf::Object* target(const nrbf::Object& from, const nrbf::Value& v) {
        // The id comes from the file, so it may name an object that does not exist; the caller
        // only has to pass on the null pointer, as the error is already recorded.
        const nrbf::Object* t = m_g.find(v.v);
        if (!t) {
            fail(from, "reference to object " + std::to_string(v.v) + ", which the stream does not hold");
            return nullptr;
        }
        // Only state 1 is refused. An object in state 2 is finished and may be referred to again,
        // which is how shared frames work. Strings and plain arrays stay at 0, because only fill()
        // and list() change the state.
        if (m_state[m_g.indexOf(*t)] == 1) {
            fail(from, "reference cycle through object " + std::to_string(v.v));
            return nullptr;
        }
        return t;
    }

    // Member readers, one per field type. `o` is the object whose member this is.
    template <nrbf::PrimitiveField T>
    bool read(const nrbf::Object& o, const nrbf::MemberInfo& m, const nrbf::Value& v, T& out, Cap = {}) {
        constexpr std::uint8_t prim = nrbf::kPrimitiveOf<T>;
        if (m.type != BinaryType::Primitive || m.primitive != prim)
            return wrongType(o, m, std::string(nrbf::primitiveName(prim)));
        if constexpr (prim == nrbf::kPrimInt32) {
            out = v.v;
        } else if constexpr (prim == nrbf::kPrimBoolean) {
            out = v.v != 0;
        } else {
            // The parser checked that the value's bytes are there. Little-endian, as below.
            std::memcpy(&out, m_g.bytes.data() + static_cast<std::uint32_t>(v.v), sizeof(T));
        }
        return true;
    }
    bool read(const nrbf::Object& o, const nrbf::MemberInfo& m, const nrbf::Value& v, OptString& out, Cap cap) {
        if (m.type != BinaryType::String) return wrongType(o, m, "string");
        return string(o, m.name, v, out, cap.text);
    }
    bool string(const nrbf::Object& o, std::string_view what, const nrbf::Value& v, OptString& out,
                std::size_t maxCodePoints) {
        if (v.kind == VKind::Null) {
            out.reset();
            return true;
        }
        const nrbf::Object* t = v.kind == VKind::Ref ? target(o, v) : nullptr;
        if (!t) return m_error.empty() ? fail(o, std::string(what) + " holds no string") : false;
        if (t->kind != Kind::String) return fail(o, std::string(what) + " refers to " + describe(*t) + ", not a string");
        // A text longer than its field could ever hold is cut before it is copied; a code point
        // takes at least one byte, so a text of no more bytes than that is never looked at.
        const std::string_view text = m_g.textOf(*t);
        if (!m_whole && text.size() > maxCodePoints) {
            std::string cut = utf8::cutToLength(text, maxCodePoints);
            if (cut.size() < text.size()) {
                ++m_trimmed.texts;
                if (!charge(o, cut.size() + 32)) return false;
                out.emplace(std::move(cut));
                return true;
            }
        }
        if (!charge(o, text.size() + 32)) return false;
        assign(out, text);
        return true;
    }
    // Into the text's own room when it has one (a record decoded into again), so that reading
    // file after file into one record allocates nothing for texts that fit.
    static void assign(OptString& out, std::string_view text) {
        if (out) out->assign(text.data(), text.size());
        else out.emplace(text);
    }
    template <typename T>
    static std::vector<T>& sized(std::optional<std::vector<T>>& out, std::size_t n) {
        if (!out) return out.emplace(n);
        out->resize(n);
        return *out;
    }
    // How many of `count` claimed entries the app keeps.
    std::uint32_t kept(std::uint32_t count, Cap cap) {
        if (m_whole || count <= cap.entries) return count;
        m_trimmed.entries += count - static_cast<std::int64_t>(cap.entries);
        return static_cast<std::uint32_t>(cap.entries);
    }
    template <nrbf::PrimitiveField T>
    bool read(const nrbf::Object& o, const nrbf::MemberInfo& m, const nrbf::Value& v,
              std::optional<std::vector<T>>& out, Cap cap) {
        constexpr std::uint8_t prim = nrbf::kPrimitiveOf<T>;
        // The type's words are made only for a message: this runs for every array member.
        auto want = [] { return std::string(nrbf::primitiveName(prim)) + " array"; };
        if (m.type != BinaryType::PrimitiveArray || m.primitive != prim) return wrongType(o, m, want());
        if (v.kind == VKind::Null) {
            out.reset();
            return true;
        }
        const nrbf::Object* t = target(o, v);
        if (!t) return false;
        if (t->kind != Kind::PrimitiveArray || t->primitive != prim)
            return fail(o, "member " + std::string(m.name) + " refers to " + describe(*t) + ", not " + withArticle(want()));
        const std::uint32_t n = kept(t->count, cap);
        if (!charge(o, n * sizeof(T) + 32)) return false;
        auto& a = sized(out, n);
        if constexpr (std::is_same_v<T, bool>) {
            for (std::uint32_t i = 0; i < n; ++i) a[i] = m_g.rawOf(*t)[i] != 0;
        } else {
            // Little-endian on every target the app ships for.
            if (n) std::memcpy(a.data(), m_g.rawOf(*t), std::size_t(n) * sizeof(T));
        }
        return true;
    }
    bool read(const nrbf::Object& o, const nrbf::MemberInfo& m, const nrbf::Value& v, StringArray& out, Cap cap) {
        if (m.type != BinaryType::StringArray) return wrongType(o, m, "string array");
        if (v.kind == VKind::Null) {
            out.reset();
            return true;
        }
        const nrbf::Object* t = target(o, v);
        if (!t) return false;
        if (t->kind != Kind::StringArray)
            return fail(o, "member " + std::string(m.name) + " refers to " + describe(*t) + ", not a string array");
        const std::uint32_t n = kept(t->count, cap);
        if (!charge(o, n * sizeof(OptString) + 32)) return false;
        auto& a = sized(out, n);
        // Elements are kept in index order, so the first past the kept entries ends the reading;
        // the entries between them are null (they may hold an earlier record's texts).
        std::uint32_t next = 0;
        for (const nrbf::Element& e : m_g.elementsOf(*t)) {
            if (e.index >= n) break;
            for (; next < e.index; ++next) a[next].reset();
            if (!string(*t, "a string array element", e.value, a[e.index], cap.text)) return false;
            next = e.index + 1;
        }
        for (; next < n; ++next) a[next].reset();
        return true;
    }
    bool read(const nrbf::Object& o, const nrbf::MemberInfo& m, const nrbf::Value& v, std::optional<FrameList>& out,
              Cap) {
        if (m.type != BinaryType::SystemClass || !m.className.starts_with(kListPrefix))
            return wrongType(o, m, "list of SSaveData");
        if (v.kind == VKind::Null) {
            out.reset();
            return true;
        }
        const nrbf::Object* t = target(o, v);
        if (!t) return false;
        if (t->kind != Kind::Class || !m_g.classes[t->classIndex].system ||
            !m_g.classes[t->classIndex].name.starts_with(kListPrefix))
            return fail(o, "member " + std::string(m.name) + " refers to " + describe(*t) + ", not a list of SSaveData");
        return list(*t, out.emplace());
    }

    bool wrongType(const nrbf::Object& o, const nrbf::MemberInfo& m, const std::string& want) {
        return fail(o, "member " + std::string(m.name) + " of " + std::string(className(o)) + " has type " +
                           typeName(m) + ", expected " + want);
    }

    bool list(const nrbf::Object& o, FrameList& out) {
        m_state[m_g.indexOf(o)] = 1;
        const nrbf::ClassInfo& c = m_g.classes[o.classIndex];
        const nrbf::Object* items = nullptr;
        bool haveItems = false;
        std::int32_t size = 0, version = 0;
        for (std::size_t i = 0; i < c.members.size(); ++i) {
            const nrbf::MemberInfo& m = c.members[i];
            const nrbf::Value& v = m_g.values[o.first + i];
            if (m.name == "_items") {
                if (m.type != BinaryType::Class || m.className != kFrameArrayClass)
                    return wrongType(o, m, "class SSaveData[]");
                haveItems = true;
                if (v.kind != VKind::Null && !(items = target(o, v))) return false;
            } else if (m.name == "_size") {
                if (!read(o, m, v, size)) return false;
            } else if (m.name == "_version") {
                if (!read(o, m, v, version)) return false;
            } else {
                return fail(o, "unknown member " + std::string(m.name) + " of the frame list");
            }
        }
        if (!haveItems) return fail(o, "the frame list has no storage array");
        std::int32_t capacity = 0;
        std::vector<FrameList::Frame> frames;
        if (items) {
            if (items->kind != Kind::ObjectArray || items->elementType != BinaryType::Class ||
                m_g.textOf(*items) != SSaveData::kClassName)
                return fail(o, "the frame list's storage is " + describe(*items) + ", not an array of SSaveData");
            capacity = static_cast<std::int32_t>(items->count);
        }
        if (size < 0 || size > capacity)
            return fail(o, "the frame list claims " + std::to_string(size) + " frames in a storage of " +
                               std::to_string(capacity));
        auto stored = items ? m_g.elementsOf(*items) : std::span<const nrbf::Element>{};
        // Frames past the most a movie can hold are never read, so they cost neither time nor
        // memory however many the file claims.
        std::int32_t toRead = size;
        if (!m_whole && size > limits::kFramesPerMovie) {
            toRead = limits::kFramesPerMovie;
            m_trimmed.frames += size - toRead;
        }
        frames.reserve(static_cast<std::size_t>(toRead));
        for (std::int32_t i = 0; i < toRead; ++i) {
            // Elements are kept in index order, so the first `size` must be frames 0 .. size - 1.
            auto k = static_cast<std::size_t>(i);
            if (k >= stored.size() || stored[k].index != k || stored[k].value.kind != VKind::Ref)
                return fail(*items, "frame " + std::to_string(i) + " of the movie is null");
            auto frame = this->frame(*items, stored[k].value);
            if (!frame) return false;
            frames.push_back(std::move(frame));
        }
        m_state[m_g.indexOf(o)] = 2;
        out = FrameList(std::move(frames), capacity, version);
        return true;
    }

    FrameList::Frame frame(const nrbf::Object& from, const nrbf::Value& v) {
        const nrbf::Object* t = target(from, v);
        if (!t) return nullptr;
        std::uint32_t index = m_g.indexOf(*t);
        // A copied frame is the record of its first use; a table by object, not a hash map, as a
        // movie of a thousand frames would otherwise make a node for each.
        if (m_frameOf.empty()) m_frameOf.assign(m_g.objects.size(), 0);
        if (const std::uint32_t k = m_frameOf[index]) return m_madeFrames[k - 1];
        if (!isRecordClass(*t, SSaveData::kClassName)) {
            fail(from, "a frame is " + describe(*t) + ", not an SSaveData record");
            return nullptr;
        }
        auto rec = std::make_shared<SSaveData>();
        if (!charge(*t, sizeof(SSaveData)) || !fill(*t, *rec)) return nullptr;
        FrameList::Frame shared = std::move(rec);
        m_madeFrames.push_back(shared);
        m_frameOf[index] = static_cast<std::uint32_t>(m_madeFrames.size());
        return shared;
    }

    // How a class record's members map onto R: for each field, the index of the stream member
    // with its name (or -1); after those, the indices of the members R does not know.
    template <typename R>
    const std::vector<int>* memberMap(const nrbf::Object& o) {
        auto& cache = std::is_same_v<R, ASaveData> ? m_avatarMaps : std::is_same_v<R, SSaveData> ? m_sceneMaps : m_movieMaps;
        if (auto it = cache.find(o.classIndex); it != cache.end()) return &it->second;
        const auto& names = fieldNames<R>();
        const nrbf::ClassInfo& c = m_g.classes[o.classIndex];
        std::vector<int> map(names.size(), -1);
        for (std::size_t i = 0; i < c.members.size(); ++i) {
            std::size_t j = 0;
            while (j < names.size() && names[j] != c.members[i].name) ++j;
            if (j == names.size()) map.push_back(static_cast<int>(i));
            else map[j] = static_cast<int>(i);
        }
        if (const std::size_t unknown = map.size() - names.size(); unknown > kMaxUnknownMembers) {
            fail(o, "unknown member " + std::string(c.members[static_cast<std::size_t>(map[names.size()])].name) +
                        " of " + std::string(R::kClassName) + " and " + std::to_string(unknown - 1) +
                        " more: more than a later version of the record would add");
            return nullptr;
        }
        return &cache.emplace(o.classIndex, std::move(map)).first->second;
    }

    template <typename R>
    bool fill(const nrbf::Object& o, R& out) {
        m_state[m_g.indexOf(o)] = 1;
        const std::vector<int>* map = memberMap<R>(o);
        if (!map) return false;
        const nrbf::ClassInfo& c = m_g.classes[o.classIndex];
        const std::vector<Cap>& caps = capsOf<R>();
        const std::size_t added = originalFieldCount<R>();
        // A record decoded into again holds an earlier file's values: one of the first files'
        // members that this file lacks must read as its default, so such a rare file starts
        // from a new record.
        for (std::size_t k = 0; k < added; ++k)
            if ((*map)[k] < 0) {
                out = R{};
                break;
            }
        std::size_t j = 0;
        bool ok = true;
        // Members missing from the stream keep the record's default values; those added since
        // the first files are absent then, as the file is of a version before them.
        forEachField(out, [&](std::string_view, auto& field) {
            const Cap cap = caps[j];
            const bool isAdded = j >= added;
            int i = (*map)[j++];
            if (i < 0) {
                if constexpr (requires { field.reset(); })
                    if (isAdded) field.reset();
            } else if (ok) {
                ok = read(o, c.members[static_cast<std::size_t>(i)], m_g.values[o.first + static_cast<std::uint32_t>(i)],
                          field, cap);
            }
        });
        // What this version does not know is read past, as the format's own readers do, once it
        // is known to be whole.
        for (std::size_t k = fieldNames<R>().size(); ok && k < map->size(); ++k) {
            const auto i = static_cast<std::uint32_t>((*map)[k]);
            ok = skip(o, R::kClassName, c.members[i], m_g.values[o.first + i]);
        }
        m_state[m_g.indexOf(o)] = 2;
        if (ok) sanitize(out);
        if (ok && !m_whole) bound(out);
        return ok;
    }

    // Whether a value fits what a member or an array declares it holds.
    bool fits(BinaryType type, std::uint8_t primitive, const nrbf::Value& v, std::string& why) {
        if (v.kind == VKind::Null) return true;
        if (v.kind != VKind::Ref) {
            if (type == BinaryType::Object || type == BinaryType::Primitive) return true;
            why = "holds a primitive value where its type says " + typeWord(type, primitive);
            return false;
        }
        const nrbf::Object* t = m_g.find(v.v);
        if (!t) {
            why = "refers to object " + std::to_string(v.v) + ", which the stream does not hold";
            return false;
        }
        bool ok = true;
        switch (type) {
        case BinaryType::Primitive: ok = false; break;
        case BinaryType::String: ok = t->kind == Kind::String; break;
        case BinaryType::StringArray: ok = t->kind == Kind::StringArray; break;
        case BinaryType::PrimitiveArray: ok = t->kind == Kind::PrimitiveArray && t->primitive == primitive; break;
        default: break;  // an object, a class or an object array may be many things
        }
        if (!ok) why = "refers to " + describe(*t) + " where its type says " + typeWord(type, primitive);
        return ok;
    }
    static std::string typeWord(BinaryType type, std::uint8_t primitive) {
        switch (type) {
        case BinaryType::Primitive: return "a primitive";
        case BinaryType::String: return "a string";
        case BinaryType::StringArray: return "a string array";
        case BinaryType::PrimitiveArray: return withArticle(std::string(nrbf::primitiveName(primitive)) + " array");
        case BinaryType::ObjectArray: return "an object array";
        default: return "an object";
        }
    }

    // Checks an unknown member before it is discarded: its value fits the member's type, and so
    // does every value of every object it leads to, all of them in the stream. Each object is
    // looked at once, so this takes time in proportion to the stream however the objects refer
    // to each other (cycles included: the format allows them where nothing is built).
    bool skip(const nrbf::Object& o, std::string_view className, const nrbf::MemberInfo& m, const nrbf::Value& v) {
        const std::string where = "unknown member " + std::string(m.name) + " of " + std::string(className);
        std::string why;
        if (!fits(m.type, m.primitive, v, why)) return fail(o, where + " " + why);
        if (m_checked.empty()) m_checked.assign(m_g.objects.size(), false);
        std::vector<std::uint32_t> todo;
        auto visit = [&](const nrbf::Value& x) {
            if (x.kind != VKind::Ref) return;
            const std::uint32_t k = m_g.indexOf(*m_g.find(x.v));
            if (!m_checked[k]) {
                m_checked[k] = true;
                todo.push_back(k);
            }
        };
        visit(v);
        while (!todo.empty()) {
            const nrbf::Object& t = m_g.objects[todo.back()];
            todo.pop_back();
            if (t.kind == Kind::Class) {
                const nrbf::ClassInfo& c = m_g.classes[t.classIndex];
                for (std::size_t i = 0; i < c.members.size(); ++i) {
                    const nrbf::Value& x = m_g.values[t.first + i];
                    if (!fits(c.members[i].type, c.members[i].primitive, x, why))
                        return fail(t, where + " leads to member " + std::string(c.members[i].name) + " of " +
                                           std::string(c.name) + ", which " + why);
                    visit(x);
                }
            } else if (t.kind == Kind::StringArray || (t.kind == Kind::ObjectArray && t.elementType != BinaryType::Primitive)) {
                const BinaryType type = t.kind == Kind::StringArray ? BinaryType::String : t.elementType;
                for (const nrbf::Element& e : m_g.elementsOf(t)) {
                    if (!fits(type, t.primitive, e.value, why))
                        return fail(t, where + " leads to an array whose element " + std::to_string(e.index) + " " + why);
                    visit(e.value);
                }
            }
        }
        return true;
    }

    // What no reading keeps as the file has it: a scale or rotation out of its range, a frame
    // length the player has no button for.
    void sanitize(ASaveData&) {}
    void sanitize(SSaveData& scene) {
        const auto each = [](FloatArray& a, float (*keep)(float)) {
            if (a)
                for (float& x : *a) x = keep(x);
        };
        SSaveData::forEachScaleAndRotation(
            scene, [&](FloatArray& a) { each(a, &SSaveData::clampScale); },
            [&](FloatArray& a) { each(a, &SSaveData::normalRotation); });
    }
    void sanitize(MovieData& movie) {
        if (movie.iFrameLength)
            for (std::int32_t& s : *movie.iFrameLength) s = MovieData::allowedLength(s);
    }

    // What cannot be cut member by member: a scene's counts, and the pictures' pixel budget,
    // which is settled on their PNG headers before anything decodes them.
    void bound(ASaveData& avatar) { m_trimmed.pictures += pictures::fitBudget(avatar); }
    void bound(SSaveData& scene) {
        const auto clamp = [this](std::int32_t& count, int limit) {
            if (count <= limit) return;
            m_trimmed.objects += static_cast<std::int64_t>(count) - limit;
            count = limit;
        };
        clamp(scene.iCountAvatar, limits::kAvatarsPerScene);
        for (std::int32_t* count : {&scene.iCountEtc, &scene.iCountPet, &scene.iCountCartoon,
                                    &scene.iCountSpeechBubble, &scene.iCountFont})
            clamp(*count, limits::kItemsPerKind);
        m_trimmed.pictures += pictures::fitBudget(scene);
    }
    void bound(MovieData&) {}

    const nrbf::Graph& m_g;
    std::vector<std::uint8_t> m_state;  // 0 untouched, 1 being built, 2 built
    // Object index -> its frame in m_madeFrames + 1, or 0. A table as long as the objects (136 KB
    // for a movie of 1000 small frames) is kept on the thread: freeing a block that large makes
    // glibc gather its free lists and hand the memory of the record freed before back to the
    // kernel, and the next decode faulted it all in again.
    std::vector<std::uint32_t>& m_frameOf;
    std::vector<FrameList::Frame> m_madeFrames;
    std::unordered_map<std::uint32_t, std::vector<int>> m_avatarMaps, m_sceneMaps, m_movieMaps;
    std::vector<bool> m_checked;  // objects that unknown members lead to, once looked at
    std::string m_error;
    std::size_t m_budget = 0;
    std::size_t m_used = 0;
    bool m_whole;
    limits::Trimmed m_trimmed;
};

// Hands what a reading left out to the caller, and says it in the log.
void report(const Mapper& mapper, std::string_view what, Reading reading) {
    if (reading.trimmed) *reading.trimmed = mapper.trimmed();
    if (mapper.trimmed().any())
        log::warn(std::string(what) + " read within the app's limits: " + mapper.trimmed().describe());
}

// The parsed form's room, kept on each thread from one decode to the next when it is large: a
// movie of many small frames parses into megabytes of tables, which the allocator takes straight
// from the kernel and hands back when they are freed, so the next decode would fault them all in
// again. Small tables (a scene's few hundred objects) come from the heap and are recycled there
// anyway; keeping them would only pin them between the records a listing keeps. Room beyond
// what the app's own files need (a file far larger than the app makes) is let go.
constexpr std::size_t kLeastKeptParseRoom = std::size_t(256) << 10;
constexpr std::size_t kKeptParseRoom = std::size_t(4) << 20;

nrbf::Graph& spareGraph() {
    thread_local nrbf::Graph spare;
    return spare;
}

void keepForNext(nrbf::Graph& used) {
    if (const std::size_t room = nrbf::clearForReuse(used); room >= kLeastKeptParseRoom && room <= kKeptParseRoom)
        spareGraph() = std::move(used);
}

// Parses into the thread's spare room, maps with `map(graph)`, and keeps the room for the next.
template <typename Map>
auto parseAndMap(std::span<const std::uint8_t> bytes, Map&& map) -> decltype(map(std::declval<nrbf::Graph&>())) {
    auto graph = nrbf::parse(bytes, std::move(spareGraph()));
    if (!graph) return graph.error();
    auto out = map(*graph);
    keepForNext(*graph);
    return out;
}

template <typename R>
Status decodeAs(std::span<const std::uint8_t> bytes, R& out, Reading reading) {
    if (reading.trimmed) *reading.trimmed = {};
    return parseAndMap(bytes, [&](const nrbf::Graph& graph) -> Status {
        Mapper mapper(graph, reading.whole);
        if (!mapper.record(*mapper.root(), out)) return Error{mapper.error()};
        report(mapper, R::kClassName, reading);
        return okStatus();
    });
}

template <typename R>
Result<R> decodeAs(std::span<const std::uint8_t> bytes, Reading reading) {
    R out;
    if (auto done = decodeAs(bytes, out, reading); !done) return done.error();
    return out;
}

// The decoder's memory is bounded by the input, but a large file can still meet a device that is
// short of memory: that file fails to decode, and the app goes on.
template <typename F>
auto guarded(F&& decodeIt) -> decltype(decodeIt()) {
    try {
        return decodeIt();
    } catch (const std::bad_alloc&) {
        return Error{"not enough memory to decode the record"};
    }
}

// ---------------------------------------------------------------------------------------------
// Encoding: ids are handed out in the order things are first met; objects other than the root
// and inline strings wait in a first-in, first-out queue.
//
// The peer's writer also spends an id on every look-up of an object it has already met, unless
// it is the very object it looked up last: a second "none" right after the first costs nothing,
// but one that follows another text moves the counter on by one. Files written by the existing
// app carry those gaps, so the encoder reproduces them to write the same bytes.

class Encoder {
public:
    // shareNone is set for avatars only; it makes value() write the text "none" once and refer to
    // it afterwards.
    explicit Encoder(bool shareNone) : m_shareNone(shareNone) {}

    template <typename R>
    RecordBytes run(const R& root) {
        m_out.reserve(estimateRecord(root) + 256);
        std::int32_t rootId = fresh();
        u8(static_cast<std::uint8_t>(RecordType::Header));
        i32(rootId);
        i32(-1);
        i32(1);
        i32(0);
        m_libraryId = fresh();
        u8(static_cast<std::uint8_t>(RecordType::BinaryLibrary));
        i32(m_libraryId);
        str(kLibraryName);
        // All scenes of a stream share one class record, so they are written with the members
        // added since the first files when any of them holds one.
        if constexpr (std::is_same_v<R, SSaveData>) {
            m_scenesWithAdded = holdsAddedMembers(root);
        } else if constexpr (std::is_same_v<R, MovieData>) {
            if (root.L_FrameData)
                for (const auto& f : *root.L_FrameData) m_scenesWithAdded = m_scenesWithAdded || holdsAddedMembers(*f);
        }
        recordObject(root, rootId);
        while (!m_queue.empty()) {
            Pending p = m_queue.front();
            m_queue.pop_front();
            writePending(p);
        }
        u8(static_cast<std::uint8_t>(RecordType::MessageEnd));
        return std::move(m_out);
    }

private:
    enum class PendingKind { PrimitiveArray, StringArray, List, FrameArray, Frame };
    struct Pending {
        PendingKind kind;
        const void* ptr;
        std::int32_t id;
        void (Encoder::*write)(const void*, std::int32_t) = nullptr;  // PrimitiveArray
    };

    void u8(std::uint8_t v) { m_out.push_back(v); }
    // Writes the low byte first whatever the host's byte order, so 1 becomes 01 00 00 00.
    void i32(std::int32_t v) {
        auto u = static_cast<std::uint32_t>(v);
        std::uint8_t b[4] = {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
                             static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)};
        m_out.insert(m_out.end(), b, b + 4);
    }
    // The byte length goes first, seven bits at a time with the low bits first; a set high bit
    // means that more follow. A length of 300 gives AC 02: 300 & 0x7F is 2C, marked with 0x80,
    // then 300 >> 7 is 2. The loop tests at the end so that an empty text still writes its 0 byte.
    void str(std::string_view s) {
        std::size_t n = s.size();
        do {
            std::uint8_t b = n & 0x7F;
            n >>= 7;
            u8(n ? (b | 0x80) : b);
        } while (n);
        append(s.data(), s.size());
    }
    void append(const void* p, std::size_t n) {
        const auto* b = static_cast<const std::uint8_t*>(p);
        m_out.insert(m_out.end(), b, b + n);
    }

    // A primitive value's bytes, little-endian as on every target the app ships for.
    template <nrbf::PrimitiveField T>
    void raw(const T& v) {
        if constexpr (std::is_same_v<T, bool>) {
            u8(v ? 1 : 0);
        } else {
            std::uint8_t b[sizeof(T)];
            std::memcpy(b, &v, sizeof(T));
            append(b, sizeof(T));
        }
    }

    // An upper estimate of the encoded size, so the buffer is allocated once.
    template <nrbf::PrimitiveField T>
    static std::size_t estimate(const T&) { return sizeof(T); }
    static std::size_t estimate(const OptString& s) { return s ? s->size() + 10 : 1; }
    template <nrbf::PrimitiveField T>
    static std::size_t estimate(const std::optional<std::vector<T>>& a) { return a ? a->size() * sizeof(T) + 15 : 1; }
    static std::size_t estimate(const StringArray& a) {
        std::size_t n = 15;
        if (a)
            for (const auto& s : *a) n += estimate(s);
        return n;
    }
    static std::size_t estimate(const std::optional<FrameList>& l) {
        std::size_t n = 300;
        if (!l) return n;
        // A copied frame is written once and referred to after that, so it is counted once: a
        // movie whose thousands of frames are one scene would otherwise reserve terabytes.
        std::unordered_set<const SSaveData*> counted;
        for (const auto& f : *l) n += 5 + (counted.insert(f.get()).second ? estimateRecord(*f) : 0);
        return n;
    }
    template <typename R>
    static std::size_t estimateRecord(const R& r) {
        std::size_t n = 32;
        forEachField(r, [&](std::string_view name, const auto& f) { n += name.size() + 8 + estimate(f); });
        return n;
    }
    void null() { u8(static_cast<std::uint8_t>(RecordType::ObjectNull)); }
    void ref(std::int32_t id) {
        u8(static_cast<std::uint8_t>(RecordType::MemberReference));
        i32(id);
    }
    void nullRun(std::size_t n) {
        if (n == 0) return;
        if (n == 1) {
            null();
        } else if (n < 256) {
            u8(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256));
            u8(static_cast<std::uint8_t>(n));
        } else {
            u8(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple));
            i32(static_cast<std::int32_t>(n));
        }
    }
    // The id of an object that cannot have been met before (and is never looked up again).
    std::int32_t fresh() {
        m_previous = nullptr;
        m_previousId = m_nextId;
        return m_nextId++;
    }
    // The id of an object that may have been met before; `isNew` tells which.
    std::int32_t lookup(const void* identity, bool& isNew) {
        isNew = false;
        if (identity == m_previous) return m_previousId;
        auto [it, added] = m_known.emplace(identity, m_nextId);
        isNew = added;
        ++m_nextId;  // spent even when the object is known
        m_previous = identity;
        m_previousId = it->second;
        return it->second;
    }
    std::int32_t queue(PendingKind kind, const void* ptr) {
        std::int32_t id = fresh();
        m_queue.push_back({kind, ptr, id});
        return id;
    }

    // Member types and their additional information, per field type.
    template <nrbf::PrimitiveField T>
    void type(const T&) { u8(static_cast<std::uint8_t>(BinaryType::Primitive)); }
    void type(const OptString&) { u8(static_cast<std::uint8_t>(BinaryType::String)); }
    template <nrbf::PrimitiveField T>
    void type(const std::optional<std::vector<T>>&) { u8(static_cast<std::uint8_t>(BinaryType::PrimitiveArray)); }
    void type(const StringArray&) { u8(static_cast<std::uint8_t>(BinaryType::StringArray)); }
    void type(const std::optional<FrameList>&) { u8(static_cast<std::uint8_t>(BinaryType::SystemClass)); }
    template <nrbf::PrimitiveField T>
    void info(const T&) { u8(nrbf::kPrimitiveOf<T>); }
    void info(const OptString&) {}
    template <nrbf::PrimitiveField T>
    void info(const std::optional<std::vector<T>>&) { u8(nrbf::kPrimitiveOf<T>); }
    void info(const StringArray&) {}
    void info(const std::optional<FrameList>&) { str(kListClassName); }

    // Member values, per field type.
    template <nrbf::PrimitiveField T>
    void value(const T& v) { raw(v); }
    void value(const OptString& s) {
        if (!s) return null();
        std::int32_t id;
        if (m_shareNone && *s == ASaveData::kNone) {
            // Every "none" of an avatar is one shared text.
            static const char noneIdentity = 0;
            bool isNew;
            id = lookup(&noneIdentity, isNew);
            if (!isNew) return ref(id);
        } else {
            id = fresh();
        }
        u8(static_cast<std::uint8_t>(RecordType::BinaryObjectString));
        i32(id);
        if (nrbf::validText(*s)) {
            str(*s);
        } else {
            // A file with malformed UTF-8 could never be read back. The peer's texts cannot hold
            // such bytes either: its encoder writes U+FFFD for them, and so does this one.
            std::string clean;
            for (char32_t cp : utf8::decode(*s)) utf8::append(clean, cp);
            str(clean);
        }
    }
    template <nrbf::PrimitiveField T>
    void value(const std::optional<std::vector<T>>& a) {
        if (!a) return null();
        std::int32_t id = queue(PendingKind::PrimitiveArray, &*a);
        m_queue.back().write = &Encoder::primitiveArray<T>;
        ref(id);
    }
    template <nrbf::PrimitiveField T>
    void primitiveArray(const void* ptr, std::int32_t id) {
        const auto& a = *static_cast<const std::vector<T>*>(ptr);
        u8(static_cast<std::uint8_t>(RecordType::ArraySinglePrimitive));
        i32(id);
        i32(static_cast<std::int32_t>(a.size()));
        u8(nrbf::kPrimitiveOf<T>);
        if constexpr (std::is_same_v<T, bool>) {
            for (bool b : a) u8(b ? 1 : 0);
        } else {
            append(a.data(), a.size() * sizeof(T));
        }
    }
    void value(const StringArray& a) { a ? ref(queue(PendingKind::StringArray, &*a)) : null(); }
    void value(const std::optional<FrameList>& l) { l ? ref(queue(PendingKind::List, &*l)) : null(); }

    template <typename R>
    void recordObject(const R& r, std::int32_t id) {
        const bool scene = R::kClassName == SSaveData::kClassName;
        std::int32_t& metadataId = scene ? m_sceneClassId : m_otherClassId;
        // The members written: the first files' ones, and those added since when the record (for
        // scenes: any scene of the stream) holds one.
        const bool withAdded = scene ? m_scenesWithAdded : holdsAddedMembers(r);
        const std::size_t fields = withAdded ? fieldNames<R>().size() : originalFieldCount<R>();
        const auto each = [&](auto&& f) {
            std::size_t j = 0;
            forEachField(r, [&](std::string_view, const auto& field) {
                if (j++ < fields) f(field);
            });
        };
        if (metadataId) {
            u8(static_cast<std::uint8_t>(RecordType::ClassWithId));
            i32(id);
            i32(metadataId);
        } else {
            metadataId = id;
            u8(static_cast<std::uint8_t>(RecordType::ClassWithMembersAndTypes));
            i32(id);
            str(R::kClassName);
            i32(static_cast<std::int32_t>(fields));
            for (std::size_t j = 0; j < fields; ++j) str(fieldNames<R>()[j]);
            each([&](const auto& f) { type(f); });
            each([&](const auto& f) { info(f); });
            i32(m_libraryId);
        }
        each([&](const auto& f) { value(f); });
    }

    void writePending(const Pending& p) {
        switch (p.kind) {
        case PendingKind::PrimitiveArray: (this->*p.write)(p.ptr, p.id); break;
        case PendingKind::StringArray: {
            const auto& a = *static_cast<const std::vector<OptString>*>(p.ptr);
            u8(static_cast<std::uint8_t>(RecordType::ArraySingleString));
            i32(p.id);
            i32(static_cast<std::int32_t>(a.size()));
            std::size_t nulls = 0;
            for (const auto& s : a) {
                if (!s) {
                    ++nulls;
                    continue;
                }
                nullRun(nulls);
                nulls = 0;
                value(s);
            }
            nullRun(nulls);
            break;
        }
        case PendingKind::List: {
            const auto& l = *static_cast<const FrameList*>(p.ptr);
            u8(static_cast<std::uint8_t>(RecordType::SystemClassWithMembersAndTypes));
            i32(p.id);
            str(kListClassName);
            i32(3);
            str("_items");
            str("_size");
            str("_version");
            u8(static_cast<std::uint8_t>(BinaryType::Class));
            u8(static_cast<std::uint8_t>(BinaryType::Primitive));
            u8(static_cast<std::uint8_t>(BinaryType::Primitive));
            str(kFrameArrayClass);
            i32(m_libraryId);
            u8(nrbf::kPrimInt32);
            u8(nrbf::kPrimInt32);
            ref(queue(PendingKind::FrameArray, &l));
            i32(static_cast<std::int32_t>(l.size()));
            i32(l.version());
            break;
        }
        case PendingKind::FrameArray: {
            const auto& l = *static_cast<const FrameList*>(p.ptr);
            std::size_t capacity = std::max<std::size_t>(static_cast<std::size_t>(l.capacity()), l.size());
            u8(static_cast<std::uint8_t>(RecordType::BinaryArray));
            i32(p.id);
            u8(0);
            i32(1);
            i32(static_cast<std::int32_t>(capacity));
            u8(static_cast<std::uint8_t>(BinaryType::Class));
            str(SSaveData::kClassName);
            i32(m_libraryId);
            for (const auto& f : l) {
                bool isNew;
                std::int32_t id = lookup(f.get(), isNew);
                if (isNew) m_queue.push_back({PendingKind::Frame, f.get(), id});
                ref(id);
            }
            nullRun(capacity - l.size());
            break;
        }
        case PendingKind::Frame: recordObject(*static_cast<const SSaveData*>(p.ptr), p.id); break;
        }
    }

    RecordBytes m_out;
    std::int32_t m_nextId = 1;
    std::int32_t m_libraryId = 0;
    std::int32_t m_sceneClassId = 0;
    std::int32_t m_otherClassId = 0;
    bool m_scenesWithAdded = false;
    bool m_shareNone;
    const void* m_previous = nullptr;
    std::int32_t m_previousId = 0;
    std::deque<Pending> m_queue;
    // Holds only objects that can be met twice, the shared "none" and the frames; ids from fresh()
    // are never entered.
    std::unordered_map<const void*, std::int32_t> m_known;
};

} // namespace

RecordBytes encode(const ASaveData& record) { return Encoder(true).run(record); }
RecordBytes encode(const SSaveData& record) { return Encoder(false).run(record); }
RecordBytes encode(const MovieData& record) { return Encoder(false).run(record); }
// Picks the overload for the type held, so a record in the variant gives the same bytes as one
// passed directly.
RecordBytes encode(const AnyRecord& record) {
    return std::visit([](const auto& r) { return encode(r); }, record);
}

Result<ASaveData> decodeAvatar(std::span<const std::uint8_t> bytes, Reading reading) {
    return guarded([&] { return decodeAs<ASaveData>(bytes, reading); });
}
Result<SSaveData> decodeScene(std::span<const std::uint8_t> bytes, Reading reading) {
    return guarded([&] { return decodeAs<SSaveData>(bytes, reading); });
}
Result<MovieData> decodeMovie(std::span<const std::uint8_t> bytes, Reading reading) {
    return guarded([&] { return decodeAs<MovieData>(bytes, reading); });
}

Status decodeInto(std::span<const std::uint8_t> bytes, ASaveData& record, Reading reading) {
    return guarded([&] { return decodeAs(bytes, record, reading); });
}
Status decodeInto(std::span<const std::uint8_t> bytes, SSaveData& record, Reading reading) {
    return guarded([&] { return decodeAs(bytes, record, reading); });
}
Status decodeInto(std::span<const std::uint8_t> bytes, MovieData& record, Reading reading) {
    return guarded([&] { return decodeAs(bytes, record, reading); });
}

namespace {
Result<AnyRecord> decodeAnyOf(std::span<const std::uint8_t> bytes, Reading reading) {
    if (reading.trimmed) *reading.trimmed = {};
    return parseAndMap(bytes, [&](const nrbf::Graph& graph) -> Result<AnyRecord> {
        Mapper mapper(graph, reading.whole);
        const nrbf::Object& root = *mapper.root();
        std::string_view name = mapper.className(root);
        auto as = [&](auto rec) -> Result<AnyRecord> {
            if (!mapper.record(root, rec)) return Error{mapper.error()};
            report(mapper, decltype(rec)::kClassName, reading);
            return AnyRecord{std::move(rec)};
        };
        if (name == ASaveData::kClassName) return as(ASaveData{});
        if (name == SSaveData::kClassName) return as(SSaveData{});
        if (name == MovieData::kClassName) return as(MovieData{});
        return Error{"byte " + std::to_string(root.offset) +
                     ": the root is not an ASaveData, SSaveData or MovieData record"};
    });
}
} // namespace

Result<AnyRecord> decodeAny(std::span<const std::uint8_t> bytes, Reading reading) {
    return guarded([&] { return decodeAnyOf(bytes, reading); });
}

} // namespace bb
