#!/bin/sh
# A sweep prints the same lines natively and in node: the same program built
# for both (tests/maths_sweep.cpp, tests/evaluation_sweep.cpp), run with the
# same arguments, each line a hash of the bits it worked out.
#   same_lines_in_node.sh NATIVE_SWEEP NODE NODE_SWEEP_JS [ARGUMENT...]
set -eu
native_sweep=$1 node=$2 node_sweep=$3
shift 3
native=$("$native_sweep" "$@")
in_node=$("$node" "$node_sweep" "$@")
echo "$native"
if [ "$native" != "$in_node" ]; then
  echo "the node build differs:"
  echo "$in_node"
  exit 1
fi
echo "the same lines natively and in node"
