#!/usr/bin/env bash
# FFT tests on an emulated processor: feature detection must read the
# emulated identification, lookups must give that processor's rows, and every
# row it may run must run (an instruction it lacks stops the emulator).
# Usage: fft_emulated_test.sh MODEL PROGRAM FILTER [PROGRAM FILTER]...
# MODEL is a qemu -cpu value; the tests read it from FFT_EMULATED_CPU.
set -euo pipefail
model=$1
shift
export FFT_EMULATED_CPU=$model
while [ $# -gt 0 ]; do
  echo "== $(basename "$1") on $model"
  qemu-x86_64 -cpu "$model" "$1" --gtest_filter="$2" --gtest_brief=1
  shift 2
done
