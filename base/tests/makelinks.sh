#!/bin/sh
# Fresh Unix symbolic links for tst_fileutils (Wine shows them as reparse points):
# folders holding links to a target folder outside them.
set -e
d=$1
rm -rf "$d"
mkdir -p "$d/target/sub" "$d/emptytarget" "$d/copysrc" "$d/deltree/sub"
echo keep > "$d/target/keep.txt"
echo deep > "$d/target/sub/deep.txt"
printf a > "$d/copysrc/a.txt"
ln -s ../target "$d/copysrc/link"
echo b > "$d/deltree/b.txt"
echo c > "$d/deltree/sub/c.txt"
ln -s ../target "$d/deltree/link"
ln -s ../../target "$d/deltree/sub/link2"
ln -s target "$d/toplink"
ln -s ../emptytarget "$d/deltree/emptylink"
ln -s emptytarget "$d/toemptylink"
mkdir -p "$d/logtarget"
echo keep > "$d/logtarget/keep.txt"
ln -s logtarget "$d/loglink"
mkdir -p "$d/recordtree/made" "$d/recordtree/listed"
ln -s ../../target "$d/recordtree/made/link"
ln -s ../../target "$d/recordtree/listed/link"
