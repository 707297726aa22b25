#!/bin/sh
# Builds the extractor's test archives with 7-Zip from files made here:
#   product.7z  LZMA + BCJ2, two solid blocks, like the setup's payload (a Chinese name, an
#               empty file, folder entries and root-word entries beside "install")
#   small.7z    LZMA2 + BCJ
#   big.7z      LZMA2 + BCJ2, one 9 MB block of x86 code, text and random bytes
#   lzma2.7z, lzma.7z, copy.7z  that block's files with one coder each
#   parts.7z    the same with LZMA2 + BCJ2 packed by four threads (two blocks at once): a main
#               stream of 4 MB parts
#   lzma2parts.7z  the same with LZMA2 alone, packed the same way: 4 MB parts
#   window.7z   the same with LZMA2 + BCJ2, a 1 MB dictionary, one thread: one main stream
#               many times its window
#   update_old.7z, update_new.7z  an install and its update: same names, other contents
#   huge.7z     about 96 MB unpacked with a 1 MB dictionary (LZMA2 parts + BCJ2)
#   hostile_N.7z  one entry name each that must never be written, then a harmless file
#   linked/     an install folder whose "3.8.0.4" is a link to the folder beside it
# The source trees stay beside the archives: the tests compare against them.
# usage: make_fixtures.sh <out dir> <x86 program to carry as the product's executables>
set -eu
out=$1
program=$2
rm -rf "$out"
mkdir -p "$out"
out=$(cd "$out" && pwd)

p="$out/product"
v="$p/install/3.8.0.4"
mkdir -p "$v/资源" "$v/Microsoft.VC90.CRT" "$p/InstallDir" "$p/VLCMEDIA" "$p/component"
cp "$program" "$v/KeloTavi.exe"
cp "$program" "$p/install/Uninstall.exe"
head -c 3000 /dev/urandom >> "$p/install/Uninstall.exe"
head -c 65536 /dev/urandom > "$v/KeloVirtualCam.ax"
seq 1 40000 | sed 's/^/release note line /' > "$v/ReleaseNotes.txt"
printf '安装说明：第一行\r\n第二行\r\n' > "$v/资源/说明.txt"
: > "$v/empty.dat"
printf '<?xml version="1.0" encoding="UTF-8"?>\n<LauncherInfo><VersionInfo Path="3.8.0.4"/></LauncherInfo>\n' \
  > "$p/install/Launcher.xml"
printf 'root word file\n' > "$p/TEMP"
(cd "$p" && 7zz a -bso0 -bsp0 -t7z -m0=LZMA:d=64m -mf=BCJ2 -ms=4f -mmt1 "$out/product.7z" \
  install InstallDir VLCMEDIA component TEMP)

s="$out/small"
mkdir -p "$s/install/sub"
printf 'small archive\n' > "$s/install/a.txt"
head -c 5000 /dev/urandom > "$s/install/sub/b.bin"
(cd "$s" && 7zz a -bso0 -bsp0 -t7z -m0=LZMA2 -mf=BCJ -mmt1 "$out/small.7z" install)

b="$out/big"
mkdir -p "$b/install/bin" "$b/install/media"
for i in 1 2 3 4 5 6 7 8; do cat "$program"; done > "$b/install/bin/code.exe"
seq 1 300000 | sed 's/^/log line /' > "$b/install/notes.txt"
head -c 1500000 /dev/urandom > "$b/install/media/noise.bin"
: > "$b/install/media/empty.bin"
(cd "$b" && 7zz a -bso0 -bsp0 -t7z -m0=LZMA2 -mf=BCJ2 -ms=on -mmt1 "$out/big.7z" install)
(cd "$b" && 7zz a -bso0 -bsp0 -t7z -m0=LZMA2:d=1m -mf=BCJ2 -ms=on -mmt4 "$out/parts.7z" install)
(cd "$b" && 7zz a -bso0 -bsp0 -t7z -m0=LZMA2:d=1m -mf=BCJ2 -ms=on -mmt1 "$out/window.7z" install)
(cd "$b" && 7zz a -bso0 -bsp0 -t7z -m0=LZMA2:d=1m -mf=off -ms=on -mmt4 "$out/lzma2parts.7z" install)
# An install and its update: the same file names with other contents and sizes.
for version in old new; do
  u="$out/update_$version"
  mkdir -p "$u/install/bin" "$u/install/media"
  if [ $version = old ]; then
    head -c 1000000 /dev/urandom > "$u/install/bin/program.exe"
    seq 1 30000 | sed 's/^/older line /' > "$u/install/notes.txt"
  else
    cp "$program" "$u/install/bin/program.exe"
    seq 1 90000 | sed 's/^/newer line /' > "$u/install/notes.txt"
  fi
  head -c 2500000 /dev/urandom > "$u/install/media/clip.bin"
  printf '%s\n' $version > "$u/install/media/version.txt"
  (cd "$u" && 7zz a -bso0 -bsp0 -t7z -m0=LZMA2 -mf=BCJ2 -ms=on -mmt1 "$out/update_$version.7z" install)
done

# A 1 MB dictionary and a payload many times larger (and larger than what extraction may
# hold in memory beside the dictionary), in parts packed by two threads.
h="$out/huge"
mkdir -p "$h/install/bin" "$h/install/media" "$h/install/text"
for i in 1 2 3 4; do cat "$program"; done > "$h/install/bin/code.exe"
seq 1 1000000 | sed 's/^/huge payload line /' > "$h/install/text/notes.txt"
for i in 1 2 3 4 5 6; do head -c 9000000 /dev/urandom > "$h/install/media/clip$i.bin"; done
(cd "$h" && 7zz a -bso0 -bsp0 -t7z -mx1 -m0=LZMA2:d=1m -mf=BCJ2 -ms=on -mmt2 "$out/huge.7z" install)

for coder in LZMA2 LZMA Copy; do
  name=$(echo "$coder" | tr 'A-Z' 'a-z')
  (cd "$b" && 7zz a -bso0 -bsp0 -t7z -m0=$coder -mf=off -ms=on -mmt1 "$out/$name.7z" install)
done

# Entry names are kept as given (-spf); "\" and ":" are plain characters of Linux names.
# An absolute name points into the output folder, where the test looks for it.
w="$out/hostile"
n=0
for name in 'install/../escape1.txt' 'install\..\..\escape2.txt' 'C:escape3.txt' \
            "$out/escape4.txt" '\\srv\share\escape5.txt' 'install/x.txt:stream' \
            'install/CON' 'install/nul.txt' 'install/.. ' 'install/dots./x.txt'; do
  n=$((n + 1))
  rm -rf "$w" "$out/escape4.txt"
  mkdir -p "$w/install/dots."
  (cd "$w" && printf 'hostile %s\n' "$n" > "$name" && printf 'after\n' > install/zz_after.txt \
    && 7zz a -bso0 -bsp0 -spf -t7z -ms=off "$out/hostile_$n.7z" "$name" install/zz_after.txt)
done
rm -rf "$w" "$out/escape4.txt"

mkdir -p "$out/linked/base" "$out/linked/outside"
ln -s ../outside "$out/linked/base/3.8.0.4"
