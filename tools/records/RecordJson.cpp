/*
 * Converts records to ordered JSON and back. Writing goes through objectOf, which walks a record's
 * members and lets each field's type choose a toJson overload; a frame list calls objectOf again
 * for its frames. Reading mirrors this: fromJson picks the record type from "class", and
 * Reader::object matches each JSON key to a member, whose type chooses a read overload. The Reader
 * carries the error text, and a failed read returns false up through the callers until fromJson
 * turns the text into an Error.
 */
#include "RecordJson.h"

#include <cmath>
#include <limits>
#include <map>
#include <string>

namespace bb::recordjson {
namespace {

Json toJson(const std::int32_t& v) { return v; }
Json toJson(const bool& v) { return v; }
Json toJson(const OptString& s) { return s ? Json(*s) : Json(nullptr); }
// Each finite float is exact as a double, so narrowing it again in Reader gives back the same
// value.
Json toJson(const float& v) { return static_cast<double>(v); }
Json toJson(const IntArray& a) { return a ? Json(*a) : Json(nullptr); }
Json toJson(const FloatArray& a) {
    if (!a) return nullptr;
    Json out = Json::array();
    for (float v : *a) out.push_back(toJson(v));
    return out;
}
Json toJson(const BoolArray& a) {
    if (!a) return nullptr;
    Json out = Json::array();
    for (bool b : *a) out.push_back(b);
    return out;
}
Json toJson(const StringArray& a) {
    if (!a) return nullptr;
    Json out = Json::array();
    for (const auto& s : *a) out.push_back(toJson(s));
    return out;
}

// Declared early because the frame list overload below calls objectOf, while objectOf calls
// toJson. The toJson overloads have to stand above objectOf's body: for built-in and standard
// types, the call there finds only what was declared before it.
template <typename R>
Json objectOf(const R& r);

Json toJson(const std::optional<FrameList>& l) {
    if (!l) return nullptr;
    Json out = Json::array();
    // Frames are matched by address, not by content, so two equal but separate frames are both
    // written in full. For the pointers A, B, A the output is object A, object B, {"$ref": 0}.
    // emplace leaves an existing entry alone, so a further A also refers to 0.
    std::map<const SSaveData*, std::size_t> first;
    for (std::size_t i = 0; i < l->size(); ++i) {
        auto [it, fresh] = first.emplace((*l)[i].get(), i);
        out.push_back(fresh ? objectOf(*(*l)[i]) : Json{{"$ref", it->second}});
    }
    return out;
}

template <typename R>
Json objectOf(const R& r) {
    Json out = Json::object();
    out["class"] = R::kClassName;
    R::forEachMember(r, [&](std::string_view name, const auto& f) { out[std::string(name)] = toJson(f); });
    // A member added since the first files is left out where the record has none, as the file is.
    R::forEachAddedMember(r, [&](std::string_view name, const auto& f) {
        if (f) out[std::string(name)] = toJson(f);
    });
    return out;
}

// Reading. `path` names the place of a value for error messages ("L_FrameData[2].sEtc[5]").
struct Reader {
    std::string error;

    // Keeps only the first message, so the innermost cause survives. Returning false lets a reader
    // fail in a single return statement.
    bool fail(const std::string& path, const std::string& msg) {
        if (error.empty()) error = path + ": " + msg;
        return false;
    }

    bool read(const Json& j, const std::string& path, std::int32_t& out) {
        if (!j.is_number_integer()) return fail(path, "expected an integer");
        auto v = j.get<std::int64_t>();
        // Checked on the unsigned value because the conversion to int64 can wrap:
        // 18446744073709551615 would become -1 and pass the range check below.
        if (j.is_number_unsigned() && j.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int32_t>::max()))
            return fail(path, "integer out of the 32-bit range");
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
            return fail(path, "integer out of the 32-bit range");
        out = static_cast<std::int32_t>(v);
        return true;
    }
    bool read(const Json& j, const std::string& path, float& out) {
        if (!j.is_number()) return fail(path, "expected a number");
        const auto v = static_cast<float>(j.get<double>());
        // A finite double can still be too large for a float: 1e39 becomes infinity and is refused
        // here.
        if (!std::isfinite(v)) return fail(path, "number out of the float range");
        out = v;
        return true;
    }
    bool read(const Json& j, const std::string& path, bool& out) {
        if (!j.is_boolean()) return fail(path, "expected true or false");
        out = j.get<bool>();
        return true;
    }
    bool read(const Json& j, const std::string& path, OptString& out) {
        // Null means absent, which stays distinct from a present but empty string.
        if (j.is_null()) return out.reset(), true;
        if (!j.is_string()) return fail(path, "expected a string or null");
        out = j.get<std::string>();
        return true;
    }
    template <typename T>
    bool readArray(const Json& j, const std::string& path, std::optional<std::vector<T>>& out) {
        if (j.is_null()) return out.reset(), true;
        if (!j.is_array()) return fail(path, "expected an array or null");
        // An empty JSON array gives a present, empty vector, not an absent one. If an element
        // fails, the array stays partly filled, so the caller has to discard the record.
        auto& a = out.emplace(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            // Read into a local first because the elements of a vector of bool are proxies, which
            // cannot bind to the bool& that read takes.
            T v{};
            if (!read(j[i], path + "[" + std::to_string(i) + "]", v)) return false;
            a[i] = std::move(v);
        }
        return true;
    }
    bool read(const Json& j, const std::string& path, IntArray& out) { return readArray(j, path, out); }
    bool read(const Json& j, const std::string& path, BoolArray& out) { return readArray(j, path, out); }
    bool read(const Json& j, const std::string& path, FloatArray& out) { return readArray(j, path, out); }
    bool read(const Json& j, const std::string& path, StringArray& out) { return readArray(j, path, out); }
    bool read(const Json& j, const std::string& path, std::optional<FrameList>& out) {
        if (j.is_null()) return out.reset(), true;
        if (!j.is_array()) return fail(path, "expected an array of frames or null");
        FrameList& list = out.emplace();
        for (std::size_t i = 0; i < j.size(); ++i) {
            std::string at = path + "[" + std::to_string(i) + "]";
            const Json& f = j[i];
            if (f.is_object() && f.contains("$ref")) {
                std::int32_t k;
                if (f.size() != 1) return fail(at, "a frame reference holds only \"$ref\"");
                if (!read(f["$ref"], at + ".$ref", k)) return false;
                // Only entries already in the list can be repeated. At i = 2, 0 and 1 are valid,
                // while 2 (itself) and 3 (not read yet) are refused. The check for negatives has
                // to come before the cast to size_t.
                if (k < 0 || static_cast<std::size_t>(k) >= i) return fail(at, "$ref must name an earlier frame");
                list.add(list[static_cast<std::size_t>(k)]);
                continue;
            }
            SSaveData frame;
            if (!object(f, at, frame)) return false;
            list.add(std::move(frame));
        }
        return true;
    }

    template <typename R>
    bool object(const Json& j, const std::string& path, R& out) {
        if (!j.is_object()) return fail(path, "expected an object");
        // The members added since the first files are absent unless the JSON has them.
        R::forEachAddedMember(out, [](std::string_view, auto& field) { field.reset(); });
        for (auto it = j.begin(); it != j.end(); ++it) {
            // A frame inside a movie may leave "class" out, but if it is there it must match. For
            // the outermost record, fromJson has already required it.
            if (it.key() == "class") {
                if (!it.value().is_string() || it.value().get<std::string>() != R::kClassName)
                    return fail(path, "class must be " + std::string(R::kClassName));
                continue;
            }
            // Both walks run for each key, and known makes the member callback skip everything
            // after the first match. It also tells an unknown key from a known one with a bad
            // value: in the second case read has already set the error, so only false is returned.
            bool known = false, ok = true;
            const auto member = [&](std::string_view name, auto& field) {
                if (known || name != it.key()) return;
                known = true;
                // The outermost record has an empty path, so its members are named without a
                // leading dot.
                ok = read(it.value(), path.empty() ? std::string(name) : path + "." + std::string(name), field);
            };
            R::forEachMember(out, member);
            R::forEachAddedMember(out, member);
            if (!known) return fail(path.empty() ? it.key() : path + "." + it.key(),
                                    "unknown member of " + std::string(R::kClassName));
            if (!ok) return false;
        }
        return true;
    }
};

} // namespace

Json toJson(const AnyRecord& record) {
    return std::visit([](const auto& r) { return objectOf(r); }, record);
}

Result<AnyRecord> fromJson(const Json& json) {
    // The order matters: operator[] on a const object requires the key to exist, so contains is
    // asked first.
    if (!json.is_object() || !json.contains("class") || !json["class"].is_string())
        return Error{"the JSON must be an object with a \"class\" member"};
    std::string cls = json["class"].get<std::string>();
    Reader reader;
    // Takes a default record by value and fills it, so members missing from the JSON keep their
    // defaults, and a half-filled record is dropped on failure.
    auto as = [&](auto rec) -> Result<AnyRecord> {
        if (!reader.object(json, "", rec)) return Error{reader.error};
        return AnyRecord{std::move(rec)};
    };
    if (cls == ASaveData::kClassName) return as(ASaveData{});
    if (cls == SSaveData::kClassName) return as(SSaveData{});
    if (cls == MovieData::kClassName) return as(MovieData{});
    // A new record class needs its own branch above, and its name added to this message.
    return Error{"class: unknown record class " + cls + " (expected ASaveData, SSaveData or MovieData)"};
}

} // namespace bb::recordjson
