#!/bin/sh
# Builds what the uninstaller tests need from Linux: Unix symbolic links (Wine shows them
# as reparse points) and the drive Q: of the test prefix mapped onto a sandbox folder.
#   makeuninstfixture.sh <folder>
set -e
d=$1
rm -rf "$d"
mkdir -p "$d/outside/sub" "$d/install/3.6.0.2" "$d/program/3.6.0.2" "$d/driveroot/3.6.0.2"
echo keep > "$d/outside/keep.txt"
echo deep > "$d/outside/sub/deep.txt"
echo "<LauncherInfo/>" > "$d/install/Launcher.xml"
echo file > "$d/install/3.6.0.2/file.txt"
ln -s ../outside "$d/install/linked"
ln -s install "$d/installlink"
ln -s outside "$d/worklink"
ln -s missing-target "$d/workdangling"
mkdir -p "$d/roaming" "$d/datavictim/kelotavi/setup"
echo keep > "$d/datavictim/kelotavi/setup/keep.txt"
ln -s ../datavictim "$d/roaming/marlo"
mkdir -p "$d/roamingwork/marlo/kelotavi" "$d/worktarget/old"
echo keep > "$d/worktarget/keep.txt"
echo old > "$d/worktarget/old/uninstall.exe"
ln -s ../../../worktarget "$d/roamingwork/marlo/kelotavi/setup"
echo "<LauncherInfo/>" > "$d/program/Launcher.xml"
echo file > "$d/program/3.6.0.2/file.txt"
ln -s ../outside "$d/program/linked"
echo "<LauncherInfo/>" > "$d/driveroot/Launcher.xml"
echo root > "$d/driveroot/root.txt"
if [ -n "$WINEPREFIX" ] && [ -d "$WINEPREFIX/dosdevices" ]; then
  rm -f "$WINEPREFIX/dosdevices/q:"
  ln -s "$d/driveroot" "$WINEPREFIX/dosdevices/q:"
  # A link above a profile: the profile reached through it is still a profile.
  ln -s "$WINEPREFIX/drive_c/users" "$d/users"
fi
