#!/usr/bin/env bash
# Runs one Windows program of a build folder under wine64 (CTest's cross-compiling
# emulator). Programs live one folder below the build folder; always the build's private
# prefix, never a WINEPREFIX of the calling shell (that would be the user's own).
# KT_DISPLAY=none (set by CTest for tests not marked with kt_window_tests) takes the display
# away: such a program fails at its first window instead of covering another test's.
set -eu
exe=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine-env.sh"
kt_wine_env "$(cd "$(dirname "$exe")/.." && pwd)"
kt_wine_prefix
[ "${KT_DISPLAY:-}" != none ] || unset DISPLAY
exec env LC_ALL=zh_CN.UTF-8 "$KT_WINE64" "$@"
