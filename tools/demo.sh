#!/usr/bin/env bash
# The main job: install what is missing, build every tree, then install the demo payload
# silently with the built setup program in a fresh Wine prefix and show what it left:
# the install tree, the registry values, the shortcuts, the exit code and the log.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
root=${KT_BUILD_ROOT:-$top/build}
# --interactive: the setup started without a switch and driven through its windows
# unattended (check window, welcome, licence, install, finish), leaving a picture of each
# page in build/win64/screens/; the demo payload installs too fast to catch its installing
# page, so the windows' own test pictures that page with its bar a quarter full.
if [ "${1:-}" = "--interactive" ]; then
  KT_TREES=win64 bash "$top/tools/test.sh" -R "tst_interactivesetup|tst_setupwindows"
  echo "== pictures of the setup's windows"
  ls "$root"/win64/screens/setup-*.png
  exit 0
fi
bash "$top/tools/bootstrap.sh"
bash "$top/tools/build.sh" win32 win64 native
echo "== deliverables"
for f in "$root"/win32/bin/*.exe "$root"/win32/bin/*.dll "$root"/native/bin/*.so; do
  [ -e "$f" ] || continue
  case $(basename "$f") in tst_*|helper_*|bench_*) continue ;; esac
  file "$f"
done
# What a user downloads: the setup is its payload, packed by 7zz, plus the program itself.
echo "== sizes (bytes)"
for f in "$root"/win32/bin/KeloTaviSetup.exe "$root"/win32/bin/Uninstall.exe "$root"/win32/bin/PicResizer.dll; do
  printf '%-20s %10d   (debug information beside it: %d)\n' "$(basename "$f")" \
    "$(stat -c %s "$f")" "$(stat -c %s "$f.debug")"
done
setup_size=$(stat -c %s "$root/win32/bin/KeloTaviSetup.exe")
payload_size=$(stat -c %s "$root/win32/setupv2/demo/kelotavi.7z")
printf '%-20s %10d   (the payload packed by 7zz alone)\n' "payload" "$payload_size"
printf '%-20s %10d   (KeloTaviSetup.exe without its payload)\n' "setup overhead" \
  "$((setup_size - payload_size))"

. "$top/tools/wine-env.sh"
demo="$root/demo"
rm -rf "$demo"
mkdir -p "$demo"
kt_wine_env "$demo"
echo "== fresh Wine prefix: $WINEPREFIX"
kt_wine_prefix
kt_start_xvfb
cleanup() {
  "$KT_WINESERVER" -k >/dev/null 2>&1 || true
  kill "$KT_XVFB_PID" 2>/dev/null || true
}
trap cleanup EXIT

winpath() { printf 'Z:%s' "$1" | tr / '\\'; }

# The demo's statistics server: takes the setup's one request on loopback and keeps it.
stat_file="$demo/statistics-request.txt"
python3 - "$stat_file" <<'PY' &
import socket, sys
server = socket.socket()
server.bind(("127.0.0.1", 0))
server.listen(1)
server.settimeout(120)
with open(sys.argv[1] + ".port", "w") as f:
    f.write(str(server.getsockname()[1]))
try:
    client, _ = server.accept()
    client.settimeout(10)
    request = b""
    while b"\r\n\r\n" not in request:
        chunk = client.recv(4096)
        if not chunk:
            break
        request += chunk
    client.sendall(b"HTTP/1.0 200 OK\r\nContent-Length: 0\r\n\r\n")
    client.close()
    open(sys.argv[1], "w").write(request.decode("latin-1").split("\r\n")[0] + "\n")
except OSError:
    pass
PY
stat_server=$!
for _ in $(seq 100); do [ -s "$stat_file.port" ] && break; sleep 0.1; done
export KELOTAVI_STAT_HOST="127.0.0.1:$(cat "$stat_file.port")"

folder='C:\Program Files\marlo\kelotavi'
echo "== KeloTaviSetup.exe -silence \"$folder\"   (the 64-bit build of the same sources)"
set +e
kt_wine "$root/win64/bin/KeloTaviSetup.exe" -silence "$folder"
code=$?
set -e
"$KT_WINESERVER" -w  # regsvr32, started by the setup at its end, has finished too
[ $code -gt 127 ] && code=$((code - 256))
echo "exit code: $code"

user_dir=$(ls -d "$WINEPREFIX"/drive_c/users/*/AppData | grep -v Public | head -n 1)
user_dir=${user_dir%/AppData}
echo "== install tree ($folder)"
(cd "$WINEPREFIX/drive_c/Program Files/marlo/kelotavi" && find . -mindepth 1 | sort | sed 's|^\./|  |')

echo "== registry"
reg() {
  if kt_wine reg query "$1" >/dev/null 2>&1; then
    kt_wine reg query "$1" /s 2>/dev/null | tr -d '\r' | sed '/^$/d; s/^/  /'
  else
    echo "  (no key $1)"
  fi
}
reg 'HKCU\Software\marlo'
reg 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\KeloTavi'
echo "  auto-run value KeloTavi under HKCU\\...\\Run:"
kt_wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Run' /v KeloTavi >/dev/null 2>&1 \
  && echo "    present" || echo "    absent"
echo "  what the payload's stand-ins recorded (installstat.exe started, regsvr32 loading the filter):"
reg 'HKCU\Software\KeloTaviDemo'

echo "== shortcuts"
menu="$user_dir/AppData/Roaming/Microsoft/Windows/Start Menu"
links=()
for l in "$user_dir/Desktop/KeloTavi.lnk" "$menu/KeloTavi.lnk" "$menu/Programs/KeloTavi/"*.lnk; do
  links+=("$(winpath "$l")")
done
kt_wine "$root/win64/setupv2/demo/showshortcut.exe" "${links[@]}" | sed "s|Z:.*drive_c|C:|; s/^/  /"

data="$user_dir/AppData/Roaming/marlo/kelotavi"
echo "== effect lists ($data/aurae)"
(cd "$data/aurae" 2>/dev/null && find . -mindepth 1 | sort | sed 's|^\./|  |') || echo "  (none)"
echo "== statistics request received on $KELOTAVI_STAT_HOST"
wait "$stat_server" 2>/dev/null || true
sed 's/^/  /' "$stat_file" 2>/dev/null || echo "  (none)"
echo "== setup.ini"
tr -d '\r' < "$data/setup.ini" | sed 's/^/  /'
echo "== setupV2.log"
iconv -f UTF-16 -t UTF-8 "$data/setup/setupV2.log" | tr -d '\r' | sed 's/^/  /'
"$KT_WINESERVER" -w
