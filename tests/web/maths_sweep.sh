#!/bin/sh
# The elementary functions give the same bits natively and in node: the same
# arguments of every function, hashed, from the desktop's maths_sweep and the
# browser build's maths-sweep.js.
#   maths_sweep.sh NATIVE_SWEEP NODE NODE_SWEEP_JS [COUNT]
set -eu
count=${4:-1000000}
native=$("$1" "$count")
node=$("$2" "$3" "$count")
echo "$native"
if [ "$native" != "$node" ]; then
  echo "the node build differs:"
  echo "$node"
  exit 1
fi
echo "$count arguments of each function: the same bits natively and in node"
