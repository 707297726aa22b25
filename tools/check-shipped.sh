#!/usr/bin/env bash
# check-shipped.sh <bin-dir> <win32|win64>
# The deliverables as users get them: stripped, with their debug information beside them
# behind a debug link, ASLR and DEP on, 32-bit programs large-address-aware, 64-bit ones
# with high-entropy ASLR. Prints each fault and exits 1 if there is one.
set -uo pipefail
bin=$1 arch=$2
case $arch in
  win32) objdump=i686-w64-mingw32-objdump ;;
  win64) objdump=x86_64-w64-mingw32-objdump ;;
  *) echo "check-shipped.sh: unknown tree $arch" >&2; exit 2 ;;
esac
status=0
fault() { echo "shipped file $(basename "$f"): $*"; status=1; }
for name in KeloTaviSetup.exe Uninstall.exe PicResizer.dll; do
  f=$bin/$name
  if [ ! -f "$f" ]; then echo "shipped file missing: $f"; status=1; continue; fi
  headers=$("$objdump" -h "$f")
  private=$("$objdump" -p "$f")
  grep -q ' \.debug_' <<< "$headers" && fault "carries debug sections"
  grep -q '\.gnu_debuglink' <<< "$headers" || fault "has no debug link"
  [ -s "$f.debug" ] || fault "has no debug file beside it"
  grep -q 'no symbols' <<< "$("$objdump" -t "$f")" || fault "carries a symbol table"
  grep -q 'DYNAMIC_BASE' <<< "$private" || fault "is not relocatable (ASLR)"
  grep -q 'NX_COMPAT' <<< "$private" || fault "is not DEP-compatible"
  relocs=$(sed -n 's/^Entry 5 [0-9a-f]* \([0-9a-f]*\) Base Relocation Directory.*/\1/p' <<< "$private")
  [ $((16#${relocs:-0})) -gt 0 ] || fault "has no base relocations (ASLR could not move it)"
  if [[ $name == *.exe ]]; then
    strings -el "$f" | grep -qx 'FileVersion' || fault "has no version resource"
  fi
  if [ "$arch" = win32 ] && [[ $name == *.exe ]]; then
    grep -q 'large address aware' <<< "$private" || fault "is not large-address-aware"
  fi
  if [ "$arch" = win64 ]; then
    grep -q 'HIGH_ENTROPY_VA' <<< "$private" || fault "has no high-entropy ASLR"
  fi
done
exit $status
