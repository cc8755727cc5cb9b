#!/usr/bin/env bash
# Remakes the manual's pictures of the desktop program: ./scripts/screenshots.sh [NAME...] (default: all).
# build/tools/lexiforge-screenshots builds the main window as the program does, plays the manual's
# examples through the program's own commands and saves each window, menu and dialog as
# data/manual/images/NAME.png. Under xvfb-run when it is installed (the X platform and the real fonts),
# otherwise on Qt's offscreen platform.
# To add a picture: add a scene to tools/screenshots/screenshots.cpp and its name to
# tests/gui/test_screenshots.cpp, run this script, look at the picture, then refer to it in the manual's
# page as <figure><img src="images/NAME.png" alt="…"><figcaption>…</figcaption></figure>.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -d build ]; then
  cmake --build build --target lexiforge-screenshots --parallel 4
else
  ./scripts/build.sh
fi
program=$PWD/build/tools/lexiforge-screenshots
images=$PWD/data/manual/images
mkdir -p "$images"

if command -v xvfb-run >/dev/null; then
  xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" "$program" "$images" "$@"
else
  echo "screenshots: xvfb-run is missing (apt-get install xvfb); using Qt's offscreen platform" >&2
  QT_QPA_PLATFORM=offscreen "$program" "$images" "$@"
fi
# Smaller files when optipng is at hand; the pictures do not change.
if command -v optipng >/dev/null; then
  optipng -quiet -o2 "$images"/*.png
fi
echo "screenshots: $(du -sh "$images" | cut -f1) in $images"
