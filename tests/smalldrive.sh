#!/bin/sh
# The 1 MB drive of the full-disk tests: "mount <dir>" puts a fresh tmpfs of that size at
# the folder (which needs root), "unmount <dir>" takes it away again.
set -eu
dir=$2
case $1 in
mount)
  mkdir -p "$dir"
  if mountpoint -q "$dir"; then umount "$dir"; fi
  if ! mount -t tmpfs -o size=1m,mode=0777 kt-smalldrive "$dir"; then
    echo "smalldrive: cannot mount a 1 MB tmpfs at $dir (root is needed)" >&2
    exit 1
  fi
  ;;
unmount)
  if mountpoint -q "$dir"; then umount "$dir"; fi
  ;;
*)
  echo "usage: smalldrive.sh mount|unmount <dir>" >&2
  exit 2
  ;;
esac
