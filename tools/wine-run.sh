#!/usr/bin/env bash
# Runs one Windows program of a build folder under wine64 (CTest's cross-compiling
# emulator). Programs live in <build>/bin; the build's private prefix is used.
set -eu
exe=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine-env.sh"
if [ -z "${WINEPREFIX:-}" ]; then
  kt_wine_env "$(cd "$(dirname "$exe")/.." && pwd)"
fi
kt_wine_prefix
exec env LC_ALL=zh_CN.UTF-8 "$KT_WINE64" "$@"
