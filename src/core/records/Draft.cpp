/*
 * Packs a scene or avatar record, its source number and an optional picture into one checksummed
 * block of bytes, and keeps one such file for each kind in the "Drafts" folder. encodeDraft and
 * decodeDraft mirror each other field by field, so a change to one needs the same change in the
 * other. DraftStore holds just two paths; its state is the files themselves. Reading has a side
 * effect: a file that fails a check is moved to "Broken/Drafts" and not returned. Listing the
 * drafts first clears scratch files left by other processes.
 */
#include "core/records/Draft.h"

#include "base/Files.h"
#include "base/Log.h"
#include "base/Png.h"
#include "core/records/RecordCodec.h"
#include "core/records/RecordPictures.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>

#include <unistd.h>

namespace bb {
namespace fs = std::filesystem;

namespace {

constexpr std::array<std::uint8_t, 8> kMagic = {'B', 'B', 'D', 'R', 'A', 'F', 'T', '1'};
// Magic, kind, source, the record's length; then the record, the picture's length, the picture
// and the CRC.
constexpr std::size_t kHeaderBytes = 8 + 4 + 4 + 4;

// Holds the CRC-32 step for each byte value, worked out on the first call. For n = 128 seven
// shifts bring the bit down to 1 and the eighth step turns it into 0xEDB88320, so t[128] is the
// polynomial itself.
const std::array<std::uint32_t, 256>& crcTable() {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

// The usual CRC-32, the same as zlib's: it starts from all ones and inverts at the end. Empty
// input gives 0.
std::uint32_t crc32(std::span<const std::uint8_t> bytes) {
    const auto& table = crcTable();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::uint8_t b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

/// Writes into a buffer sized beforehand.
class Writer {
public:
    explicit Writer(std::vector<std::uint8_t>& out) : m_out(out) {}
    void bytes(const std::uint8_t* data, std::size_t n) {
        // An empty vector's data() may be null, which memcpy must not be given even for zero
        // bytes.
        if (n) std::memcpy(m_out.data() + m_at, data, n);
        m_at += n;
    }
    void u32(std::uint32_t v) {
        // Lowest byte first on any machine: 0x01020304 is stored as 04 03 02 01.
        for (int k = 0; k < 4; ++k) m_out[m_at++] = static_cast<std::uint8_t>(v >> (8 * k));
    }
    std::size_t at() const { return m_at; }

private:
    std::vector<std::uint8_t>& m_out;
    std::size_t m_at = 0;
};

/// Reads the little-endian fields of a draft, each checked against the bytes left.
class Cursor {
public:
    explicit Cursor(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}
    bool take(std::size_t n, std::span<const std::uint8_t>& out) {
        // Compares with the bytes left rather than adding n to m_at, a sum that a huge length
        // could overflow. On failure neither the position nor out changes.
        if (m_bytes.size() - m_at < n) return false;
        out = m_bytes.subspan(m_at, n);
        m_at += n;
        return true;
    }
    bool u32(std::uint32_t& v) {
        std::span<const std::uint8_t> b;
        if (!take(4, b)) return false;
        v = 0;
        for (int k = 3; k >= 0; --k) v = (v << 8) | b[static_cast<std::size_t>(k)];
        return true;
    }
    std::size_t at() const { return m_at; }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_at = 0;
};

const char* fileName(DraftKind kind) { return kind == DraftKind::Scene ? "Scene.draft" : "Avatar.draft"; }

} // namespace

const char* draftName(DraftKind kind) { return kind == DraftKind::Scene ? "scene" : "avatar"; }

std::vector<std::uint8_t> encodeDraft(const Draft& draft) {
    const RecordBytes record = draft.kind == DraftKind::Scene ? encode(draft.scene) : encode(draft.avatar);
    // Writer does not check bounds, so this sum must cover every write below. A 100-byte record
    // without a picture takes 20 + 100 + 4 + 0 + 4 = 128 bytes.
    std::vector<std::uint8_t> out(kHeaderBytes + record.size() + 4 + draft.picture.size() + 4);
    Writer w(out);
    w.bytes(kMagic.data(), kMagic.size());
    w.u32(draft.kind == DraftKind::Scene ? 0 : 1);
    // A source of -1 is stored as 0xFFFFFFFF, and the cast in decodeDraft turns it back into -1.
    w.u32(static_cast<std::uint32_t>(draft.source));
    w.u32(static_cast<std::uint32_t>(record.size()));
    w.bytes(record.data(), record.size());
    w.u32(static_cast<std::uint32_t>(draft.picture.size()));
    w.bytes(draft.picture.data(), draft.picture.size());
    // Covers everything written so far, the magic and the lengths included, but not its own four
    // bytes, which are still to be filled.
    w.u32(crc32(std::span<const std::uint8_t>(out).first(w.at())));
    return out;
}

Result<Draft> decodeDraft(std::span<const std::uint8_t> bytes) {
    // 28 bytes is the smallest possible draft, with an empty record and no picture. The magic
    // comparison and the split of the last four bytes below rely on this length.
    if (bytes.size() < kHeaderBytes + 8) return Error{"the draft is cut short (" + std::to_string(bytes.size()) + " bytes)"};
    // Tested before the checksum, so that a foreign file is reported as such and not as a damaged
    // draft.
    if (!std::equal(kMagic.begin(), kMagic.end(), bytes.begin())) return Error{"this is not a draft file"};
    const std::span<const std::uint8_t> body = bytes.first(bytes.size() - 4);
    Cursor tail(bytes.last(4));
    std::uint32_t stored = 0;
    tail.u32(stored);
    if (crc32(body) != stored) return Error{"the draft is cut short or damaged (its checksum does not match)"};

    Cursor in(body);
    std::span<const std::uint8_t> skip;
    in.take(kMagic.size(), skip);
    std::uint32_t kind = 0, source = 0, recordSize = 0, pictureSize = 0;
    std::span<const std::uint8_t> record, picture;
    // The order of these calls is the order of the fields, and the first failure stops the chain.
    // The last test refuses bytes left over between the picture and the checksum.
    if (!in.u32(kind) || !in.u32(source) || !in.u32(recordSize) || !in.take(recordSize, record) ||
        !in.u32(pictureSize) || !in.take(pictureSize, picture) || in.at() != body.size())
        return Error{"the draft's parts do not add up to its size"};
    if (kind > 1) return Error{"the draft is of an unknown kind " + std::to_string(kind)};

    Draft draft;
    draft.kind = kind == 0 ? DraftKind::Scene : DraftKind::Avatar;
    draft.source = static_cast<std::int32_t>(source);
    // -1 is the lowest source accepted; a stored 0xFFFFFFFE reads as -2 and is refused.
    if (draft.source < -1) return Error{"the draft names no saved file (" + std::to_string(draft.source) + ")"};
    if (draft.kind == DraftKind::Scene) {
        auto scene = decodeScene(record);
        if (!scene) return Error{"the draft's scene does not decode: " + scene.error().message};
        if (auto ok = pictures::check(*scene); !ok) return Error{"the draft's scene: " + ok.error().message};
        draft.scene = std::move(*scene);
    } else {
        auto avatar = decodeAvatar(record);
        if (!avatar) return Error{"the draft's avatar does not decode: " + avatar.error().message};
        draft.avatar = std::move(*avatar);
    }
    // A picture length of 0 is valid and leaves draft.picture empty.
    if (!picture.empty()) {
        auto size = png::readSize(picture.data(), picture.size());
        if (!size) return Error{"the draft's picture: " + size.error().message};
        if (auto ok = png::checkSize(*size, kDraftPictureSide, kDraftPictureSide); !ok)
            return Error{"the draft's picture: " + ok.error().message};
        draft.picture.assign(picture.begin(), picture.end());
    }
    return draft;
}

// Creates nothing: "Drafts" is made by the first write and "Broken/Drafts" by the first draft set
// aside.
DraftStore::DraftStore(fs::path dataDir) : m_folder(dataDir / "Drafts"), m_broken(dataDir / "Broken" / "Drafts") {}

fs::path DraftStore::fileOf(DraftKind kind) const { return m_folder / fileName(kind); }

bool DraftStore::has(DraftKind kind) const {
    std::error_code ec;
    return fs::is_regular_file(fileOf(kind), ec);
}

Status DraftStore::write(const Draft& draft) const {
    const std::vector<std::uint8_t> bytes = encodeDraft(draft);
    return write(draft.kind, bytes);
}

// The kind only picks the file name; the bytes are not checked against it here. A mismatch shows
// up in read(), which sets the file aside.
Status DraftStore::write(DraftKind kind, std::span<const std::uint8_t> bytes) const {
    std::error_code ec;
    fs::create_directories(m_folder, ec);
    if (ec) return Error{"cannot create " + m_folder.string() + ": " + ec.message()};
    return files::writeAtomic(fileOf(kind), bytes.data(), bytes.size());
}

std::optional<Draft> DraftStore::read(DraftKind kind) const {
    // Having no draft is the normal case, so it returns quietly, without a warning or setting
    // anything aside.
    if (!has(kind)) return std::nullopt;
    auto bytes = files::readAll(fileOf(kind), kMaxDraftBytes);
    if (!bytes) {
        setAside(kind, bytes.error().message);
        return std::nullopt;
    }
    auto draft = decodeDraft(*bytes);
    if (!draft) {
        setAside(kind, draft.error().message);
        return std::nullopt;
    }
    // The name and the contents must agree: a valid avatar draft stored as Scene.draft is set
    // aside too.
    if (draft->kind != kind) {
        setAside(kind, std::string("it holds a ") + draftName(draft->kind) + " draft");
        return std::nullopt;
    }
    return std::move(*draft);
}

void DraftStore::removeScratchFiles() const {
    // A draft's write that was killed leaves its scratch file; the draft beside it is whole (the
    // rename that would have replaced it never happened). This process's own may be a write
    // under way.
    const long self = static_cast<long>(::getpid());
    std::error_code ec;
    // Paths are gathered first and removed afterwards, because it is unspecified whether a
    // directory iterator notices files removed during the walk.
    std::vector<fs::path> doomed;
    for (fs::directory_iterator it(m_folder, ec), end; !ec && it != end; it.increment(ec)) {
        long pid = 0;
        const std::string name = it->path().filename().string();
        // Kept apart from ec, which ends the loop: one entry whose type cannot be read is skipped
        // and the others are still looked at.
        std::error_code typeError;
        if (it->is_regular_file(typeError) && files::isScratchName(name, &pid) && pid != self &&
            name.rfind(".draft.tmp") != std::string::npos)
            doomed.push_back(it->path());
    }
    for (const fs::path& f : doomed) {
        // remove() gives false without an error when the file has already gone, and then nothing
        // is logged.
        if (fs::remove(f, ec)) log::info("removed the scratch file " + f.string() + " of an unfinished draft");
        else if (ec) log::warn("cannot remove the scratch file " + f.string() + ": " + ec.message());
    }
}

std::vector<Draft> DraftStore::offered() const {
    removeScratchFiles();
    // The file's own time orders them: the bytes hold nothing of the clock, so that two runs of
    // the same script write the same drafts.
    std::vector<std::pair<fs::file_time_type, Draft>> found;
    for (DraftKind kind : {DraftKind::Scene, DraftKind::Avatar}) {
        std::error_code ec;
        // Taken before read(), which may move the file away.
        const fs::file_time_type at = fs::last_write_time(fileOf(kind), ec);
        if (auto d = read(kind)) found.emplace_back(ec ? fs::file_time_type{} : at, std::move(*d));
    }
    // Newest first; with equal times the stable sort keeps the scene ahead of the avatar.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<Draft> drafts;
    for (auto& f : found) drafts.push_back(std::move(f.second));
    return drafts;
}

bool DraftStore::remove(DraftKind kind) const {
    std::error_code ec;
    // A file that does not exist is no error here, so removing a missing draft also returns true.
    fs::remove(fileOf(kind), ec);
    if (ec) {
        log::warn(std::string("drafts: the ") + draftName(kind) + " draft could not be removed: " + ec.message());
        return false;
    }
    files::changed();
    return true;
}

void DraftStore::setAside(DraftKind kind, const std::string& why) const {
    const fs::path file = fileOf(kind);
    std::error_code ec;
    fs::create_directories(m_broken, ec);
    fs::path target = m_broken / fileName(kind);
    // Tries Scene.draft, then Scene.draft.1 and so on up to Scene.draft.998, so drafts set aside
    // earlier are kept. If the folder could not be created, no move is tried and the draft stays
    // where it is.
    for (int i = 1; !ec && i < 1000; ++i) {
        auto moved = files::moveNoReplace(file, target);
        // An error, unlike a name already taken, would not be cured by another name, so the search
        // stops.
        if (!moved) break;
        if (*moved) {
            log::warn(std::string("Drafts folder: the ") + draftName(kind) + " draft set aside: " + why);
            return;
        }
        target = m_broken / (std::string(fileName(kind)) + "." + std::to_string(i));
    }
    log::warn(std::string("Drafts folder: the ") + draftName(kind) + " draft cannot be used (" + why +
              ") and could not be set aside, so it stays and is not offered");
}

} // namespace bb
