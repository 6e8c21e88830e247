#!/usr/bin/env bash
# Builds the libraries the web build links (SDL2, SDL2_image with WebP,
# SDL2_ttf on FreeType, SDL2_mixer with mpg123 and stb_vorbis) from Debian's
# source packages with Debian's emscripten, as static libraries, into a
# cached prefix. Prints the prefix on its last line.
#
# The prefix lives at a fixed path (VELMORA_WEB_DEPS, default
# ~/.cache/velmora/web-deps): the installed CMake files name it. A finished
# prefix holds a stamp with the key of this script, the emscripten version
# and the options; with a matching stamp nothing is done.
#
# Emscripten's own ports would download their sources, which cannot be done
# here; Debian's source packages come through apt like everything else. The
# versions are pinned: apt would otherwise pick the newest security update,
# which the mirror may not serve.
set -euo pipefail

PREFIX=${VELMORA_WEB_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/velmora/web-deps}
JOBS=${VELMORA_WEB_JOBS:-$(( $(nproc) < 5 ? $(nproc) : 5 ))}
# -O3: the software renderer's blits and the decoders run in these libraries.
OPT_FLAGS="-O3"

# Debian source package, version, folder name inside the unpacked source.
SOURCES=(
    "libsdl2 2.26.5+dfsg-1"
    "libsdl2-image 2.6.3+dfsg-1"
    "libsdl2-ttf 2.20.1+dfsg-2"
    "libsdl2-mixer 2.6.2+dfsg-2"
    "libwebp 1.2.4-0.2+deb12u1"
    "freetype 2.12.1+dfsg-5+deb12u4"
    "mpg123 1.31.2-1+deb12u1"
)

self="$(readlink -f "${BASH_SOURCE[0]}")"

emcc_version() {
    local emcc dir
    emcc="$(command -v emcc || true)"
    [ -n "$emcc" ] || { echo "build_deps: emcc not found (apt-get install emscripten)" >&2; exit 1; }
    dir="$(dirname "$(readlink -f "$emcc")")"
    # Reading the version file costs nothing; `emcc --version` starts Python.
    if [ -f "$dir/emscripten-version.txt" ]; then cat "$dir/emscripten-version.txt"; else emcc --version | head -1; fi
}

cache_key() {
    { sha256sum < "$self"; emcc_version; echo "$OPT_FLAGS"; } | sha256sum | cut -c1-16
}

KEY="$(cache_key)"
STAMP="$PREFIX/.velmora-web-deps"
if [ -f "$STAMP" ] && [ "$(cat "$STAMP")" = "$KEY" ]; then
    echo "build_deps: cache hit ($KEY)" >&2
    echo "$PREFIX"
    exit 0
fi

mkdir -p "$(dirname "$PREFIX")"
exec 9>"$PREFIX.lock"
flock 9
# Another run may have finished it while this one waited.
if [ -f "$STAMP" ] && [ "$(cat "$STAMP")" = "$KEY" ]; then
    echo "$PREFIX"
    exit 0
fi

WORK="$PREFIX.work"
rm -rf "$PREFIX" "$WORK"
mkdir -p "$PREFIX" "$WORK/apt/lists/partial" "$WORK/apt/cache/archives/partial" "$WORK/apt/parts" \
    "$WORK/src" "$WORK/build" "$WORK/logs"
start=$(date +%s)

# emcc needs acorn from Debian's node modules; node 20's fetch() breaks the
# programs emcc 3.1.6 writes, which CMake's try_run checks execute.
export NODE_PATH=/usr/share/nodejs
NODE="$(command -v node)"
export EM_FROZEN_CACHE=1

# ---- sources: Debian's source packages through a private apt state ------------
# A copy of the machine's Debian sources as deb-src, in apt state of our own:
# the machine's apt configuration and lists stay as they are.
src_list=/etc/apt/sources.list.d/debian.sources
if [ -f "$src_list" ]; then
    sed -e 's/^Types:.*/Types: deb-src/' "$src_list" > "$WORK/apt/parts/debian-src.sources"
else
    grep -h '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' > "$WORK/apt/parts/debian-src.list"
fi
APT_OPTS=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$WORK/apt/parts"
          -o "Dir::State::Lists=$WORK/apt/lists" -o "Dir::Cache=$WORK/apt/cache"
          -o Debug::NoLocking=1 -o APT::Sandbox::User=root -q)
echo "build_deps: fetching source packages" >&2
apt-get "${APT_OPTS[@]}" update > "$WORK/logs/apt.log" 2>&1 || { cat "$WORK/logs/apt.log" >&2; exit 1; }
declare -A SRC_DIR
for entry in "${SOURCES[@]}"; do
    read -r pkg version <<< "$entry"
    (cd "$WORK/src" && apt-get "${APT_OPTS[@]}" source --download-only "$pkg=$version" >> "$WORK/logs/apt.log" 2>&1) || true
    # Detached signatures of the upstream tarballs are not always served;
    # what counts is the .dsc (checked by apt against the signed index) and
    # the tarballs it lists (checked by dpkg-source against the .dsc).
    dsc="$WORK/src/${pkg}_${version#*:}.dsc"
    [ -f "$dsc" ] || { tail -20 "$WORK/logs/apt.log" >&2; echo "build_deps: cannot fetch $pkg $version" >&2; exit 1; }
    dir="$WORK/src/$pkg"
    dpkg-source --no-check -x "$dsc" "$dir" >> "$WORK/logs/apt.log" 2>&1 \
        || { echo "build_deps: cannot unpack $dsc" >&2; exit 1; }
    SRC_DIR[$pkg]="$dir"
done

# ---- building ------------------------------------------------------------------
CMAKE_COMMON=(-G Ninja -DCMAKE_BUILD_TYPE=Release
    "-DCMAKE_INSTALL_PREFIX=$PREFIX" "-DCMAKE_PREFIX_PATH=$PREFIX" "-DCMAKE_FIND_ROOT_PATH=$PREFIX"
    -DBUILD_SHARED_LIBS=OFF "-DCMAKE_C_FLAGS_RELEASE=$OPT_FLAGS -DNDEBUG"
    "-DCMAKE_CROSSCOMPILING_EMULATOR=$NODE;--no-experimental-fetch")

# build NAME SOURCE_DIR [cmake options...]: configure, build and install one
# library, its output in logs/NAME.log.
build() {
    local name=$1 src=$2
    shift 2
    local log="$WORK/logs/$name.log" t0
    t0=$(date +%s)
    if ! { emcmake cmake -S "$src" -B "$WORK/build/$name" "${CMAKE_COMMON[@]}" "$@" \
            && cmake --build "$WORK/build/$name" -j"${LIB_JOBS:-$JOBS}" \
            && cmake --install "$WORK/build/$name"; } > "$log" 2>&1; then
        tail -40 "$log" >&2
        echo "build_deps: $name failed (log: $log)" >&2
        return 1
    fi
    echo "build_deps: $name built in $(( $(date +%s) - t0 )) s" >&2
}

build_sdl2() {
    build sdl2 "${SRC_DIR[libsdl2]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=OFF
}
build_webp() {
    build webp "${SRC_DIR[libwebp]}" -DWEBP_BUILD_ANIM_UTILS=OFF -DWEBP_BUILD_CWEBP=OFF -DWEBP_BUILD_DWEBP=OFF \
        -DWEBP_BUILD_GIF2WEBP=OFF -DWEBP_BUILD_IMG2WEBP=OFF -DWEBP_BUILD_VWEBP=OFF -DWEBP_BUILD_WEBPINFO=OFF \
        -DWEBP_BUILD_WEBPMUX=OFF -DWEBP_BUILD_EXTRAS=OFF -DWEBP_BUILD_WEBP_JS=OFF -DWEBP_ENABLE_SIMD=OFF
}
build_freetype() {
    build freetype "${SRC_DIR[freetype]}" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_ZLIB=ON
}
build_mpg123() {
    # Its CMake uses check_type_size without including the module.
    printf 'include(CheckTypeSize)\n' > "$WORK/mpg123-inject.cmake"
    build mpg123 "${SRC_DIR[mpg123]}/ports/cmake" "-DCMAKE_PROJECT_INCLUDE=$WORK/mpg123-inject.cmake" \
        -DBUILD_PROGRAMS=OFF -DBUILD_LIBOUT123=OFF -DNETWORK=OFF -DIPV6=OFF -DUSE_MODULES=OFF
}
build_image() {
    # stb_image reads PNG (no libpng or zlib needed), libwebp the WebP pictures.
    build sdl2_image "${SRC_DIR[libsdl2-image]}" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF \
        -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON \
        -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_WEBP=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF \
        -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
        -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_XCF=OFF \
        -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
}
build_ttf() {
    build sdl2_ttf "${SRC_DIR[libsdl2-ttf]}" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
}
build_mixer() {
    # mpg123 drops the encoder delay and padding that the LAME tag records,
    # so decoded lengths are exact and the music loops without a gap.
    build sdl2_mixer "${SRC_DIR[libsdl2-mixer]}" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
        -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
        -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_WAVE=ON \
        -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=OFF -DSDL2MIXER_MP3_MPG123=ON -DSDL2MIXER_MP3_MPG123_SHARED=OFF \
        -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_VORBIS_VORBISFILE_SHARED=OFF \
        "-DMPG123_LIBRARY=$PREFIX/lib/libmpg123.a" "-DMPG123_INCLUDE_PATH=$PREFIX/include"
}

# SDL2's configure step is the long pole (each check runs emcc and node), so
# the libraries that do not need it build beside it; the three that do
# follow together. The jobs are shared out so that all of them together use
# at most $JOBS.
wait_all() {
    local failed=0 pid
    for pid in "$@"; do wait "$pid" || failed=1; done
    return $failed
}
half=$(( JOBS > 1 ? JOBS / 2 : 1 )); third=$(( JOBS > 2 ? JOBS / 3 : 1 ))
LIB_JOBS=$(( JOBS - half > 0 ? JOBS - half : 1 )) build_sdl2 & p1=$!
{ export LIB_JOBS=$half; build_webp && build_freetype && build_mpg123; } & p2=$!
wait_all $p1 $p2
LIB_JOBS=$third build_image & p1=$!
LIB_JOBS=$third build_ttf & p2=$!
LIB_JOBS=$(( JOBS - 2 * third > 0 ? JOBS - 2 * third : 1 )) build_mixer & p3=$!
wait_all $p1 $p2 $p3

for lib in libSDL2.a libSDL2_image.a libSDL2_ttf.a libSDL2_mixer.a libwebp.a libfreetype.a libmpg123.a; do
    [ -f "$PREFIX/lib/$lib" ] || { echo "build_deps: $lib missing after the build" >&2; exit 1; }
done
printf '%s\n' "${SOURCES[@]}" > "$PREFIX/sources.txt"
echo "$KEY" > "$STAMP"
rm -rf "$WORK"
echo "build_deps: done in $(( $(date +%s) - start )) s" >&2
echo "$PREFIX"
