#!/bin/sh
# fetch-giflib reads the system's apt sources, one-line and deb822, and
# writes each deb entry as deb-src of the same mirror and release into a
# list of its own: here sources naming other mirrors, in a temporary folder.
set -eu
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/sources.list.d"
# The mirrors of the fixture are folders under the system's own archive
# address, as the script itself reads it, so that no archive is named here.
archive=$("$script" --sources | sed -n 's/^URIs: *\([^ ]*\).*/\1/p; s/^deb-src \(\[[^]]*\] \)\{0,1\}\([^ ]*\).*/\2/p' | sed -n 1p)
[ -n "$archive" ] || { echo "FAILED: the system's apt sources name no archive"; exit 1; }
archive=${archive%/}
school=$archive/school-mirror
other=$archive/other-mirror
third=$archive/third-mirror
cat >"$work/sources.list" <<LIST
# the school's mirror
deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $school trixie main contrib
# deb $archive/commented-entry trixie main
deb-src $school trixie main contrib
LIST
cat >"$work/sources.list.d/other.sources" <<SOURCES
Types: deb
# a comment inside the paragraph
URIs: $other
Suites: trixie trixie-updates
Components: main
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 mQINBGPL0BUBEADmW5NdOOHwPIJlgPu6JDcKw/NZJPR8lsD9K7UgrF6kDsuDi1An
 -----END PGP PUBLIC KEY BLOCK-----

Types: deb
URIs: $archive/disabled-entry
Suites: trixie
Components: main
Enabled: no

Types: rpm
URIs: $archive/not-apt-entry
SOURCES
echo "deb $third bookworm main" >"$work/sources.list.d/third.list"
echo "deb $archive/ignored-entry bookworm main" >"$work/sources.list.d/notes.txt"

out=$("$script" --sources "$work/sources.list" "$work/sources.list.d")
fail() { echo "FAILED: $1"; echo "$out"; exit 1; }
has() { printf '%s\n' "$out" | grep -qxF -- "$1" || fail "no line: $1"; }
lacks() { ! printf '%s\n' "$out" | grep -qF -- "$1" || fail "a line with: $1"; }
has "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $school trixie main contrib"
has "deb-src $third bookworm main"
has "URIs: $other"
has "Suites: trixie trixie-updates"
has " mQINBGPL0BUBEADmW5NdOOHwPIJlgPu6JDcKw/NZJPR8lsD9K7UgrF6kDsuDi1An"
[ "$(printf '%s\n' "$out" | grep -c '^Types: deb-src$')" -eq 1 ] || fail "one deb822 paragraph"
[ "$(printf '%s\n' "$out" | grep -cF "$school")" -eq 1 ] || fail "the deb-src line once"
lacks "$archive/commented-entry"
lacks "$archive/disabled-entry"
lacks "$archive/not-apt-entry"
lacks "$archive/ignored-entry"
lacks "a comment inside"

# Sources without a deb entry: a clear line and status 1.
empty=$(mktemp -d)
if "$script" --sources "$empty/none.list" "$empty" 2>"$work/said"; then fail "no entries accepted"; fi
grep -q "no deb entry" "$work/said" || fail "no reason given: $(cat "$work/said")"
rm -rf "$empty"
echo "fetch-giflib takes the system's apt sources"
