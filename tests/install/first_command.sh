#!/bin/sh
# The README's first command is light: it installs no browser build and no
# browser, and builds only the program and its lessons. The test command,
# which CI runs, still brings everything the tests need.
#   first_command.sh SOURCE_DIR
set -eu
source_dir=$1
readme="$source_dir/README.md"
fail() { echo "$*" >&2; exit 1; }

# The README's shell blocks, one line each.
blocks=$(awk '/^```sh$/ { inside = 1; next } /^```$/ { inside = 0 } inside' "$readme")
first=$(printf '%s\n' "$blocks" | sed -n 1p)
test_command=$(printf '%s\n' "$blocks" | sed -n 2p)

case "$first" in
  "./scripts/install-deps && "*) ;;
  *) fail "the first command does not start with the plain install-deps: $first" ;;
esac
case "$first" in
  *--target\ workbench*) ;;
  *) fail "the first command builds more than the program: $first" ;;
esac

base=$("$source_dir/scripts/install-deps" --list)
for heavy in emscripten chromium npm nodejs libgtest-dev; do
  if printf '%s\n' "$base" | grep -qx "$heavy"; then fail "install-deps installs $heavy without --test or --web"; fi
done

case "$test_command" in
  "./scripts/install-deps --test && "*) ;;
  *) fail "the test command does not install with --test: $test_command" ;;
esac
full=$("$source_dir/scripts/install-deps" --list --test)
for needed in emscripten chromium npm libgtest-dev xvfb lintian desktop-file-utils appstream; do
  printf '%s\n' "$full" | grep -qx "$needed" || fail "install-deps --test leaves out $needed"
done
web=$("$source_dir/scripts/install-deps" --list --web)
printf '%s\n' "$web" | grep -qx emscripten || fail "install-deps --web leaves out emscripten"
if printf '%s\n' "$web" | grep -qx chromium; then fail "install-deps --web installs chromium"; fi

# CI runs the README's test command as it stands.
grep -qxF "$test_command || exit" "$source_dir/.ci/run" || fail ".ci/run does not run the README's test command"
echo "first command: light; test command: complete"
