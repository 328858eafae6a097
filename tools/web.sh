#!/bin/sh
# The game for the browser (WebAssembly), built offline from Debian's packages:
#   tools/web.sh          install the toolchain, build the libraries once into build-web/deps,
#                         build the game into build-web/site/ (serve that folder with any static
#                         web server)
#   tools/web.sh --test   the same, then the engine tests as wasm under node and the browser
#                         test: Chromium with a phone's screen and touch plays the game by taps
#   tools/web.sh --bench  the same as the build, then the download size and the timings
#   tools/web.sh --check  exit 0 when the web toolchain is installed, else say what is missing
set -e
cd "$(dirname "$0")/.."
ROOT=$PWD
OUT=$ROOT/build-web
DEPS=$OUT/deps
PREFIX=$DEPS/prefix
JOBS=${LK_WEB_JOBS:-4}
mode=${1:-build}

say() { echo "web: $*"; }

# What of the web toolchain is not installed: "" when all of it is.
missing_tools() {
    m=""
    for t in emcmake chromium node npm dpkg-source; do
        command -v $t >/dev/null 2>&1 || m="$m $t"
    done
    echo "${m# }"
}

case "$mode" in
--check)
    m=$(missing_tools)
    [ -z "$m" ] && exit 0
    echo "the web toolchain is not installed (missing: $m; tools/web.sh installs it)"
    exit 1 ;;
build|--test|--bench) ;;
*) echo "usage: tools/web.sh [--test|--bench|--check]" >&2; exit 2 ;;
esac

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
export DEBIAN_FRONTEND=noninteractive

# --- toolchain: Debian's emscripten (clang 14, libc++ 13), Chromium, node and npm ---
pkgs="emscripten chromium dpkg-dev cmake python3 libglm-dev nlohmann-json3-dev libstb-dev fonts-dejavu-core gzip"
missing=""
for p in $pkgs; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
# node and npm may come from elsewhere than Debian; only what is absent is installed
command -v node >/dev/null 2>&1 || missing="$missing nodejs"
command -v npm >/dev/null 2>&1 || missing="$missing npm"
if [ -n "$missing" ]; then
    say "installing$missing"
    $SUDO apt-get update -qq
    $SUDO apt-get install -y -qq --no-install-recommends $missing >/dev/null
fi
# emcc looks for its JavaScript helpers (acorn) among Debian's node modules
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# --- libraries, from Debian's source packages, built once ---
SRC=$DEPS/src
mkdir -p "$SRC" "$PREFIX/include"
fetch() {  # fetch PACKAGE: unpacks Debian's source of PACKAGE into $SRC unless it is there
    ls -d "$SRC/$1"-[0-9]*/ >/dev/null 2>&1 && return 0
    if ! grep -rqsE '^(deb-src|Types: deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
        # source entries mirroring the machine's binary ones
        if [ -f /etc/apt/sources.list.d/debian.sources ]; then
            sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
                $SUDO tee /etc/apt/sources.list.d/latchkey-web-src.sources >/dev/null
        else
            grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
                $SUDO tee /etc/apt/sources.list.d/latchkey-web-src.list >/dev/null
        fi
        $SUDO apt-get update -qq
    fi
    (cd "$SRC" && apt-get source -qq "$1" >/dev/null 2>&1) || { say "cannot fetch the source of $1"; exit 1; }
}
build_lib() {  # build_lib PACKAGE CMAKE-ARGS...: configure, build and install into $PREFIX once
    pkg=$1; shift
    [ -f "$DEPS/$pkg.done" ] && return 0
    fetch "$pkg"
    dir=$(ls -d "$SRC/$pkg"-[0-9]*/ | head -1)
    say "building $pkg (once; kept in $DEPS)"
    rm -rf "$DEPS/build-$pkg"
    emcmake cmake -S "$dir" -B "$DEPS/build-$pkg" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
        -DBUILD_SHARED_LIBS=OFF "$@" >"$DEPS/build-$pkg.log" 2>&1 &&
        cmake --build "$DEPS/build-$pkg" -j"$JOBS" >>"$DEPS/build-$pkg.log" 2>&1 &&
        cmake --install "$DEPS/build-$pkg" >>"$DEPS/build-$pkg.log" 2>&1 ||
        { say "building $pkg failed; see $DEPS/build-$pkg.log"; tail -20 "$DEPS/build-$pkg.log"; exit 1; }
    touch "$DEPS/$pkg.done"
}
build_lib libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
build_lib freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build_lib libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF
# pictures: SVG only (its rasteriser is built in)
build_lib libsdl2-image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_PNG=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF
build_lib box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
build_lib tinyxml2 -Dtinyxml2_BUILD_TESTING=OFF
build_lib googletest -DBUILD_GMOCK=OFF -Dgtest_disable_pthreads=ON
# header-only libraries: the Debian packages' headers
if [ ! -f "$DEPS/headers.done" ]; then
    cp -r /usr/include/glm /usr/include/nlohmann /usr/include/stb "$PREFIX/include/"
    touch "$DEPS/headers.done"
fi


# --- the game ---
say "building the game"
emcmake cmake -S . -B "$OUT/game" -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$PREFIX" \
    -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DLK_WEB_DEPS="$PREFIX" -DLK_WEB_SITE="$OUT/site" \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node);--no-experimental-fetch" >"$OUT/configure.log" 2>&1 ||
    { tail -30 "$OUT/configure.log"; exit 1; }
cmake --build "$OUT/game" -j"$JOBS"
say "site written to $OUT/site (serve it: python3 -m http.server 8000 --bind 127.0.0.1 --directory $OUT/site)"

case "$mode" in
--test) exec tools/web_test.sh ;;
--bench) exec bench/web.sh ;;
esac
