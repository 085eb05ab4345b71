# The libraries under the browser build, from Debian's source packages, built with emscripten into
# one prefix. Sourced by scripts/web.sh, which calls web_libs_prefix and reads $WEB_LIBS_PREFIX.
#
# The sources come through a sources list of our own under build/web-libs/apt (the machine's apt
# configuration is left alone); apt checks them against the archive's signed index. The prefix is
# cached outside the clone, in a folder named after the package versions, the compiler and this
# recipe, so a second build (or a fresh clone) takes none of this time.

WEB_LIBS_PACKAGES=(zlib libpng1.6 libjpeg-turbo libogg libvorbis freetype harfbuzz
  libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer box2d pugixml rapidjson sqlite3)
WEB_LIBS_MIRROR=${TESSAVOR_DEBIAN_MIRROR:-http://deb.debian.org/debian}
WEB_LIBS_SECURITY=${TESSAVOR_DEBIAN_SECURITY:-http://deb.debian.org/debian-security}
WEB_LIBS_SUITE=${TESSAVOR_DEBIAN_SUITE:-bookworm}

web_libs_log() { echo "web libs: $*" >&2; }

# apt-get on the private sources list.
web_libs_apt() {
  local apt=$WEB_LIBS_WORK/apt
  apt-get -o Dir::Etc::sourcelist="$apt/sources.list" -o Dir::Etc::sourceparts="$apt/sources.list.d" \
    -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache" -o APT::Get::List-Cleanup=0 "$@"
}
web_libs_apt_cache() {
  local apt=$WEB_LIBS_WORK/apt
  apt-cache -o Dir::Etc::sourcelist="$apt/sources.list" -o Dir::Etc::sourceparts="$apt/sources.list.d" \
    -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache" "$@"
}

web_libs_fetch_index() {
  local apt=$WEB_LIBS_WORK/apt
  mkdir -p "$apt/lists/partial" "$apt/sources.list.d" "$apt/cache/archives/partial"
  cat >"$apt/sources.list" <<EOF
deb-src $WEB_LIBS_MIRROR $WEB_LIBS_SUITE main
deb-src $WEB_LIBS_MIRROR $WEB_LIBS_SUITE-updates main
deb-src $WEB_LIBS_SECURITY $WEB_LIBS_SUITE-security main
EOF
  web_libs_log "reading the source index of $WEB_LIBS_SUITE"
  web_libs_apt -q update >"$WEB_LIBS_WORK/apt-update.log" 2>&1 || {
    cat "$WEB_LIBS_WORK/apt-update.log" >&2
    return 1
  }
}

# "package=version" for every package, newest version of the suite; one a line.
web_libs_versions() {
  local p v
  for p in "${WEB_LIBS_PACKAGES[@]}"; do
    v=$(web_libs_apt_cache showsrc "$p" 2>/dev/null | awk '/^Version:/{print $2}' | sort -V | tail -1)
    [[ -n $v ]] || { web_libs_log "no source package $p in $WEB_LIBS_SUITE"; return 1; }
    echo "$p=$v"
  done
}

# Downloads (checked by apt) and unpacks (with Debian's patches) one source package into $src/<p>.
web_libs_unpack() {
  local pv=$1 p=${1%%=*} dl=$WEB_LIBS_WORK/download src=$WEB_LIBS_WORK/src
  mkdir -p "$dl" "$src"
  rm -rf "${src:?}/$p"
  (cd "$dl" && web_libs_apt -q source --download-only "$pv" >>"$WEB_LIBS_WORK/apt-source.log" 2>&1) || {
    tail -20 "$WEB_LIBS_WORK/apt-source.log" >&2
    return 1
  }
  local dsc
  dsc=$(ls "$dl/${p}_${pv#*=}"*.dsc 2>/dev/null | head -1)
  dsc=${dsc:-$(ls "$dl/${p}_"*.dsc | sort -V | tail -1)}
  dpkg-source --no-copy -x "$dsc" "$src/$p" >>"$WEB_LIBS_WORK/unpack.log" 2>&1 || {
    tail -20 "$WEB_LIBS_WORK/unpack.log" >&2
    return 1
  }
}

# emcmake cmake + build + install of the source folder $1 with the extra options after it.
web_libs_cmake() {
  local dir=$1
  shift
  local b=$dir/_web
  emcmake cmake -S "$dir" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$WEB_LIBS_STAGE" -DCMAKE_PREFIX_PATH="$WEB_LIBS_STAGE" \
    -DCMAKE_FIND_ROOT_PATH="$WEB_LIBS_STAGE" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_POLICY_DEFAULT_CMP0074=NEW -DCMAKE_POLICY_DEFAULT_CMP0077=NEW \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node);--no-experimental-fetch" \
    -DCMAKE_C_FLAGS="$WEB_LIBS_CFLAGS" -DCMAKE_CXX_FLAGS="$WEB_LIBS_CFLAGS" "$@" >"$b.log" 2>&1 &&
    cmake --build "$b" -j "$WEB_LIBS_JOBS" >>"$b.log" 2>&1 &&
    cmake --install "$b" >>"$b.log" 2>&1 || {
    tail -40 "$b.log" >&2
    web_libs_log "failed in $dir (whole log: $b.log)"
    return 1
  }
}

web_libs_build_one() {
  local p=$1 s=$WEB_LIBS_WORK/src/$1 inc="-I$WEB_LIBS_STAGE/include"
  web_libs_log "building $p"
  case $p in
    zlib)
      # Its CMake build fails on Debian's tarball: the plain configure works.
      (cd "$s" && CFLAGS="$WEB_LIBS_CFLAGS" emconfigure ./configure --static --prefix="$WEB_LIBS_STAGE" &&
        emmake make -j "$WEB_LIBS_JOBS" libz.a && emmake make install) >"$s.log" 2>&1 ||
        { tail -30 "$s.log" >&2; return 1; } ;;
    libpng1.6)
      web_libs_cmake "$s" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
        -DPNG_BUILD_ZLIB=OFF -DZLIB_ROOT="$WEB_LIBS_STAGE" -DM_LIBRARY="" ;;
    libjpeg-turbo)
      web_libs_cmake "$s" -DWITH_SIMD=OFF -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF \
        -DWITH_JAVA=OFF -DREQUIRE_SIMD=OFF ;;
    libogg)
      web_libs_cmake "$s" -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF ;;
    libvorbis)
      web_libs_cmake "$s" -DOGG_ROOT="$WEB_LIBS_STAGE" -DBUILD_TESTING=OFF ;;
    freetype)
      web_libs_cmake "$s" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON \
        -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_ROOT="$WEB_LIBS_STAGE" ;;
    harfbuzz)
      web_libs_cmake "$s" -DHB_HAVE_FREETYPE=ON -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF \
        -DHB_HAVE_GOBJECT=OFF -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF -DHB_BUILD_TESTS=OFF \
        -DFREETYPE_DIR="$WEB_LIBS_STAGE" -DCMAKE_CXX_FLAGS="$WEB_LIBS_CFLAGS $inc/freetype2" ;;
    libsdl2)
      web_libs_cmake "$s" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
        -DSDL_PTHREADS=OFF -DSDL2_DISABLE_SDL2MAIN=ON ;;
    libsdl2-image)
      web_libs_cmake "$s" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF \
        -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_BACKEND_STB=OFF \
        -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
        -DSDL2IMAGE_BMP=ON -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF \
        -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF \
        -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF ;;
    libsdl2-ttf)
      web_libs_cmake "$s" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF ;;
    libsdl2-mixer)
      # A shared vorbisfile would be looked for at run time, where there is none.
      web_libs_cmake "$s" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF \
        -DSDL2MIXER_VORBIS=VORBISFILE -DSDL2MIXER_VORBIS_VORBISFILE_SHARED=OFF \
        -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
        -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF ;;
    box2d)
      web_libs_cmake "$s" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF ;;
    pugixml)
      web_libs_cmake "$s" -DPUGIXML_BUILD_TESTS=OFF ;;
    rapidjson)
      # Headers and the CMake config that find_package(RapidJSON CONFIG) reads.
      web_libs_cmake "$s" -DRAPIDJSON_BUILD_DOC=OFF -DRAPIDJSON_BUILD_EXAMPLES=OFF \
        -DRAPIDJSON_BUILD_TESTS=OFF -DRAPIDJSON_BUILD_THIRDPARTY_GTEST=OFF ;;
    sqlite3)
      # The amalgamation is made on the host (it needs tclsh), then compiled for the browser.
      (mkdir -p "$s/_host" && cd "$s/_host" && ../configure --disable-tcl >/dev/null &&
        make sqlite3.c sqlite3.h >/dev/null &&
        emcc $WEB_LIBS_CFLAGS -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 \
          -DSQLITE_ENABLE_COLUMN_METADATA -c sqlite3.c -o sqlite3.o &&
        emar rcs libsqlite3.a sqlite3.o &&
        mkdir -p "$WEB_LIBS_STAGE/lib" "$WEB_LIBS_STAGE/include" &&
        cp libsqlite3.a "$WEB_LIBS_STAGE/lib/" && cp sqlite3.h ../src/sqlite3ext.h "$WEB_LIBS_STAGE/include/") \
        >"$s.log" 2>&1 || { tail -30 "$s.log" >&2; return 1; } ;;
    *) web_libs_log "no recipe for $p"; return 1 ;;
  esac
}

# Sets WEB_LIBS_PREFIX to a ready prefix, from the cache or built now.
web_libs_prefix() {
  WEB_LIBS_WORK=${WEB_LIBS_WORK:-$PWD/build/web-libs}
  WEB_LIBS_JOBS=${WEB_LIBS_JOBS:-$(nproc)}
  WEB_LIBS_CFLAGS="-O2"
  local cache_root=${TESSAVOR_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tessavor/web-libs}
  mkdir -p "$WEB_LIBS_WORK" "$cache_root"
  web_libs_fetch_index
  local versions key recipe
  versions=$(web_libs_versions)
  recipe=$(sha256sum "${BASH_SOURCE[0]}" | cut -c1-12)
  key=$( { echo "$versions"; emcc --version | head -1; echo "$recipe"; } | sha256sum | cut -c1-16)
  WEB_LIBS_PREFIX=$cache_root/$key
  if [[ -f $WEB_LIBS_PREFIX/.complete ]]; then
    web_libs_log "cached in $WEB_LIBS_PREFIX"
    return 0
  fi
  web_libs_log "building into $WEB_LIBS_PREFIX ($(echo "$versions" | tr '\n' ' '))"
  # Installed where it stays (some packages write their prefix into their CMake files); it
  # counts as built only once the marker is there, so an interrupted build starts again.
  WEB_LIBS_STAGE=$WEB_LIBS_PREFIX
  rm -rf "$WEB_LIBS_STAGE" "$WEB_LIBS_WORK/src"
  local pv n=0 total=${#WEB_LIBS_PACKAGES[@]}
  for pv in $versions; do
    n=$((n + 1))
    web_libs_log "[$n/$total] ${pv%%=*} ${pv#*=}"
    web_libs_unpack "$pv" && web_libs_build_one "${pv%%=*}" || return 1
  done
  echo "$versions" >"$WEB_LIBS_PREFIX/versions.txt"
  touch "$WEB_LIBS_PREFIX/.complete"
  web_libs_log "done: $WEB_LIBS_PREFIX"
}
