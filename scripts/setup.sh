#!/usr/bin/env bash
# Installs the Debian 12 packages Lexiforge needs, through sudo when not root.
# With --tests it also installs what the tests use beyond the build (a spreadsheet program that checks the
# Excel files we write, a German locale, under which numbers must still be written with a point, a browser
# that loads the web pages we export, the tools the installation test checks the desktop files with,
# pdftotext for the printed pages, and a virtual display for rendering tests). Charis SIL is the font a
# cell is drawn in when its own font is not installed; the font configuration's library is built against by
# the widget tests, which check the font list by it.
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config qt6-base-dev qt6-svg-dev libgl1-mesa-dev libutf8proc-dev
  libcli11-dev nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev libgsf-1-dev libgmp-dev help2man
  libxlsxwriter-dev libzip-dev libxml2-dev fonts-sil-charis libfontconfig-dev)
if [ "${1:-}" = "--tests" ]; then
  packages+=(libreoffice-calc-nogui locales chromium desktop-file-utils shared-mime-info xvfb poppler-utils)
fi
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
if [ "${1:-}" = "--tests" ] && ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  $sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
