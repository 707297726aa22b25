#!/usr/bin/env bash
# Runs one Windows program of a build folder under wine64 (CTest's cross-compiling
# emulator). Programs live in <build>/bin; always the build's private prefix, never a
# WINEPREFIX of the calling shell (that would be the user's own).
set -eu
exe=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine-env.sh"
kt_wine_env "$(cd "$(dirname "$exe")/.." && pwd)"
kt_wine_prefix
exec env LC_ALL=zh_CN.UTF-8 "$KT_WINE64" "$@"
