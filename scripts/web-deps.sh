#!/usr/bin/env bash
# Builds the static libraries of the web build from Debian's own source packages, with Debian's
# emscripten, into a cache outside the clone. The cache folder is named by a hash of the source
# packages' versions, emscripten's version and this script, so a second run finds it and does
# nothing. The folder's path is printed on standard output as the last line; everything else
# goes to standard error.
#
#   BB_WEB_DEPS=$(scripts/web-deps.sh) cmake --preset web
#
# Settings from the environment:
#   XDG_CACHE_HOME     the cache lives in $XDG_CACHE_HOME/bubblebloom-web (default ~/.cache)
#   BB_WEB_JOBS        parallel jobs (default: every core)
#   BB_WEB_KEEP_WORK=1 keeps the unpacked sources and build folders after a successful run
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
script="$here/$(basename "$0")"
jobs=${BB_WEB_JOBS:-$(nproc)}
root="${XDG_CACHE_HOME:-$HOME/.cache}/bubblebloom-web"

log() { echo "web-deps: $*" >&2; }
fail() {
  echo "web-deps: ERROR: $*" >&2
  exit 1
}
trap 'fail "line $LINENO: \"$BASH_COMMAND\" failed (exit $?)"' ERR

# The source packages, by Debian's source package names, in the order they are listed in the
# cache's versions file. ICU gives line, word and character breaking; libzip the parents'
# backups; libdeflate the PNG encoder's compression; the rest are what the platform layer links
# natively.
sources=(libsdl2 libsdl2-ttf libsdl2-mixer freetype harfbuzz zlib libspng giflib libimagequant
         nlohmann-json3 icu libzip libdeflate)

# ---------------------------------------------------------------------------------------------
# Host tools: emscripten and what unpacks and builds the sources.
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
host_packages=(emscripten dpkg-dev cmake ninja-build make g++ python3 xz-utils bzip2 util-linux)
missing=()
for p in "${host_packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  log "installing: ${missing[*]}"
  $sudo apt-get update >&2 || fail "apt-get update failed"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}" >&2 \
    || fail "could not install ${missing[*]}"
fi
toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
[ -f "$toolchain" ] || fail "the emscripten package has no $toolchain"
# Debian's emcc finds its JavaScript helpers (acorn) only through NODE_PATH.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

mkdir -p "$root"
# One run at a time per cache: a second one waits for the first and then finds its result.
exec 9>"$root/.lock"
flock 9

# ---------------------------------------------------------------------------------------------
# A private source list: deb-src lines for the mirrors and suites of the system's own sources.
# The system's list is only read; apt's state for these lines lives in the cache.
apt_dir="$root/apt"
mkdir -p "$apt_dir/parts" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
: >"$apt_dir/sources.list"
rm -f "$apt_dir/parts/"*
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] || continue
  # One-line form: "deb [options] URI SUITE COMPONENT..." becomes the same line with deb-src.
  sed -n 's/^[[:space:]]*deb[[:space:]]\+/deb-src /p' "$f" >>"$apt_dir/sources.list"
done
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  # deb822 form: each enabled stanza whose Types holds "deb" is copied with Types: deb-src.
  awk '
    function flush() {
      if (types ~ /(^|[ \t])deb([ \t]|$)/ && enabled != "no" && uris != "") {
        print "Types: deb-src"; print "URIs: " uris; print "Suites: " suites
        if (comps != "") print "Components: " comps
        if (signed != "") print "Signed-By: " signed
        print ""
      }
      types = uris = suites = comps = signed = enabled = ""
    }
    /^[ \t]*#/ { next }
    /^[ \t]*$/ { flush(); next }
    /^[A-Za-z-]+:/ {
      key = tolower($1); sub(/^[^:]*:[ \t]*/, ""); value = $0
      if (key == "types:") types = value
      else if (key == "uris:") uris = value
      else if (key == "suites:") suites = value
      else if (key == "components:") comps = value
      else if (key == "signed-by:") signed = value
      else if (key == "enabled:") enabled = tolower(value)
      next
    }
    END { flush() }' "$f" >"$apt_dir/parts/$(basename "$f")"
done
if ! grep -qs . "$apt_dir/sources.list" "$apt_dir/parts/"*; then
  fail "found no deb lines in /etc/apt/sources.list or /etc/apt/sources.list.d to derive deb-src lines from"
fi
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/parts"
          -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache")
# As root, apt hands downloads to its sandbox user, who cannot write into the cache folder.
[ "$(id -u)" -eq 0 ] && apt_opts+=(-o "APT::Sandbox::User=root")
if ! apt-get "${apt_opts[@]}" -qq update >"$apt_dir/update.log" 2>&1; then
  if ls "$apt_dir/lists/"*Sources* >/dev/null 2>&1; then
    log "warning: could not refresh the source lists (see $apt_dir/update.log); using the ones from the last run"
  else
    cat "$apt_dir/update.log" >&2
    fail "apt-get update of the private deb-src list failed"
  fi
fi

# The newest version of each source package that the lists offer.
newest_version() {
  local best="" v
  for v in $(apt-cache "${apt_opts[@]}" showsrc --only-source "$1" 2>/dev/null |
             awk -v p="$1" '/^Package:/ { ours = ($2 == p) } ours && /^Version:/ { print $2 }'); do
    if [ -z "$best" ] || dpkg --compare-versions "$v" gt "$best"; then best=$v; fi
  done
  [ -n "$best" ] || fail "no source package '$1' in the deb-src lists (see $apt_dir/sources.list and $apt_dir/parts)"
  echo "$best"
}
declare -A version
versions_text="emscripten $(dpkg-query -W -f='${Version}' emscripten)"$'\n'
for p in "${sources[@]}"; do
  version[$p]=$(newest_version "$p")
  versions_text+="$p ${version[$p]}"$'\n'
done
key=$( { printf '%s' "$versions_text"; sha256sum <"$script"; } | sha256sum | cut -c1-16)
out="$root/$key"

if [ -f "$out/.complete" ]; then
  log "libraries are up to date in $out (versions and script unchanged); skipping every step"
  ln -sfn "$key" "$root/current"
  echo "$out"
  exit 0
fi

started=$SECONDS
log "building the web libraries into $out with $jobs jobs"
rm -rf "$out"
mkdir -p "$out/include" "$out/lib" "$out/share"
work="$root/work-$key"
rm -rf "$work"
mkdir -p "$work/src" "$work/logs"

# ---------------------------------------------------------------------------------------------
# Fetching: each source package once into downloads/, then unpacked with Debian's patches.
for p in "${sources[@]}"; do
  dl="$root/downloads/${p}_${version[$p]}"
  if [ ! -f "$dl/.done" ]; then
    rm -rf "$dl"
    mkdir -p "$dl"
    log "fetching $p ${version[$p]}"
    (cd "$dl" && apt-get "${apt_opts[@]}" -qq source --download-only "$p=${version[$p]}") >"$work/logs/fetch-$p.log" 2>&1 \
      || { cat "$work/logs/fetch-$p.log" >&2; fail "apt-get source $p=${version[$p]} failed"; }
    touch "$dl/.done"
  fi
  dpkg-source -x "$dl"/*.dsc "$work/src/$p" >"$work/logs/unpack-$p.log" 2>&1 \
    || { cat "$work/logs/unpack-$p.log" >&2; fail "dpkg-source could not unpack $p"; }
done
printf '%s' "$versions_text" >"$out/share/versions.txt"

# ---------------------------------------------------------------------------------------------
# Building. Every object is compiled with -pthread, because a threaded wasm can only link
# objects built with atomics and bulk memory. The work folder's path is mapped to a fixed name,
# so that the libraries do not depend on where the cache lives.
export CFLAGS="-O2 -pthread -ffile-prefix-map=$work=/web-deps"
export CXXFLAGS="$CFLAGS"
S="$work/src"
B="$work/build"
mkdir -p "$B"

# compile_lib LIB.a COMPILER FLAGS... -- SOURCES...: compiles the sources in parallel and archives
# them into $out/lib/LIB.a.
compile_lib() {
  local lib=$1 cc=$2
  shift 2
  local flags=()
  while [ "$1" != "--" ]; do flags+=("$1"); shift; done
  shift
  local objdir="$B/objs-${lib%.a}" running=0 objs=() src obj
  mkdir -p "$objdir"
  for src in "$@"; do
    case "$src" in
      "$S"/*) obj="$objdir/$(echo "${src#"$S"/}" | tr '/' '_').o" ;;
      *) obj="$objdir/$(basename "$src").o" ;;
    esac
    objs+=("$obj")
    "$cc" "${flags[@]}" -c "$src" -o "$obj" &
    if ((++running >= jobs)); then
      wait -n
      running=$((running - 1))
    fi
  done
  while ((running > 0)); do
    wait -n
    running=$((running - 1))
  done
  rm -f "$out/lib/$lib"
  emar rcs "$out/lib/$lib" "${objs[@]}"
}

build_zlib() {
  local z="$S/zlib"
  compile_lib libz.a emcc $CFLAGS -DHAVE_UNISTD_H -I"$z" -- \
    "$z"/{adler32,compress,crc32,deflate,gzclose,gzlib,gzread,gzwrite,infback,inffast,inflate,inftrees,trees,uncompr,zutil}.c
  cp "$z/zlib.h" "$z/zconf.h" "$out/include/"
}

# libzip with its own CMake build on the zlib built here: deflate only (no bzip2, xz or zstd),
# no encryption, no tools. CMake's type-size checks read nonsense out of wasm objects, so the two
# sizes libzip's code uses are given (emscripten's off_t has 64 bits, size_t 32).
build_libzip() {
  emcmake cmake -S "$S/libzip" -B "$B/libzip" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$out" -DBUILD_SHARED_LIBS=OFF \
    -DHAVE_SIZEOF_OFF_T=TRUE -DSIZEOF_OFF_T=8 -DHAVE_SIZEOF_SIZE_T=TRUE -DSIZEOF_SIZE_T=4 \
    -DZLIB_INCLUDE_DIR="$out/include" -DZLIB_LIBRARY="$out/lib/libz.a" \
    -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF \
    -DENABLE_WINDOWS_CRYPTO=OFF -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF \
    -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF
  cmake --build "$B/libzip" -j "$jobs"
  cmake --install "$B/libzip"
}

build_spng() {
  compile_lib libspng.a emcc $CFLAGS -I"$out/include" -- "$S/libspng/spng/spng.c"
  cp "$S/libspng/spng/spng.h" "$out/include/"
}

# libdeflate's portable C: the x86 and ARM files only detect CPU features and compile to nothing
# for wasm, where the generic code paths run.
build_libdeflate() {
  local d="$S/libdeflate"
  compile_lib libdeflate.a emcc $CFLAGS -I"$d" -- "$d"/lib/*.c "$d"/lib/*/cpu_features.c
  cp "$d/libdeflate.h" "$out/include/"
}

build_giflib() {
  local g="$S/giflib"
  compile_lib libgif.a emcc $CFLAGS -I"$g" -- \
    "$g"/{dgif_lib,egif_lib,gifalloc,gif_err,gif_font,gif_hash,openbsd-reallocarray,quantize}.c
  cp "$g/gif_lib.h" "$out/include/"
}

build_imagequant() {
  local q="$S/libimagequant"
  compile_lib libimagequant.a emcc $CFLAGS -std=c99 -DNDEBUG -I"$q" -- \
    "$q"/{libimagequant,blur,kmeans,mediancut,mempool,nearest,pam}.c
  cp "$q/libimagequant.h" "$out/include/"
}

build_json() {
  mkdir -p "$out/include/nlohmann"
  cp "$S/nlohmann-json3/single_include/nlohmann/"*.hpp "$out/include/nlohmann/"
}

# FreeType with the zlib built here (its own copy would clash with it at link time), without
# the optional PNG, bzip2 and Brotli support, and without HarfBuzz (which sits above it).
build_freetype() {
  emcmake cmake -S "$S/freetype" -B "$B/freetype" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$out" -DBUILD_SHARED_LIBS=OFF \
    -DFT_REQUIRE_ZLIB=ON -DZLIB_INCLUDE_DIR="$out/include" -DZLIB_LIBRARY="$out/lib/libz.a" \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_HARFBUZZ=ON
  cmake --build "$B/freetype" -j "$jobs"
  cmake --install "$B/freetype"
}

# HarfBuzz's sources as its own amalgamation lists them, compiled one by one in parallel, with
# the FreeType glue SDL_ttf shapes through.
build_harfbuzz() {
  local h="$S/harfbuzz/src" units=()
  mapfile -t units < <(sed -n 's/^#include "\(hb-[^"]*\.cc\)"$/\1/p' "$h/harfbuzz.cc")
  [ ${#units[@]} -gt 50 ] || fail "found only ${#units[@]} sources in harfbuzz.cc"
  compile_lib libharfbuzz.a em++ $CXXFLAGS -std=c++11 -fno-exceptions -fno-rtti -DNDEBUG \
    -DHAVE_PTHREAD=1 -DHAVE_FREETYPE=1 -DHAVE_FT_GET_VAR_BLEND_COORDINATES=1 \
    -DHAVE_FT_SET_VAR_BLEND_COORDINATES=1 -DHAVE_FT_DONE_MM_VAR=1 -DHAVE_FT_GET_TRANSFORM=1 \
    -I"$h" -I"$out/include/freetype2" -- "${units[@]/#/$h/}"
  mkdir -p "$out/include/harfbuzz"
  cp "$h"/hb.h "$h"/hb-*.h "$out/include/harfbuzz/"
}

# SDL with its own CMake build, threads on, static only.
build_sdl2() {
  emcmake cmake -S "$S/libsdl2" -B "$B/sdl2" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$out" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_PTHREADS=ON \
    -DSDL_TEST=OFF -DSDL_TESTS=OFF
  cmake --build "$B/sdl2" -j "$jobs"
  cmake --install "$B/sdl2"
}

# SDL_ttf is one source file; HarfBuzz shapes as in the native build.
build_sdl2_ttf() {
  local t="$S/libsdl2-ttf"
  compile_lib libSDL2_ttf.a emcc $CFLAGS -DTTF_USE_HARFBUZZ=1 -I"$out/include/SDL2" \
    -I"$out/include/freetype2" -I"$out/include/harfbuzz" -- "$t/SDL_ttf.c"
  cp "$t/SDL_ttf.h" "$out/include/SDL2/"
}

# SDL_mixer with WAV and its bundled stb OGG decoder; every other codec stays out, so neither
# libogg nor libvorbis is needed.
build_sdl2_mixer() {
  local m="$S/libsdl2-mixer"
  compile_lib libSDL2_mixer.a emcc $CFLAGS -DMUSIC_WAV -DMUSIC_OGG -DOGG_USE_STB \
    -I"$m/include" -I"$m/src" -I"$m/src/codecs" -I"$out/include/SDL2" -- \
    "$m"/src/*.c "$m"/src/codecs/*.c
  cp "$m/include/SDL_mixer.h" "$out/include/SDL2/"
}

icu_common_flags=(--disable-shared --enable-static --disable-tests --disable-samples --disable-extras
                  --disable-icuio --disable-layoutex)
# ICU's tools (icupkg, genccode) run on this machine, so a native build comes first; the cross
# build of the wasm library reads its tools and settings from there.
build_icu_native() {
  mkdir -p "$B/icu-native"
  (cd "$B/icu-native" && CFLAGS=-O1 CXXFLAGS=-O1 CC=gcc CXX=g++ \
     "$S/icu/source/configure" "${icu_common_flags[@]}" --with-data-packaging=archive)
  mkdir -p "$B/icu-native/lib" "$B/icu-native/bin"
  # The settings the cross build reads, which ICU's top-level build would write.
  make -C "$B/icu-native" config/icucross.mk config/icucross.inc
  local dir
  for dir in stubdata common i18n tools/toolutil tools/icupkg tools/genccode; do
    make -C "$B/icu-native/$dir" -j "$jobs"
  done
}

# Only ICU's common library is cross-built: line, word and character breaking live there. Its
# config.sub does not know the emscripten triplet, so the host is named wasm32-unknown-linux.
build_icu_cross() {
  mkdir -p "$B/icu-wasm/lib" "$B/icu-wasm/bin"
  (cd "$B/icu-wasm" && emconfigure "$S/icu/source/configure" "${icu_common_flags[@]}" \
     --host=wasm32-unknown-linux --with-cross-build="$B/icu-native" --disable-tools \
     --with-data-packaging=static --prefix="$out")
  emmake make -C "$B/icu-wasm/common" -j "$jobs"
  emmake make -C "$B/icu-wasm/common" install
}

# ICU's data cut down to the break iterators the app uses (line and word breaking in
# platform/LineBreaks.cpp, grapheme clusters for the text caret) with the dictionaries behind
# them (Thai; Chinese and Japanese) and NFKC, which the Chinese and Japanese word breaker
# normalises with. The cut data is compiled into libicudata.a, so the app needs no data file.
icu_keep='^(brkitr/(root\.res|res_index\.res|ja\.res|char\.brk|line\.brk|word\.brk|thaidict\.dict|cjdict\.dict)|nfkc\.nrm|uemoji\.icu)$'
build_icu_data() {
  local native="$B/icu-native" dat name
  dat=$(ls "$S"/icu/source/data/in/icudt*l.dat)
  name=$(basename "$dat" .dat)
  local tools=("$native/bin/icupkg" "$native/bin/genccode")
  export LD_LIBRARY_PATH="$native/lib"
  mkdir -p "$B/icu-data/out"
  "${tools[0]}" -l "$dat" >"$B/icu-data/all.lst"
  grep -Ev "$icu_keep" "$B/icu-data/all.lst" >"$B/icu-data/remove.txt"
  "${tools[0]}" --ignore-deps -r "$B/icu-data/remove.txt" "$dat" "$B/icu-data/out/$name.dat"
  "${tools[0]}" --ignore-deps -l "$B/icu-data/out/$name.dat" >"$B/icu-data/kept.lst"
  [ "$(wc -l <"$B/icu-data/kept.lst")" -eq "$(grep -Ec "$icu_keep" "$B/icu-data/all.lst")" ] \
    || fail "the cut ICU data lacks some of the items it should keep"
  mkdir -p "$out/share/icu"
  cp "$B/icu-data/out/$name.dat" "$B/icu-data/kept.lst" "$out/share/icu/"
  # genccode names the array after the file; ICU looks for icudt<major>_dat, without the
  # letter of the byte order.
  cp "$B/icu-data/out/$name.dat" "$B/icu-data/${name%l}.dat"
  "${tools[1]}" -d "$B/icu-data" "$B/icu-data/${name%l}.dat"
  compile_lib libicudata.a emcc $CFLAGS -I"$out/include" -- "$B/icu-data/${name%l}_dat.c"
}

# The cut data must break text exactly as ICU's whole data does: a small program prints the
# line, word and character boundaries of texts in Thai, Japanese, Chinese, Korean, English and of
# emoji and combining marks, once natively with the whole data and once under node with the cut.
build_icu_check() {
  local c="$B/icu-check"
  mkdir -p "$c"
  cat >"$c/breaks.cpp" <<'CHECK'
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <cstdio>
#include <memory>

using Make = icu::BreakIterator* (*)(const icu::Locale&, UErrorCode&);

static void print(const char* kind, Make make, const char* utf8) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(make(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) {
        std::printf("%s: %s\n", kind, u_errorName(status));
        return;
    }
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(utf8);
    it->setText(text);
    std::printf("%s:", kind);
    for (int32_t b = it->first(); b != icu::BreakIterator::DONE; b = it->next()) std::printf(" %d", b);
    std::printf("\n");
}

int main() {
    const char* texts[] = {"บันทึกอวาตาร์ของคุณแล้วตกแต่งฉากหลัง", "アバターを保存しました。背景を飾りましょう",
                           "保存你的头像然后装饰背景", "안녕하세요 아바타를 저장했어요",
                           "Hello, world! Save your avatar.", "👨‍👩‍👧 e\u0301 กำ 🇹🇭"};
    for (const char* t : texts) {
        print("line", icu::BreakIterator::createLineInstance, t);
        print("word", icu::BreakIterator::createWordInstance, t);
        print("char", icu::BreakIterator::createCharacterInstance, t);
    }
}
CHECK
  local native="$B/icu-native" data_in="$S/icu/source/data/in"
  g++ -std=c++17 -O1 "$c/breaks.cpp" -I"$S/icu/source/common" "$native/lib/libicuuc.a"     "$native/stubdata/libicudata.a" -ldl -pthread -o "$c/breaks-native"
  ICU_DATA="$data_in" "$c/breaks-native" >"$c/whole.txt"
  em++ -O1 -pthread "$c/breaks.cpp" -I"$out/include" "$out/lib/libicuuc.a" "$out/lib/libicudata.a" \
    -o "$c/breaks.js"
  node --no-experimental-fetch "$c/breaks.js" >"$c/cut.txt"
  if ! diff "$c/whole.txt" "$c/cut.txt"; then
    fail "the cut ICU data breaks text differently from the whole data (above: < whole, > cut)"
  fi
  cat "$c/cut.txt"
}

# step NAME: runs build_NAME with its output in a log, and says where the log is on failure.
step() {
  local t0=$SECONDS
  log "  $1 ..."
  # The build runs as a job of its own so that set -e holds inside it (it would not in a
  # subshell whose status an if tests).
  (set -e; trap - ERR; "build_$1") >"$work/logs/$1.log" 2>&1 &
  if ! wait $!; then
    tail -n 30 "$work/logs/$1.log" >&2
    echo "web-deps: ERROR: building $1 failed; the whole log is $work/logs/$1.log" >&2
    exit 1
  fi
  log "  $1 done in $((SECONDS - t0)) s"
}

# Three independent chains run side by side, each a job that ends at its first failing step;
# SDL_ttf waits for SDL and for HarfBuzz. (The steps are not joined with &&, because set -e
# does not hold inside a command whose status && tests.)
(step icu_native; step icu_cross; step icu_data; step icu_check) &
icu_pid=$!
(step sdl2; step sdl2_mixer) &
sdl_pid=$!
(step zlib; step libzip; step spng; step libdeflate; step giflib; step imagequant; step json; step freetype; step harfbuzz) &
small_pid=$!

failed=0
wait $sdl_pid || failed=1
wait $small_pid || failed=1
if [ $failed -eq 0 ]; then (step sdl2_ttf) || failed=1; fi
wait $icu_pid || failed=1
[ $failed -eq 0 ] || fail "a library failed to build (above); nothing was marked complete in $out"

for lib in libz libzip libspng libdeflate libgif libimagequant libfreetype libharfbuzz libSDL2 libSDL2_ttf libSDL2_mixer libicuuc libicudata; do
  [ -f "$out/lib/$lib.a" ] || fail "$out/lib/$lib.a is missing after the build"
done

touch "$out/.complete"
ln -sfn "$key" "$root/current"
[ "${BB_WEB_KEEP_WORK:-0}" = 1 ] || rm -rf "$work"
log "built every web library in $((SECONDS - started)) s into $out"
echo "$out"
