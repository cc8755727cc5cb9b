#!/usr/bin/env bash
# Plants each fault of scripts/mutants.txt, one at a time, in a scratch copy of the source, rebuilds that
# copy incrementally and runs the whole suite there; a fault no test catches "survives". Prints which tests
# caught each fault, and exits 1 when a fault survived or could no longer be planted (its text was not
# found once), 0 when every one was caught. The working tree is never touched.
#
#   ./scripts/mutants.sh                 # every fault
#   ./scripts/mutants.sh xlsx sort       # only the faults whose name contains one of the words
#
# The scratch copy lives in $LEXIFORGE_MUTANTS_DIR (default /tmp/lexiforge-mutants) and is kept, so a
# second run builds only what changed. JOBS (default 5) limits the build, CTEST_JOBS (default 4) the tests.
set -euo pipefail

source_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
scratch="${LEXIFORGE_MUTANTS_DIR:-/tmp/lexiforge-mutants}"
faults_file="$source_root/scripts/mutants.txt"
jobs="${JOBS:-5}"
ctest_jobs="${CTEST_JOBS:-4}"
export QT_QPA_PLATFORM=offscreen

# The scratch copy: every file git knows or would add, copied only where it differs, so the build there
# stays incremental (a copied file is newer than what was built from its old content); a file the source
# no longer has goes, so that a moved header cannot be found twice.
mkdir -p "$scratch/src"
(cd "$source_root" && git ls-files -co --exclude-standard) |
  while IFS= read -r file; do [ -f "$source_root/$file" ] && echo "$file"; done | sort >"$scratch/files"
while IFS= read -r file; do
  if ! cmp -s "$source_root/$file" "$scratch/src/$file"; then
    mkdir -p "$(dirname "$scratch/src/$file")"
    cp "$source_root/$file" "$scratch/src/$file"
  fi
done <"$scratch/files"
(cd "$scratch/src" && find . -type f -printf '%P\n' | sort | comm -13 "$scratch/files" - |
  while IFS= read -r file; do rm -f "$file"; done)

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# Warnings are not errors here: a planted fault may leave a variable unused, and must still build.
cmake -S "$scratch/src" -B "$scratch/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLEXIFORGE_WERROR=OFF \
  -DLEXIFORGE_BUILD_BENCH=OFF "${launcher[@]}" >/dev/null

build_and_test() {  # prints the failing tests, one a line; fails when the build fails
  cmake --build "$scratch/build" -j "$jobs" >"$scratch/build.log" 2>&1 || return 1
  # A fault may leave a test waiting for an answer nobody gives; the time limit counts that as caught.
  ctest --test-dir "$scratch/build" -j "$ctest_jobs" --timeout 120 >"$scratch/test.log" 2>&1 || true
  sed -n '/The following tests FAILED:/,$p' "$scratch/test.log" | sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (.*)$/\1/p'
}

echo "Building the scratch copy without faults in $scratch ..."
if ! clean="$(build_and_test)"; then
  echo "The unchanged copy does not build; see $scratch/build.log" >&2
  exit 1
fi
if [ -n "$clean" ]; then
  echo "The unchanged copy already fails these tests, so no fault can be judged:" >&2
  echo "$clean" >&2
  exit 1
fi

# plant FILE FIND REPLACE: puts the fault into the scratch copy; fails unless FIND occurs exactly once.
plant() {
  python3 - "$@" <<'EOF'
import sys
path, find, replace = sys.argv[1], sys.argv[2].replace("\\n", "\n"), sys.argv[3].replace("\\n", "\n")
text = open(path, encoding="utf-8").read()
if text.count(find) != 1:
    sys.exit(1)
open(path, "w", encoding="utf-8").write(text.replace(find, replace))
EOF
}

survived=0
caught=0
run_fault() {
  local name="$1" file="$2" find="$3" replace="$4"
  if [ $# -gt 4 ]; then
    local wanted=0 word
    for word in "${@:5}"; do [[ "$name" == *"$word"* ]] && wanted=1; done
    [ "$wanted" = 1 ] || return 0
  fi
  if ! plant "$scratch/src/$file" "$find" "$replace"; then
    echo "NOT PLANTED  $name: the text to change was not found once in $file"
    survived=$((survived + 1))
    return 0
  fi
  local failing status=0
  failing="$(build_and_test)" || status=$?
  cp "$source_root/$file" "$scratch/src/$file"  # back as it was, newer than the faulty build
  if [ "$status" != 0 ]; then
    echo "NOT PLANTED  $name: the copy with the fault does not build (see $scratch/build.log)"
    survived=$((survived + 1))
  elif [ -z "$failing" ]; then
    echo "SURVIVED     $name"
    survived=$((survived + 1))
  else
    echo "CAUGHT       $name, by:"
    echo "$failing" | sed 's/^/               /'
    caught=$((caught + 1))
  fi
}

name="" file="" find=""
while IFS= read -r line || [ -n "$line" ]; do
  case "$line" in
    "fault: "*) name="${line#fault: }" ;;
    "file: "*) file="${line#file: }" ;;
    "find: "*) find="${line#find: }" ;;
    "replace: "*) run_fault "$name" "$file" "$find" "${line#replace: }" "$@" ;;
  esac
done <"$faults_file"

# Leave the copy built as the source is, for the next run.
cmake --build "$scratch/build" -j "$jobs" >"$scratch/build.log" 2>&1 || true
echo "$caught caught, $survived survived or not planted."
[ "$survived" = 0 ]
