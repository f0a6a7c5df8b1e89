#!/usr/bin/env bash
# The command line says one thing and does it: each bad use exits 2 with a message that says why.
#   flags-test.sh BINARY VERSION
set -uo pipefail
BIN=$1
VERSION=$2
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
echo '{"shareUrl": "ftp://example.org"}' >"$WORK/bad-settings.json"
echo '{"privacyUrl": "https://example.org/privacy", "shareUrl": "https://example.org"}' >"$WORK/settings.json"
touch "$WORK/file"
echo '{"interstitialFirstLevel": 1, "interstitialGapSeconds": 12.5, "rateLaterClears": 0}' >"$WORK/restraint.json"
printf 'expect settings.interstitialFirstLevel == 1\nexpect settings.interstitialGapSeconds == 12.5\n' >"$WORK/restraint.script"
printf 'expect settings.rateLaterClears == 0\nexpect settings.ratePromptsPerRun == 1\n' >>"$WORK/restraint.script"
failures=0

# expect STATUS MESSAGE-PART ARGS...
expect() {
  local status=$1 part=$2
  shift 2
  local out code
  out=$("$BIN" "$@" </dev/null 2>&1)
  code=$?
  if [ "$code" -ne "$status" ] || [[ "$out" != *"$part"* ]]; then
    echo "FAIL: shuntling $* exited $code (wanted $status) with:"
    echo "$out" | head -n 5
    echo "  (wanted a message with: $part)"
    failures=$((failures + 1))
  fi
}

expect 2 "--privacy-url must be a plain https address" --privacy-url http://example.org --headless --autoplay 1
expect 2 "--share-url must be a plain https address" --share-url "https://a b" --headless --autoplay 1
expect 2 "shareUrl in $WORK/bad-settings.json must be a plain https address" \
  --settings "$WORK/bad-settings.json" --headless --autoplay 1
expect 2 "is a folder" --settings "$WORK" --headless --autoplay 1
# The restraint figures of a settings file are used, and a bad one stops the game before it plays.
expect 0 "" --settings "$WORK/restraint.json" --headless --script "$WORK/restraint.script"
for bad in '"soon"' -5 1e308 1.5 null; do
  echo "{\"rateFirstLevel\": 2, \"interstitialFirstLevel\": $bad}" >"$WORK/bad-figure.json"
  expect 2 "interstitialFirstLevel in $WORK/bad-figure.json must be a whole number from 0 to 1000000" \
    --settings "$WORK/bad-figure.json" --headless --autoplay 1
done
echo '{"interstitialGapSeconds": -0.5}' >"$WORK/bad-seconds.json"
expect 2 "interstitialGapSeconds in $WORK/bad-seconds.json must be a number of seconds" \
  --settings "$WORK/bad-seconds.json" --headless --autoplay 1
expect 0 "interstitialAfterVideoSeconds" --help
expect 0 "level 1: moves" --settings "$WORK/settings.json" --share-url https://example.org/s --headless --autoplay 1
expect 2 "--script wants a file of commands, and $WORK is a folder" --headless --script "$WORK"
expect 2 "cannot open script $WORK/none" --headless --script "$WORK/none"
expect 2 "give --autoplay N too" --headless --script - --first-level 3
expect 2 "--fullscreen is for the window" --headless --autoplay 1 --fullscreen
expect 0 "level 1: moves" --headless --autoplay 1 --window 1280x720
expect 2 "--screenshot is for the window" --script - --screenshot "$WORK/x.png"
expect 2 "give --script or --autoplay, not both" --headless --script - --autoplay 1
expect 0 "level 2: moves" --headless --autoplay 1 --first-level 2
# A folder that cannot be made is said plainly, and the game plays on.
expect 0 "the data folder $WORK/file/sub cannot be created (Not a directory): the game plays on, but nothing" \
  --headless --autoplay 1 --data "$WORK/file/sub"
# The usage after a mistake lists the window's flags too, and where the saved data goes.
expect 2 "--fullscreen" --no-such-flag
expect 2 "SHUNTLING_DATA_DIR" --no-such-flag
expect 0 "SHUNTLING_DATA_DIR" --help
# The version the build was given (the project's own, written once in CMake).
expect 0 "shuntling $VERSION" --version

[ "$failures" -eq 0 ] || exit 1
echo "every flag case behaved"
