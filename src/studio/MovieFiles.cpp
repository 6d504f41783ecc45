/*
 * Wraps the movie store with the studio's own test of what a usable movie is. Reading and listing
 * both go through usable, so a record without frames or without a good first thumbnail comes back
 * as an error instead of data. Renumbering can shift the numbers, so one held across remove or
 * setAside may name another movie afterwards.
 */
#include "studio/MovieFiles.h"

#include "core/records/RecordPictures.h"
#include "studio/MovieRecord.h"

namespace bb::studio {

Status usable(const MovieData& movie) {
    // Has to come first: the next line takes frame 0 without a check of its own.
    if (!hasFrames(movie)) return Error{"the movie has no frames"};
    const SSaveData& first = *(*movie.L_FrameData)[0];
    if (!first.SSceneImage) return Error{"the first frame has no thumbnail"};
    if (auto fits = pictures::check(movie); !fits) return fits.error();
    if (auto fits = pictures::checkThumbnail(*first.SSceneImage); !fits) return fits.error();
    return okStatus();
}

Result<std::shared_ptr<const std::string>> thumbnailOf(const MovieData& movie) {
    if (auto ok = usable(movie); !ok) return ok.error();
    // Shares the frame record rather than copying its text.
    return frameThumbnail(framesOf(movie)[0]);
}

int MovieFiles::renumber() { return m_store.renumber(); }

Result<MovieData> MovieFiles::read(int number, limits::Trimmed* trimmed) const {
    auto movie = m_store.read(number, {.trimmed = trimmed});
    if (!movie) return movie.error();
    if (auto ok = usable(*movie); !ok) return ok.error();
    return movie;
}

namespace {

ListEntry entryOf(const OptString& title, std::shared_ptr<const std::string> thumbnail) {
    return ListEntry{0, title.value_or(std::string()), std::move(thumbnail)};
}

std::vector<ListEntry> rows(std::vector<ListedRecord<ListEntry>> listed) {
    std::vector<ListEntry> out;
    out.reserve(listed.size());
    for (auto& l : listed) {
        // entryOf leaves the number at 0; the one the store listed the record under goes in here.
        l.record.number = l.number;
        out.push_back(std::move(l.record));
    }
    return out;
}

} // namespace

std::vector<ListEntry> MovieFiles::list() {
    return rows(m_store.list<ListEntry>([](MovieData&& movie) -> Result<ListEntry> {
        auto thumbnail = thumbnailOf(movie);
        if (!thumbnail) return thumbnail.error();
        // Only the thumbnail's text stays in memory, not the record it came from.
        return entryOf(movie.sMovieTitle, std::make_shared<const std::string>(**thumbnail));
    }));
}

std::vector<ListEntry> listScenes(RecordStore<SSaveData>& scenes) {
    return rows(scenes.list<ListEntry>([](SSaveData&& scene) -> Result<ListEntry> {
        if (!scene.SSceneImage) return Error{"the scene has no thumbnail"};
        // The record is handed over for this call to take apart, so the text is moved out instead
        // of copied.
        return entryOf(scene.sSceneTitle, std::make_shared<const std::string>(std::move(*scene.SSceneImage)));
    }));
}

Status MovieFiles::write(int number, const MovieData& movie) { return m_store.write(number, movie); }

Result<int> MovieFiles::writeNew(int number, const MovieData& movie) { return m_store.writeNew(number, movie); }

Status MovieFiles::copy(int number) { return m_store.copy(number); }

Status MovieFiles::remove(int number) {
    auto removed = m_store.remove(number);
    // Runs even when the removal failed; the caller still gets the removal's own status.
    renumber();
    return removed;
}

Status MovieFiles::retitle(int number, const std::string& title) {
    limits::Trimmed trimmed;
    // This reading comes first because it also checks that the movie is usable. If the file has 40
    // frames it keeps at most 30, and writing that back would lose the other 10, hence the second,
    // whole reading below.
    auto movie = read(number, &trimmed);
    if (!movie) return movie.error();
    if (trimmed.any()) {
        // A new title changes nothing else: what the app's reading leaves out of this file stays
        // in it until the child saves the movie from the editor, which says it was shortened.
        auto whole = m_store.read(number, {.whole = true});
        if (!whole) return whole.error();
        movie = std::move(whole);
    }
    movie->sMovieTitle = title;
    return write(number, *movie);
}

void MovieFiles::setAside(int number, const std::string& why) {
    m_store.setAside(number, why);
    renumber();
}

} // namespace bb::studio
