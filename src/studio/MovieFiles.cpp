#include "studio/MovieFiles.h"

#include "base/Log.h"
#include "core/records/RecordCodec.h"
#include "core/records/RecordPictures.h"

#include <functional>
#include <new>
#include <optional>

namespace bb::studio {

Status usable(const MovieData& movie) {
    if (!movie.L_FrameData || movie.L_FrameData->empty()) return Error{"the movie has no frames"};
    const SSaveData& first = *(*movie.L_FrameData)[0];
    if (!first.SSceneImage) return Error{"the first frame has no thumbnail"};
    if (auto fits = pictures::check(movie); !fits) return fits.error();
    if (auto fits = pictures::checkThumbnail(*first.SSceneImage); !fits) return fits.error();
    return okStatus();
}

Result<std::shared_ptr<const std::string>> thumbnailOf(const MovieData& movie) {
    if (auto ok = usable(movie); !ok) return ok.error();
    // Shares the frame record rather than copying its text.
    const auto& first = (*movie.L_FrameData)[0];
    return std::shared_ptr<const std::string>(first, &*first->SSceneImage);
}

int MovieFiles::Reset() {
    if (auto n = m_folder.renumber(); !n) log::error("movie folder: " + n.error().message);
    return static_cast<int>(m_folder.numbers().size());
}

Result<MovieData> MovieFiles::Read(int number, limits::Trimmed* trimmed) const {
    try {
        auto bytes = m_folder.read(number);
        if (!bytes) return bytes.error();
        auto movie = decodeMovie(*bytes, {.trimmed = trimmed});
        if (!movie) return movie.error();
        if (auto ok = usable(*movie); !ok) return ok.error();
        return movie;
    } catch (const std::bad_alloc&) {
        return Error{"not enough memory to read it"};
    }
}

namespace {

using Picked = Result<ListEntry>;

/// The listing rule shared by both lists: renumber, read each file through `pick`, set aside
/// what fails (or skip it when it cannot be moved), renumber again when anything moved.
std::vector<ListEntry> listFolder(RecordFolder& folder, const std::function<Picked(int)>& pick) {
    const std::string where = folder.path().filename().string() + " folder";
    if (auto n = folder.renumber(); !n) log::error(where + ": " + n.error().message);
    // What stays, in file order: a usable record, or an unusable file that could not be moved.
    std::vector<std::optional<ListEntry>> kept;
    bool movedAny = false;
    for (int number : folder.numbers()) {
        Picked entry = Error{""};
        try {
            entry = pick(number);
        } catch (const std::bad_alloc&) {
            entry = Error{"not enough memory to read it"};
        }
        if (entry) {
            kept.emplace_back(std::move(*entry));
            continue;
        }
        if (auto moved = folder.quarantine(number); moved) {
            log::warn(where + ": record " + std::to_string(number) + " set aside: " + entry.error().message);
            movedAny = true;
        } else {
            log::error(where + ": record " + std::to_string(number) + " cannot be used (" + entry.error().message +
                       ") and could not be set aside, so it stays and is skipped: " + moved.error().message);
            kept.emplace_back();
        }
    }
    if (movedAny)
        if (auto n = folder.renumber(); !n) log::error(where + ": " + n.error().message);
    std::vector<ListEntry> out;
    const std::vector<int> numbers = folder.numbers();
    if (numbers.size() != kept.size()) {
        // The folder changed under the listing; read it once more rather than guess.
        log::warn(where + ": the folder changed while it was listed; reading it again");
        for (int number : numbers)
            if (auto entry = pick(number)) out.push_back(std::move(*entry));
        return out;
    }
    for (std::size_t i = 0; i < kept.size(); ++i)
        if (kept[i]) {
            kept[i]->number = numbers[i];
            out.push_back(std::move(*kept[i]));
        }
    return out;
}

Picked entryOf(int number, const OptString& title, Result<std::shared_ptr<const std::string>> thumbnail) {
    if (!thumbnail) return thumbnail.error();
    // Only the thumbnail's text stays in memory, not the record it came from.
    return ListEntry{number, title.value_or(std::string()), std::make_shared<const std::string>(**thumbnail)};
}

} // namespace

std::vector<ListEntry> MovieFiles::List() {
    return listFolder(m_folder, [this](int number) -> Picked {
        auto movie = Read(number);
        if (!movie) return movie.error();
        return entryOf(number, movie->sMovieTitle, thumbnailOf(*movie));
    });
}

std::vector<ListEntry> listScenes(RecordFolder& scenes) {
    return listFolder(scenes, [&scenes](int number) -> Picked {
        auto bytes = scenes.read(number);
        if (!bytes) return bytes.error();
        auto scene = decodeScene(*bytes);
        if (!scene) return scene.error();
        if (auto fits = pictures::check(*scene); !fits) return fits.error();
        if (!scene->SSceneImage) return Error{"the scene has no thumbnail"};
        return entryOf(number, scene->sSceneTitle, std::make_shared<const std::string>(std::move(*scene->SSceneImage)));
    });
}

Status MovieFiles::Write(int number, const MovieData& movie) { return m_folder.write(number, encode(movie)); }

Status MovieFiles::Copy(int number) { return m_folder.copy(number); }

Status MovieFiles::Delete(int number) {
    auto removed = m_folder.remove(number);
    Reset();
    return removed;
}

Status MovieFiles::Retitle(int number, const std::string& title) {
    limits::Trimmed trimmed;
    auto movie = Read(number, &trimmed);
    if (!movie) return movie.error();
    if (trimmed.any()) {
        // A new title changes nothing else: what the app's reading leaves out of this file stays
        // in it until the child saves the movie from the editor, which says it was shortened.
        auto bytes = m_folder.read(number);
        if (!bytes) return bytes.error();
        auto whole = decodeMovie(*bytes, {.whole = true});
        if (!whole) return whole.error();
        movie = std::move(whole);
    }
    movie->sMovieTitle = title;
    return Write(number, *movie);
}

void MovieFiles::SetAside(int number, const std::string& why) {
    if (auto moved = m_folder.quarantine(number); moved)
        log::warn("movie folder: movie " + std::to_string(number) + " set aside: " + why);
    else
        log::error("movie folder: movie " + std::to_string(number) + " cannot be read (" + why +
                   ") and could not be set aside: " + moved.error().message);
    Reset();
}

} // namespace bb::studio
