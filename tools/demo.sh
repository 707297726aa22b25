#!/usr/bin/env bash
# The main job: install what is missing, build every tree and show the deliverables.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
root=${KT_BUILD_ROOT:-$top/build}
bash "$top/tools/bootstrap.sh"
bash "$top/tools/build.sh" win32 win64 native
echo "== deliverables"
for f in "$root"/win32/bin/*.exe "$root"/win32/bin/*.dll "$root"/native/bin/*.so; do
  [ -e "$f" ] || continue
  case $(basename "$f") in tst_*|helper_*|bench_*) continue ;; esac
  file "$f"
done
