#!/bin/sh
# Short formulas' evaluations give the same bits, failures, status and cells
# natively and in node: tests/evaluation_sweep.cpp built for both.
#   evaluation_sweep.sh NATIVE_SWEEP NODE NODE_SWEEP_JS
set -eu
native=$("$1")
node=$("$2" "$3")
echo "$native"
if [ "$native" != "$node" ]; then
  echo "the node build differs:"
  echo "$node"
  exit 1
fi
echo "every formula: the same evaluations natively and in node"
