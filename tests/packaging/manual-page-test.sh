#!/usr/bin/env bash
# The manual page lists every option the game's --help lists, takes the README's longer text where
# it has one, and stops with the reason when the README names a flag the game does not know.
#   manual-page-test.sh BINARY SOURCE_DIR VERSION
set -uo pipefail
BIN=$1 SRC=$2 VERSION=$3
MAKE="$SRC/packaging/make-manpage.py"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

python3 "$MAKE" "$BIN" "$SRC/README.md" "$VERSION" 2027-01-03 "$WORK/page.6.gz" || fail "the page was not written"
zcat "$WORK/page.6.gz" >"$WORK/page.6"
grep -q "^\.TH SHUNTLING 6 \"2027-01-03\" \"shuntling $VERSION\"" "$WORK/page.6" || fail "no title line with the version"
# Every flag of --help, one-space ones included, heads an entry (roff writes - as \-).
for flag in $("$BIN" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
  grep -q "^\\\\fB.*${flag//-/\\\\-}" "$WORK/page.6" || fail "$flag has no entry"
done
grep -q "SDL's per\\\\-user folder, e.g." "$WORK/page.6" || fail "--data lacks the README's text"
grep -q "^\.SS Window options" "$WORK/page.6" || fail "no window options heading"

# A README flag the game lacks stops the build, naming it.
sed 's/^| `--editor` |/| `--editor`, `--no-such-flag N` |/' "$SRC/README.md" >"$WORK/README.md"
out=$(python3 "$MAKE" "$BIN" "$WORK/README.md" "$VERSION" 2027-01-03 "$WORK/bad.6.gz" 2>&1)
code=$?
[ "$code" -ne 0 ] && [[ "$out" == *"the README's flag '--no-such-flag N' is not in"* ]] ||
  fail "a README flag the game lacks gave status $code and: $out"

[ "$failures" -eq 0 ] || exit 1
echo "the manual page follows --help and the README"
