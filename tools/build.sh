#!/usr/bin/env bash
# Configures and builds the given trees (default: all four) under build/<tree>.
#   win32       - i686, the shipped 32-bit deliverables (built, not run here)
#   win64       - x86_64, the same sources; every Windows test runs from this tree under Wine
#   native      - Linux: the Qt accessibility plug-in and the picture scaler's FFmpeg tests
#   native-asan - native again under AddressSanitizer and UndefinedBehaviorSanitizer
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
trees=("$@")
[ ${#trees[@]} -gt 0 ] || trees=(win32 win64 native native-asan)
jobs=${KT_JOBS:-$(nproc)}
# One compiler cache for every clone of the machine: paths below the clone are hashed relative
# to it, so a clone in another folder hits what an earlier one compiled.
launcher=()
if command -v ccache >/dev/null; then
  cc="env;CCACHE_DIR=${CCACHE_DIR:-${KT_CACHE:-/var/cache/kelotavi}/ccache};CCACHE_BASEDIR=$top"
  cc+=";CCACHE_NOHASHDIR=1;CCACHE_MAXSIZE=20G;ccache"
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER="$cc" -DCMAKE_CXX_COMPILER_LAUNCHER="$cc")
fi
for t in "${trees[@]}"; do
  case $t in
    win32)  tc=(-DCMAKE_TOOLCHAIN_FILE="$top/cmake/toolchain-i686.cmake") ;;
    win64)  tc=(-DCMAKE_TOOLCHAIN_FILE="$top/cmake/toolchain-x86_64.cmake") ;;
    native) tc=() ;;
    native-asan) tc=(-DKT_SANITIZE=ON) ;;
    *) echo "build.sh: unknown tree $t" >&2; exit 2 ;;
  esac
  b="${KT_BUILD_ROOT:-$top/build}/$t"
  if [ ! -f "$b/build.ninja" ]; then
    cmake -S "$top" -B "$b" -G Ninja "${tc[@]}" "${launcher[@]}" >/dev/null
  fi
  echo "== building $t"
  cmake --build "$b" -j "$jobs"
done
