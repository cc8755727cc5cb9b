#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks that the installed programs run from there and
# find their shipped files, and that the desktop files are where a Linux desktop looks for them.
# Usage: check_install.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$1
source=$2
prefix=$(mktemp -d "${TMPDIR:-/tmp}/lexiforge-install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1 || { cat "$prefix.log"; rm -f "$prefix.log"; exit 1; }
rm -f "$prefix.log"

for file in bin/lexiforge bin/lexiforge-cli; do
  [ -x "$prefix/$file" ] || fail "$file is not installed as a program"
done
for file in share/applications/lexiforge.desktop share/icons/hicolor/scalable/apps/lexiforge.svg \
  share/mime/packages/lexiforge.xml share/lexiforge/README.TXT share/lexiforge/manual/index.html \
  share/lexiforge/manual/images/main-window.png; do
  [ -f "$prefix/$file" ] || fail "$file is not installed"
done
if command -v help2man >/dev/null; then
  man=$prefix/share/man/man1/lexiforge-cli.1
  if [ -f "$man" ]; then
    grep -q '^lexiforge-cli \\- ' "$man" || fail "the man page does not name lexiforge-cli"
    grep -q '^\.SH "*EXIT STATUS' "$man" || fail "the man page lacks its EXIT STATUS section"
    grep -q 'convert' "$man" || fail "the man page lacks the commands of --help"
  else
    fail "share/man/man1/lexiforge-cli.1 is not installed"
  fi
fi

# The MIME type must be one the desktop's database accepts and must claim both extensions.
if command -v update-mime-database >/dev/null; then
  update-mime-database "$prefix/share/mime" >/dev/null 2>&1 || fail "update-mime-database refused the MIME type"
  globs=$prefix/share/mime/globs2
  grep -q 'application/x-lexiforge-lexicon:\*\.lex$' "$globs" || fail "*.lex is not a lexicon to the MIME database"
  grep -q 'application/x-lexiforge-template:\*\.lmt$' "$globs" || fail "*.lmt is not a template to the MIME database"
fi
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/lexiforge.desktop" || fail "the desktop entry is not valid"
fi
grep -q '^MimeType=.*application/x-lexiforge-lexicon;' "$prefix/share/applications/lexiforge.desktop" ||
  fail "the desktop entry does not open lexicons"

"$prefix/bin/lexiforge-cli" --version >/dev/null || fail "the installed lexiforge-cli does not run"

# The desktop program, started from the prefix, reports where it finds its files.
run_gui() {
  if command -v xvfb-run >/dev/null; then
    xvfb-run -a "$prefix/bin/lexiforge" --data-folder
  else
    QT_QPA_PLATFORM=offscreen "$prefix/bin/lexiforge" --data-folder
  fi
}
report=$(cd / && run_gui 2>/dev/null)
echo "$report"
expect() {  # role, path below the prefix, found or missing
  printf '%s\n' "$report" | grep -qx "$1	$prefix/share/lexiforge$2	$3" || fail "$1 is not $3 at share/lexiforge$2"
}
expect data "" found
expect manual /manual/index.html found
expect help-on-help /manual/finding-your-way.html found
expect read-me /README.TXT found
# The wizard's script ships once the source tree has one; until then the program must report it missing.
if [ -f "$source/data/NEWLANG.WZD" ]; then expect wizard /NEWLANG.WZD found; else
  echo "note: the source tree ships no NEWLANG.WZD yet"
  expect wizard /NEWLANG.WZD missing
fi

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "installed into $prefix and checked"
