#!/usr/bin/env bash
# Wide instructions stay in functions of their level, so that none runs on a
# processor without it (an inlined helper or a shared template instance can
# carry them into the wrong function).
# Level rule: VEX instructions only in functions whose demangled name contains "avx2" or "avx512", EVEX ones only "avx512" (any case).
# Usage: vector_isa_test.sh [--require NAME]... FILE...
# Each NAME must be part of some function's name in the files (the check would
# pass vacuously on a stripped or empty file).
set -euo pipefail

required=()
while [ $# -gt 0 ] && [ "$1" = "--require" ]; do
  required+=("$2")
  shift 2
done
[ $# -gt 0 ] || { echo "usage: $0 [--require NAME]... FILE..." >&2; exit 2; }

status=0
for file in "$@"; do
  listing=$(objdump -d --no-show-raw-insn -C "$file")
  for name in "${required[@]}"; do
    if ! grep -qF -- "$name" <<<"$(grep -E '^[0-9a-f]+ <' <<<"$listing")"; then
      echo "$file: no function named like $name"
      status=1
    fi
  done
  if ! awk -v file="$file" '
    /^[0-9a-f]+ <.*>:$/ {
      fn = substr($0, index($0, "<") + 1)
      fn = substr(fn, 1, length(fn) - 2)
      level = tolower(fn) ~ /avx512/ ? 2 : (tolower(fn) ~ /avx2/ ? 1 : 0)
      next
    }
    /^ *[0-9a-f]+:\t/ {
      split($0, parts, "\t")
      insn = parts[2]
      mnemonic = insn
      sub(/ .*/, "", mnemonic)
      evex = insn ~ /%zmm|%k[0-7]|\{1to|\{evex\}|%[xy]mm(1[6-9]|2[0-9]|3[01])/
      vex = evex || mnemonic ~ /^vzero/ || (mnemonic ~ /^v/ && insn ~ /%[xy]mm/)
      if ((evex && level < 2) || (vex && level < 1)) {
        printf "%s: %s in %s\n", file, insn, fn
        bad++
      }
    }
    END { exit bad > 0 }
  ' <<<"$listing"; then
    status=1
  fi
done
exit $status
