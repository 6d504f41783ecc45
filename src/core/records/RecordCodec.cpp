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

namespace bb {
namespace {

using nrbf::BinaryType;
using nrbf::RecordType;
using Kind = nrbf::Object::Kind;
using VKind = nrbf::Value::Kind;

constexpr std::string_view kLibraryName = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
constexpr std::string_view kListClassName =
    "System.Collections.Generic.List`1[[SSaveData, Assembly-CSharp, Version=0.0.0.0, Culture=neutral, "
    "PublicKeyToken=null]]";
constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[SSaveData,";
constexpr std::string_view kFrameArrayClass = "SSaveData[]";

template <typename R>
const std::vector<std::string_view>& fieldNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        R r;
        R::forEachMember(r, [&](std::string_view name, auto&) { out.push_back(name); });
        return out;
    }();
    return names;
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
            if constexpr (std::is_same_v<R, SSaveData>) {
                if (name == "sSceneTitle") c.text = limits::kSceneTitleLength;
                else if (name == "SAvatarImage" || name == "iAvatarX" || name == "iAvatarY" || name == "iAvatarZ" ||
                         name == "bMAvatar")
                    c.entries = limits::kAvatarsPerScene;
                else if (name != "SSceneImage" && !name.starts_with("iCount") && name != "iPresetIndex" &&
                         name != "iBackgroundIndex")
                    c.entries = limits::kItemsPerKind;
                if (name == "sSpeechBubbleText") c.text = limits::kBubbleTextLength;
            } else if constexpr (std::is_same_v<R, MovieData>) {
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

// Shared objects (a string or an array referred to from many members) are copied at each use.
// Without a bound, a small file could refer to one big string from thousands of members, so the
// memory that mapping builds is bounded in proportion to the input.
// A scene may place the same avatar picture up to 20 times by reference; 24 bytes per input
// byte above a 32 MB floor leaves room for that and keeps a crafted file from building gigabytes.
constexpr std::size_t kBuildFloor = std::size_t(32) << 20;
constexpr std::size_t kBuildPerByte = 24;

class Mapper {
public:
    Mapper(const nrbf::Graph& g, bool whole) : m_g(g), m_state(g.objects.size(), 0), m_whole(whole) {
        m_budget = kBuildFloor + kBuildPerByte * g.bytes.size();
    }

    const std::string& error() const { return m_error; }
    /// What reading within the app's limits left out.
    const limits::Trimmed& trimmed() const { return m_trimmed; }

    const nrbf::Object* root() const { return m_g.find(m_g.rootId); }
    std::string_view className(const nrbf::Object& o) const {
        return o.kind == Kind::Class ? m_g.classes[o.classIndex].name : std::string_view{};
    }

    template <typename R>
    bool record(const nrbf::Object& o, R& out) {
        if (!isRecordClass(o, R::kClassName)) {
            return fail(o, "the root is " + describe(o) + ", expected an object of class " + std::string(R::kClassName));
        }
        return fill(o, out);
    }

private:
    bool fail(const nrbf::Object& o, const std::string& msg) {
        if (m_error.empty()) m_error = "byte " + std::to_string(o.offset) + ": " + msg;
        return false;
    }
    bool charge(const nrbf::Object& o, std::size_t n) {
        if (n > m_budget - m_used)
            return fail(o, "the record would take more memory than a file of its size can need (it claims huge "
                           "arrays or refers to the same data too often)");
        m_used += n;
        return true;
    }

    bool isRecordClass(const nrbf::Object& o, std::string_view name) const {
        return o.kind == Kind::Class && !m_g.classes[o.classIndex].system && m_g.classes[o.classIndex].name == name;
    }

    std::string describe(const nrbf::Object& o) const {
        switch (o.kind) {
        case Kind::Class: return "an object of class " + std::string(m_g.classes[o.classIndex].name);
        case Kind::String: return "a string";
        case Kind::PrimitiveArray: return "a primitive array";
        case Kind::StringArray: return "a string array";
        case Kind::ObjectArray: return "an object array";
        }
        return "an object";
    }

    static std::string typeName(const nrbf::MemberInfo& m) {
        switch (m.type) {
        case BinaryType::Primitive: return m.primitive == nrbf::kPrimInt32 ? "int" : "bool";
        case BinaryType::String: return "string";
        case BinaryType::Object: return "object";
        case BinaryType::SystemClass:
        case BinaryType::Class: return "class " + std::string(m.className);
        case BinaryType::ObjectArray: return "object array";
        case BinaryType::StringArray: return "string array";
        case BinaryType::PrimitiveArray: return m.primitive == nrbf::kPrimInt32 ? "int array" : "bool array";
        }
        return "unknown";
    }

    // The target of a reference, refusing references into an object that is still being built.
    const nrbf::Object* target(const nrbf::Object& from, const nrbf::Value& v) {
        const nrbf::Object* t = m_g.find(v.v);
        if (!t) {
            fail(from, "reference to object " + std::to_string(v.v) + ", which the stream does not hold");
            return nullptr;
        }
        if (m_state[m_g.indexOf(*t)] == 1) {
            fail(from, "reference cycle through object " + std::to_string(v.v));
            return nullptr;
        }
        return t;
    }

    // Member readers, one per field type. `o` is the object whose member this is.
    bool read(const nrbf::Object& o, const nrbf::MemberInfo& m, const nrbf::Value& v, std::int32_t& out, Cap = {}) {
        if (m.type != BinaryType::Primitive || m.primitive != nrbf::kPrimInt32) return wrongType(o, m, "int");
        out = v.v;
        return true;
    }
    bool read(const nrbf::Object& o, const nrbf::MemberInfo& m, const nrbf::Value& v, bool& out, Cap = {}) {
        if (m.type != BinaryType::Primitive || m.primitive != nrbf::kPrimBoolean) return wrongType(o, m, "bool");
        out = v.v != 0;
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
        if (!m_whole && t->text.size() > maxCodePoints) {
            std::string cut = utf8::cutToLength(t->text, maxCodePoints);
            if (cut.size() < t->text.size()) {
                ++m_trimmed.texts;
                if (!charge(o, cut.size() + 32)) return false;
                out.emplace(std::move(cut));
                return true;
            }
        }
        if (!charge(o, t->text.size() + 32)) return false;
        out.emplace(t->text);
        return true;
    }
    // How many of `count` claimed entries the app keeps.
    std::uint32_t kept(std::uint32_t count, Cap cap) {
        if (m_whole || count <= cap.entries) return count;
        m_trimmed.entries += count - static_cast<std::int64_t>(cap.entries);
        return static_cast<std::uint32_t>(cap.entries);
    }
    template <typename T>
    bool primitiveArray(const nrbf::Object& o, const nrbf::MemberInfo& m, const nrbf::Value& v,
                        std::optional<std::vector<T>>& out, std::uint8_t prim, const char* want, Cap cap) {
        if (m.type != BinaryType::PrimitiveArray || m.primitive != prim) return wrongType(o, m, want);
        if (v.kind == VKind::Null) {
            out.reset();
            return true;
        }
        const nrbf::Object* t = target(o, v);
        if (!t) return false;
        if (t->kind != Kind::PrimitiveArray || t->primitive != prim)
            return fail(o, "member " + std::string(m.name) + " refers to " + describe(*t) + ", not an " + want);
        const std::uint32_t n = kept(t->count, cap);
        if (!charge(o, n * sizeof(T) + 32)) return false;
        auto& a = out.emplace(n);
        if constexpr (std::is_same_v<T, bool>) {
            for (std::uint32_t i = 0; i < n; ++i) a[i] = t->raw[i] != 0;
        } else {
            // Little-endian on every target the app ships for.
            static_assert(sizeof(T) == 4);
            if (n) std::memcpy(a.data(), t->raw, std::size_t(n) * 4);
        }
        return true;
    }
    bool read(const nrbf::Object& o, const nrbf::MemberInfo& m, const nrbf::Value& v, IntArray& out, Cap cap) {
        return primitiveArray(o, m, v, out, nrbf::kPrimInt32, "int array", cap);
    }
    bool read(const nrbf::Object& o, const nrbf::MemberInfo& m, const nrbf::Value& v, BoolArray& out, Cap cap) {
        return primitiveArray(o, m, v, out, nrbf::kPrimBoolean, "bool array", cap);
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
        auto& a = out.emplace(n);
        // Elements are kept in index order, so the first past the kept entries ends the reading.
        for (const nrbf::Element& e : m_g.elementsOf(*t)) {
            if (e.index >= n) break;
            if (!string(*t, "a string array element", e.value, a[e.index], cap.text)) return false;
        }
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

    bool wrongType(const nrbf::Object& o, const nrbf::MemberInfo& m, const char* want) {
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
                items->elementClass != SSaveData::kClassName)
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
        if (auto it = m_frames.find(index); it != m_frames.end()) return it->second;
        if (!isRecordClass(*t, SSaveData::kClassName)) {
            fail(from, "a frame is " + describe(*t) + ", not an SSaveData record");
            return nullptr;
        }
        auto rec = std::make_shared<SSaveData>();
        if (!charge(*t, sizeof(SSaveData)) || !fill(*t, *rec)) return nullptr;
        FrameList::Frame shared = std::move(rec);
        m_frames.emplace(index, shared);
        return shared;
    }

    // For each field of R, the index of the stream member with its name (or -1), per class record.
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
            if (j == names.size()) {
                fail(o, "unknown member " + std::string(c.members[i].name) + " of " + std::string(R::kClassName));
                return nullptr;
            }
            map[j] = static_cast<int>(i);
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
        std::size_t j = 0;
        bool ok = true;
        // Members missing from the stream keep the record's default values.
        R::forEachMember(out, [&](std::string_view, auto& field) {
            const Cap cap = caps[j];
            int i = (*map)[j++];
            if (ok && i >= 0)
                ok = read(o, c.members[static_cast<std::size_t>(i)], m_g.values[o.first + static_cast<std::uint32_t>(i)],
                          field, cap);
        });
        m_state[m_g.indexOf(o)] = 2;
        if (ok && !m_whole) bound(out);
        return ok;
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
    std::unordered_map<std::uint32_t, FrameList::Frame> m_frames;
    std::unordered_map<std::uint32_t, std::vector<int>> m_avatarMaps, m_sceneMaps, m_movieMaps;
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

template <typename R>
Result<R> decodeAs(std::span<const std::uint8_t> bytes, Reading reading) {
    if (reading.trimmed) *reading.trimmed = {};
    auto graph = nrbf::parse(bytes);
    if (!graph) return graph.error();
    Mapper mapper(*graph, reading.whole);
    R out;
    if (!mapper.record(*mapper.root(), out)) return Error{mapper.error()};
    report(mapper, R::kClassName, reading);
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
    enum class PendingKind { IntArray, BoolArray, StringArray, List, FrameArray, Frame };
    struct Pending {
        PendingKind kind;
        const void* ptr;
        std::int32_t id;
    };

    void u8(std::uint8_t v) { m_out.push_back(v); }
    void i32(std::int32_t v) {
        auto u = static_cast<std::uint32_t>(v);
        std::uint8_t b[4] = {static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
                             static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)};
        m_out.insert(m_out.end(), b, b + 4);
    }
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

    // An upper estimate of the encoded size, so the buffer is allocated once.
    static std::size_t estimate(const std::int32_t&) { return 4; }
    static std::size_t estimate(const bool&) { return 1; }
    static std::size_t estimate(const OptString& s) { return s ? s->size() + 10 : 1; }
    static std::size_t estimate(const IntArray& a) { return a ? a->size() * 4 + 15 : 1; }
    static std::size_t estimate(const BoolArray& a) { return a ? a->size() + 15 : 1; }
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
        R::forEachMember(r, [&](std::string_view name, const auto& f) { n += name.size() + 8 + estimate(f); });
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
    void type(const std::int32_t&) { u8(static_cast<std::uint8_t>(BinaryType::Primitive)); }
    void type(const bool&) { u8(static_cast<std::uint8_t>(BinaryType::Primitive)); }
    void type(const OptString&) { u8(static_cast<std::uint8_t>(BinaryType::String)); }
    void type(const IntArray&) { u8(static_cast<std::uint8_t>(BinaryType::PrimitiveArray)); }
    void type(const BoolArray&) { u8(static_cast<std::uint8_t>(BinaryType::PrimitiveArray)); }
    void type(const StringArray&) { u8(static_cast<std::uint8_t>(BinaryType::StringArray)); }
    void type(const std::optional<FrameList>&) { u8(static_cast<std::uint8_t>(BinaryType::SystemClass)); }
    void info(const std::int32_t&) { u8(nrbf::kPrimInt32); }
    void info(const bool&) { u8(nrbf::kPrimBoolean); }
    void info(const OptString&) {}
    void info(const IntArray&) { u8(nrbf::kPrimInt32); }
    void info(const BoolArray&) { u8(nrbf::kPrimBoolean); }
    void info(const StringArray&) {}
    void info(const std::optional<FrameList>&) { str(kListClassName); }

    // Member values, per field type.
    void value(const std::int32_t& v) { i32(v); }
    void value(const bool& v) { u8(v ? 1 : 0); }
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
    void value(const IntArray& a) { a ? ref(queue(PendingKind::IntArray, &*a)) : null(); }
    void value(const BoolArray& a) { a ? ref(queue(PendingKind::BoolArray, &*a)) : null(); }
    void value(const StringArray& a) { a ? ref(queue(PendingKind::StringArray, &*a)) : null(); }
    void value(const std::optional<FrameList>& l) { l ? ref(queue(PendingKind::List, &*l)) : null(); }

    template <typename R>
    void recordObject(const R& r, std::int32_t id) {
        std::int32_t& metadataId = R::kClassName == SSaveData::kClassName ? m_sceneClassId : m_otherClassId;
        if (metadataId) {
            u8(static_cast<std::uint8_t>(RecordType::ClassWithId));
            i32(id);
            i32(metadataId);
        } else {
            metadataId = id;
            u8(static_cast<std::uint8_t>(RecordType::ClassWithMembersAndTypes));
            i32(id);
            str(R::kClassName);
            i32(static_cast<std::int32_t>(fieldNames<R>().size()));
            for (auto name : fieldNames<R>()) str(name);
            R::forEachMember(r, [&](std::string_view, const auto& f) { type(f); });
            R::forEachMember(r, [&](std::string_view, const auto& f) { info(f); });
            i32(m_libraryId);
        }
        R::forEachMember(r, [&](std::string_view, const auto& f) { value(f); });
    }

    void writePending(const Pending& p) {
        switch (p.kind) {
        case PendingKind::IntArray: {
            const auto& a = *static_cast<const std::vector<std::int32_t>*>(p.ptr);
            u8(static_cast<std::uint8_t>(RecordType::ArraySinglePrimitive));
            i32(p.id);
            i32(static_cast<std::int32_t>(a.size()));
            u8(nrbf::kPrimInt32);
            append(a.data(), a.size() * 4);
            break;
        }
        case PendingKind::BoolArray: {
            const auto& a = *static_cast<const std::vector<bool>*>(p.ptr);
            u8(static_cast<std::uint8_t>(RecordType::ArraySinglePrimitive));
            i32(p.id);
            i32(static_cast<std::int32_t>(a.size()));
            u8(nrbf::kPrimBoolean);
            for (bool b : a) u8(b ? 1 : 0);
            break;
        }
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
    bool m_shareNone;
    const void* m_previous = nullptr;
    std::int32_t m_previousId = 0;
    std::deque<Pending> m_queue;
    std::unordered_map<const void*, std::int32_t> m_known;
};

} // namespace

RecordBytes encode(const ASaveData& record) { return Encoder(true).run(record); }
RecordBytes encode(const SSaveData& record) { return Encoder(false).run(record); }
RecordBytes encode(const MovieData& record) { return Encoder(false).run(record); }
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

namespace {
Result<AnyRecord> decodeAnyOf(std::span<const std::uint8_t> bytes, Reading reading) {
    if (reading.trimmed) *reading.trimmed = {};
    auto graph = nrbf::parse(bytes);
    if (!graph) return graph.error();
    Mapper mapper(*graph, reading.whole);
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
    return Error{"byte " + std::to_string(root.offset) + ": the root is not an ASaveData, SSaveData or MovieData record"};
}
} // namespace

Result<AnyRecord> decodeAny(std::span<const std::uint8_t> bytes, Reading reading) {
    return guarded([&] { return decodeAnyOf(bytes, reading); });
}

} // namespace bb
