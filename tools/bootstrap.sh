#!/usr/bin/env bash
# Installs what the build and the tests need from Debian's packages, unpacks the 7-Zip source
# package (for the LZMA SDK's C decoder) into a machine-wide cache outside every clone, and
# cross-builds FFmpeg's avutil and swscale from Debian's source package as the 64-bit Windows
# DLLs the picture scaler's tests load under Wine: a fresh clone reuses both.
# Idempotent: a second run on a ready machine only checks.
set -euo pipefail

cache=${KT_CACHE:-/var/cache/kelotavi}

packages=(
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix
  wine64 xvfb xauth 7zip fonts-wqy-zenhei fonts-dejavu-core
  qtbase5-dev qtbase5-private-dev
  libavutil-dev libswscale-dev nasm
  g++ googletest cmake ninja-build ccache dpkg-dev file python3 locales time
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed' || missing+=("$p")
done

need_src=0
ls -d "$cache"/7zip-src/C >/dev/null 2>&1 || need_src=1
ffmpeg_win="$cache/ffmpeg-win64/bin"
[ -f "$ffmpeg_win/avutil-57.dll" ] && [ -f "$ffmpeg_win/swscale-6.dll" ] || need_src=1

suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
srclist=/etc/apt/sources.list.d/kelotavi-src.sources
if [ $need_src = 1 ] && [ ! -f "$srclist" ]; then
  cat > "$srclist" <<SRC
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $suite $suite-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
fi

if [ ${#missing[@]} -gt 0 ] || [ $need_src = 1 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "bootstrap: installing ${missing[*]}"
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Worktrees may share one cache: one bootstrap at a time fills it.
mkdir -p "$cache"
exec 8>"$cache/.bootstrap.lock"
flock 8

# Unpacks Debian's source package $1 into $cache/$2.
unpack_source() {
  local dl="$cache/$1-dl"
  rm -rf "$dl" && mkdir -p "$dl" && chmod 777 "$dl"
  (cd "$dl" && apt-get source --download-only -qq "$1" >/dev/null)
  rm -rf "${cache:?}/$2"
  dpkg-source --no-check -x "$(ls "$dl"/*.dsc | head -n 1)" "$cache/$2" >/dev/null
  # dpkg-source leaves a copy of the upstream tarball beside the unpacked tree.
  rm -rf "$dl" "$cache"/"$1"_*.orig.tar.*
}

if ! ls -d "$cache"/7zip-src/C >/dev/null 2>&1; then
  unpack_source 7zip 7zip-src
fi

# The same FFmpeg release as the native tree's, with its x86-64 assembly, so the Windows
# scaler runs the vector code it ships with.
if [ ! -f "$ffmpeg_win/avutil-57.dll" ] || [ ! -f "$ffmpeg_win/swscale-6.dll" ]; then
  echo "bootstrap: cross-building FFmpeg's avutil and swscale for 64-bit Windows"
  unpack_source ffmpeg ffmpeg-src
  rm -rf "$cache/ffmpeg-build" && mkdir -p "$cache/ffmpeg-build"
  (cd "$cache/ffmpeg-build" && "$cache/ffmpeg-src/configure" --prefix="$cache/ffmpeg-win64" \
      --target-os=mingw32 --arch=x86_64 --cross-prefix=x86_64-w64-mingw32- \
      --enable-shared --disable-static --disable-programs --disable-doc --disable-everything \
      --disable-avcodec --disable-avformat --disable-avdevice --disable-avfilter \
      --disable-swresample --disable-postproc --disable-network --disable-autodetect \
      --enable-swscale --enable-w32threads --extra-ldflags=-static >configure.log 2>&1 \
    && make -j"$(nproc)" >make.log 2>&1 && make install >install.log 2>&1) \
    || { echo "bootstrap: the FFmpeg cross-build failed; see $cache/ffmpeg-build/*.log" >&2; exit 1; }
  rm -rf "$cache/ffmpeg-src" "$cache/ffmpeg-build"
fi
# Wine maps Windows file names to Unix ones through the locale's character set: without a
# generated zh_CN.UTF-8, names with Chinese characters cannot be created at all.
if ! locale -a 2>/dev/null | grep -qix 'zh_CN.utf8'; then
  localedef -i zh_CN -f UTF-8 zh_CN.UTF-8
fi
echo "bootstrap: ready (LZMA SDK at $cache/7zip-src/C, Windows FFmpeg at $ffmpeg_win)"
