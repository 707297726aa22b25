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

# Runs the program once more when it ended with an error before its own code ran: the test
# programs delete the file named by KT_START_MARKER before any initialiser of theirs
# (tests/support/startmark.cpp), so a file still there means Wine's start-up failed, not the
# test. A program without that code (a benchmark, a tool) leaves the file whatever happens:
# it runs once. Each second start is told and, when tools/test.sh runs, added to the file
# named by KT_STARTED_TWICE. Every failure says its exit code: a failed start prints nothing
# under WINEDEBUG=-all.
deletes_start_marker() {
  # The variable's name, as the program's UTF-16 text holds it.
  LC_ALL=C grep -qaP "$(sed 's/./&\\x00/g' <<< KT_START_MARKER)" "$exe"
}
run_program() {
  local attempt status marker
  for attempt in 1 2; do
    marker=$(mktemp "${TMPDIR:-/tmp}/kt-start.XXXXXX")
    status=0
    KT_START_MARKER="Z:$(tr / '\\' <<< "$marker")" "$@" || status=$?
    if [ "$status" = 0 ]; then
      rm -f "$marker"
      return 0
    fi
    if [ -e "$marker" ] && [ "$attempt" = 1 ] && deletes_start_marker; then
      rm -f "$marker"
      echo "wine-run: $(basename "$exe") ended with exit code $status before it started; starting it again" >&2
      [ -z "${KT_STARTED_TWICE:-}" ] ||
        echo "$(basename "$exe") (exit code $status before it started)" >> "$KT_STARTED_TWICE"
      continue
    fi
    rm -f "$marker"
    echo "wine-run: $(basename "$exe") ended with exit code $status" >&2
    return "$status"
  done
}
if [ -n "${KT_WINE_FONTS:-}" ]; then
  # No run-wide wineserver serves the second prefix: one program at a time gets its own,
  # with services and desktop started detached from the caller's output (which they would
  # otherwise hold open) on the caller's display, and ended with the program.
  exec 8>"$WINEPREFIX.run"
  flock 8
  "$KT_WINESERVER" -k >/dev/null 2>&1 || true
  "$KT_WINESERVER" -w
  "$KT_WINESERVER" -p
  kt_wine wineboot >/dev/null 2>&1
  (kt_wine explorer /desktop >/dev/null 2>&1 &)
  status=0
  run_program kt_wine "$@" || status=$?
  "$KT_WINESERVER" -k >/dev/null 2>&1 || true
  exit $status
fi
run_program env LC_ALL=zh_CN.UTF-8 "$KT_WINE64" "$@"
