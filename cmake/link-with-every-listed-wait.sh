#!/bin/sh
# The page's link (cmake/Web.cmake runs it through this): the link as given,
# stopped when binaryen finds a name of the ASYNCIFY_ONLY list missing from
# the program. The list is read from the page linked without ASYNCIFY; a
# name it lacks means the two links made different functions, and one that
# may be on the stack at a wait could go uninstrumented.
#   sh cmake/link-with-every-listed-wait.sh LINK_COMMAND...
output=$("$@" 2>&1)
status=$?
[ -n "$output" ] && printf '%s\n' "$output" >&2
if printf '%s\n' "$output" | grep -q 'Asyncify onlylist contained a non-existing function name'; then
  echo "link-with-every-listed-wait: the page's functions are not those the asyncify list was read from" >&2
  exit 1
fi
exit "$status"
