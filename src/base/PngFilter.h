#pragma once
// The row filters of PNG, and the choice of one for a whole picture. The encoder (Png.h) uses
// them; the benchmark compresses the very same rows with other compressors.
#include "base/Picture.h"
#include "base/Scratch.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct libdeflate_compressor;

namespace bb::png {

/// The filter types of the format, by their numbers in the file.
enum class Filter : std::uint8_t { None = 0, Sub = 1, Up = 2, Average = 3, Paeth = 4 };

/// Filters one row of `rowBytes` bytes (`bpp` bytes a pixel) against the row above (null for the
/// first row) into `out`, which takes `rowBytes` bytes (the filter byte is the caller's).
void filterRow(Filter filter, const std::uint8_t* row, const std::uint8_t* above, std::size_t rowBytes, int bpp,
               std::uint8_t* out);

/// The filter for the whole picture: the one under which a few bands of its rows compress
/// smallest. Screens and drawings are flat areas, gradients and the same sprites again and
/// again, for which one filter suits every row; choosing per row would filter every row five
/// times, most of an encoder's time. The usual estimate (the smallest sum of the filtered bytes
/// as signed values) picks Paeth on a scene full of sprites, whose rows compress a seventh
/// smaller unfiltered, where the compressor finds the sprites' repeats.
Filter chooseFilter(const Picture& picture, bool alpha);
/// The same with the compressor the encoder goes on to use (the trial warms its tables).
Filter chooseFilter(const Picture& picture, bool alpha, libdeflate_compressor& compressor);

/// The picture's rows as the file stores them before compression: each row its filter byte,
/// then its bytes (RGBA, or RGB without alpha) filtered with `filter`. Throws std::bad_alloc.
Scratch filteredRows(const Picture& picture, bool alpha, Filter filter);

} // namespace bb::png
