#!/usr/bin/env bash
# Installs what is missing, builds every tree and runs every test:
# the win64 tests under Wine (private prefix, one Xvfb display), the native tests directly,
# once plainly and once under the sanitizers (native-asan).
# Extra arguments go to ctest, e.g. tools/test.sh -R tst_md5
# KT_TREES limits the trees (default "win32 win64 native native-asan"; win32 is built, never run).
# KT_BUILD_ROOT moves the build folders (default build/).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
root=${KT_BUILD_ROOT:-$top/build}
read -r -a trees <<< "${KT_TREES:-win32 win64 native native-asan}"
bash "$top/tools/bootstrap.sh"
bash "$top/tools/build.sh" "${trees[@]}"
has() { [[ " ${trees[*]} " == *" $1 "* ]]; }

# Layering, explicit source lists and CMake's target graph of every tree built.
echo "== layering"
status=0
built=()
for t in "${trees[@]}"; do built+=("$root/$t"); done
bash "$top/tools/check-layers.sh" "${built[@]}" || status=1

. "$top/tools/wine-env.sh"
mkdir -p "$root/win64"
kt_wine_env "$root/win64"

# One X display for the whole run.
kt_start_xvfb
# tools/wine-run.sh names here each program it had to start a second time.
export KT_STARTED_TWICE
KT_STARTED_TWICE=$(mktemp)
cleanup() {
  "$KT_WINESERVER" -k >/dev/null 2>&1 || true
  kill "$KT_XVFB_PID" 2>/dev/null || true
  rm -f "$KT_STARTED_TWICE"
}
trap cleanup EXIT

kt_wine_prefix
# A wineserver left on this prefix by a run ended by hand would make -p fail.
"$KT_WINESERVER" -k >/dev/null 2>&1 || true
"$KT_WINESERVER" -w
"$KT_WINESERVER" -p
# Start Wine's services and the desktop process now, detached from ctest's output pipes:
# started by the first test they would hold its pipes open and ctest would wait on them.
kt_wine wineboot >/dev/null 2>&1
(kt_wine explorer /desktop >/dev/null 2>&1 &)
sleep 2

if has win32; then
  # The shipped tree must hold 32-bit x86 programs only.
  echo "== win32 binaries"
  for f in "$root"/win32/bin/*.exe "$root"/win32/bin/*.dll; do
    [ -e "$f" ] || continue
    if ! file -b "$f" | grep -q '^PE32 executable.*Intel 80386'; then
      echo "not a PE32 i386 binary: $f: $(file -b "$f")"; status=1
    fi
  done
  bash "$top/tools/check-shipped.sh" "$root/win32/bin" win32 || status=1
fi
if has win64; then
  echo "== win64 deliverables"
  bash "$top/tools/check-shipped.sh" "$root/win64/bin" win64 || status=1
fi
passed=0
failed=0
skipped=0
# Test cases that may skip, as "Suite.Case", with the reason beside each. None today: a
# condition the harness guarantees (the Q: drive, links, code page 936, a fixture) that is
# missing makes a test fail, not skip.
expected_skips=()
# Runs ctest in a build folder and adds its counts to the totals; every GoogleTest program
# writes its report into <build>/testreports/, whose skipped cases are listed.
# run_ctest <build> <report folder as the program sees it> <ctest arguments...>
run_ctest() {
  local out build=$1 reports=$2
  shift 2
  out=$(mktemp)
  rm -rf "$build/testreports"
  mkdir -p "$build/testreports"
  (cd "$build" && GTEST_OUTPUT="xml:$reports/" ctest --output-on-failure -j "${KT_TEST_JOBS:-4}" "$@") 2>&1 |
    tee "$out" || status=1
  local line total bad
  line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$out" | tail -n 1)
  if [ -n "$line" ]; then
    bad=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<< "$line")
    total=$(sed -E 's/.* failed out of ([0-9]+).*/\1/' <<< "$line")
    passed=$((passed + total - bad))
    failed=$((failed + bad))
  fi
  rm -f "$out"
  # Every GoogleTest program that ran wrote its report: without them no skip would be seen.
  local name
  while IFS= read -r name; do
    if [ ! -e "$build/testreports/$name.xml" ]; then
      echo "no test report: $name"
      status=1
    fi
  done < <(cd "$build" && ctest -N -L '^gtest$' -FA '.*' "$@" | sed -nE 's/^ *Test +#[0-9]+: ([^ ]+)$/\1/p')
  local report case
  for report in "$build"/testreports/*.xml; do
    [ -e "$report" ] || continue
    while IFS= read -r case; do
      skipped=$((skipped + 1))
      if [[ " ${expected_skips[*]} " == *" $case "* ]]; then
        echo "skipped (expected): $(basename "$report" .xml) $case"
      else
        echo "skipped (unexpected): $(basename "$report" .xml) $case"
        status=1
      fi
    done < <(grep '<testcase .*result="skipped"' "$report" |
               sed -E 's/.* name="([^"]*)".* classname="([^"]*)".*/\2.\1/')
    # A disabled case never runs: none is allowed.
    while IFS= read -r case; do
      echo "disabled: $(basename "$report" .xml) $case"
      status=1
    done < <(grep '<testcase .*result="suppressed"' "$report" |
               sed -E 's/.* name="([^"]*)".* classname="([^"]*)".*/\2.\1/')
  done
}
if has win64; then
  echo "== win64 tests (Wine)"
  run_ctest "$root/win64" "Z:$root/win64/testreports" "$@"
fi
if has native; then
  echo "== native tests"
  QT_QPA_PLATFORM=offscreen run_ctest "$root/native" "$root/native/testreports" "$@"
fi
if has native-asan; then
  echo "== native tests (AddressSanitizer, UndefinedBehaviorSanitizer)"
  QT_QPA_PLATFORM=offscreen run_ctest "$root/native-asan" "$root/native-asan/testreports" "$@"
fi
# Passed or not, a second start is shown: it may hide a fault of the program's start.
sed 's/^/started twice: /' "$KT_STARTED_TWICE"
echo "tests: $passed passed, $failed failed, $skipped test cases skipped," \
  "programs started twice: $(wc -l < "$KT_STARTED_TWICE")"
exit $status
