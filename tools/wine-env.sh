# Sourced by the tools: the Wine environment every Windows program of a build folder runs in.
# kt_wine_env <build-dir>   exports the private prefix, home, locale and loader
# kt_wine_prefix            creates and prepares that prefix once (fonts; a crash prints its
#                           backtrace and ends instead of waiting in a dialog), then reuses it
# kt_start_xvfb             starts a private X display (DISPLAY, KT_XVFB_PID)

KT_WINE64=${KT_WINE64:-/usr/lib/wine/wine64}
KT_WINESERVER=${KT_WINESERVER:-/usr/lib/wine/wineserver}

kt_wine_env() {
  local b
  b=$(cd "$1" && pwd)
  export WINEPREFIX="$b/wineprefix"
  export HOME="$b/home"
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
  export KT_WINE64 KT_WINESERVER
  mkdir -p "$HOME"
}

# Runs a Windows program in the Chinese (PRC) locale: ANSI code page 936, LCID 0x804,
# as on the product's machines (the Linux locale itself need not be generated).
kt_wine() {
  env LC_ALL=zh_CN.UTF-8 "$KT_WINE64" "$@"
}

kt_wine_prefix() {
  [ -f "$WINEPREFIX/.kt-ready-3" ] && return 0
  (
    flock 9
    [ -f "$WINEPREFIX/.kt-ready-3" ] && exit 0
    "$KT_WINE64" wineboot -i >/dev/null 2>&1
    local reg="$WINEPREFIX/kt-fonts.reg"
    {
      printf '\xff\xfe'
      printf '%s\r\n' 'Windows Registry Editor Version 5.00' '' \
        '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]' \
        '"SimSun"="WenQuanYi Zen Hei"' \
        '"宋体"="WenQuanYi Zen Hei"' \
        '"微软雅黑"="WenQuanYi Zen Hei"' \
        '"Microsoft Sans Serif"="DejaVu Sans"' '' \
        '[HKEY_CURRENT_USER\Software\Wine\WineDbg]' \
        '"ShowCrashDialog"=dword:00000000' '' | iconv -f UTF-8 -t UTF-16LE
    } > "$reg"
    "$KT_WINE64" regedit /S "$(printf 'Z:%s' "$reg" | tr / '\\')" >/dev/null 2>&1
    "$KT_WINESERVER" -w
    touch "$WINEPREFIX/.kt-ready-3"
  ) 9>"$WINEPREFIX.lock"
}

# Wine creates no windows without an X display: one private Xvfb for a whole run.
kt_start_xvfb() {
  local dispfile
  dispfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dispfile" >/dev/null 2>&1 &
  KT_XVFB_PID=$!
  for _ in $(seq 100); do [ -s "$dispfile" ] && break; sleep 0.1; done
  export DISPLAY=":$(head -n 1 "$dispfile")"
  rm -f "$dispfile"
}
