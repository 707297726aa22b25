#!/usr/bin/env bash
# Installs what the build and the tests need from Debian's packages and unpacks the
# 7-Zip source package (for the LZMA SDK's C decoder) into a cache outside git.
# Idempotent: a second run on a ready machine only checks.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
cache=${KT_CACHE:-"$here/.cache"}

packages=(
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix
  wine64 xvfb xauth 7zip fonts-wqy-zenhei fonts-dejavu-core
  qtbase5-dev qtbase5-private-dev
  libavutil-dev libswscale-dev
  g++ googletest cmake ninja-build dpkg-dev file python3 locales time
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed' || missing+=("$p")
done

need_src=0
ls -d "$cache"/7zip-src/C >/dev/null 2>&1 || need_src=1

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

if [ $need_src = 1 ]; then
  rm -rf "$cache/7zip-dl" && mkdir -p "$cache/7zip-dl" && chmod 777 "$cache/7zip-dl"
  (cd "$cache/7zip-dl" && apt-get source --download-only -qq 7zip >/dev/null)
  dsc=$(ls "$cache"/7zip-dl/*.dsc | head -n 1)
  rm -rf "$cache/7zip-src"
  dpkg-source --no-check -x "$dsc" "$cache/7zip-src" >/dev/null
  rm -rf "$cache/7zip-dl"
fi
# Wine maps Windows file names to Unix ones through the locale's character set: without a
# generated zh_CN.UTF-8, names with Chinese characters cannot be created at all.
if ! locale -a 2>/dev/null | grep -qix 'zh_CN.utf8'; then
  localedef -i zh_CN -f UTF-8 zh_CN.UTF-8
fi
echo "bootstrap: ready (LZMA SDK at $cache/7zip-src/C)"
