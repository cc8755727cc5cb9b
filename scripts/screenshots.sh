#!/usr/bin/env bash
# Takes the manual's pictures of the desktop program under a virtual X display, so they show the windows
# as the program draws them today: ./scripts/screenshots.sh [NAME...] (default: every shot below).
# Each shot starts the program afresh (its own empty settings), sends the keys of its line to the main
# window and saves the screen, cut to the main window, as data/manual/images/NAME.png.
# To add a picture: add a line to SHOTS, run the script, look at the picture, then refer to it in the
# manual's page as <figure><img src="images/NAME.png" alt="…"></figure>.
# Needs xvfb-run, xdotool, xwd (x11-apps) and netpbm.
set -euo pipefail
cd "$(dirname "$0")/.."

# NAME|keys, in xdotool's names; "type:TEXT" types TEXT, "sleep" waits a second.
SHOTS=(
  "main-window|ctrl+n alt+n type:water\n type:stone\n type:sun\n ctrl+n alt+n type:Gloss\n"
  "menu-file|alt+f"
  "menu-edit|alt+e"
  "menu-format|alt+o"
  "menu-lexicon|ctrl+n alt+n alt+l"
  "menu-window|ctrl+n alt+n ctrl+n alt+n alt+w"
  "menu-help|alt+h"
  "about|alt+h a"
)

if [ -z "${LEXIFORGE_SCREENSHOTS_INSIDE:-}" ]; then
  for tool in xvfb-run xdotool xwd xwdtopnm; do
    command -v "$tool" >/dev/null || { echo "screenshots: $tool is missing (apt-get install xvfb xdotool x11-apps netpbm)" >&2; exit 1; }
  done
  [ -x build/app/lexiforge ] || ./scripts/build.sh
  LEXIFORGE_SCREENSHOTS_INSIDE=1 exec xvfb-run -a -s "-screen 0 1024x720x24" "$0" "$@"
fi

program=$PWD/build/app/lexiforge
images=$PWD/data/manual/images
mkdir -p "$images"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/config/lexiforge"
# No wizard offer at startup: it has been declined often enough.
printf '[Usage]\r\nNewLangWizard.No=3\r\n' >"$home/config/lexiforge/LEXIFORG.INI"

take() {  # NAME KEYS
  local name=$1 keys=$2 window pid geometry
  rm -f "$home/config/lexiforge/recent" 2>/dev/null || true
  HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data "$program" >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 50); do
    window=$(xdotool search --onlyvisible --name '^Lexiforge' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    sleep 0.2
  done
  if [ -z "${window:-}" ]; then echo "screenshots: $name: the main window did not appear" >&2; kill "$pid"; return 1; fi
  sleep 6  # the about box shows as a splash for about five seconds
  xdotool windowmove "$window" 0 0 windowfocus --sync "$window" 2>/dev/null || true
  sleep 0.5
  local key
  for key in $keys; do
    case $key in
      type:*) xdotool type --delay 40 "$(printf '%b' "${key#type:}")" ;;
      sleep) sleep 1 ;;
      *) xdotool key --clearmodifiers "$key" ;;
    esac
    sleep 0.4
  done
  sleep 1
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xwd -root -silent | xwdtopnm 2>/dev/null | pnmcut -left 0 -top 0 -width "$WIDTH" -height "$HEIGHT" | pnmtopng >"$images/$name.png"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo "screenshots: $images/$name.png"
}

failed=0
for shot in "${SHOTS[@]}"; do
  name=${shot%%|*}
  if [ $# -gt 0 ] && ! printf '%s\n' "$@" | grep -qx "$name"; then continue; fi
  take "$name" "${shot#*|}" || failed=1
done
exit $failed
