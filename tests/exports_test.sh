#!/usr/bin/env bash
# The module's dynamic symbol table holds the three VST3 entry points and nothing else.
set -euo pipefail
so=$1
got=$(nm -D --defined-only "$so" | awk '{print $NF}' | sort)
want=$(printf '%s\n' GetPluginFactory ModuleEntry ModuleExit)
if [ "$got" != "$want" ]; then
  echo "exported symbols of $so:"
  echo "$got"
  echo "expected only:"
  echo "$want"
  exit 1
fi
