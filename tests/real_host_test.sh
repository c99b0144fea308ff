#!/usr/bin/env bash
# Ardour's VST3 scanner indexes the bundle; the cache file it writes must list
# every class of the module with its name and vendor. Its exit status says
# nothing, so only the cache file counts.
set -euo pipefail
bundle=$1
scanner=/usr/lib/ardour7/ardour-vst3-scanner
if [ ! -x "$scanner" ]; then
  echo "ardour's scanner is not installed"
  exit 1
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/cache"
HOME=$tmp XDG_CACHE_HOME=$tmp/cache LD_LIBRARY_PATH=/usr/lib/ardour7 \
  timeout 120 "$scanner" -f -v "$bundle" >"$tmp/scan.log" 2>&1 || true
cache=$(find "$tmp/cache/ardour7/vst" -name '*.v3i' 2>/dev/null | head -n 1)
if [ -z "$cache" ]; then
  echo "the scanner wrote no cache file; its output:"
  cat "$tmp/scan.log"
  exit 1
fi
status=0
for name in "Tessaran" "Tessaran (Pallidor)" "Tessaran (Fallow)" "Tessaran (Gossamer)"; do
  if ! grep -q "<VST3Info [^>]*name=\"$name\" vendor=\"Orvik Project\"" "$cache"; then
    echo "class \"$name\" missing from the scanner's cache"
    status=1
  fi
done
count=$(grep -c '<VST3Info ' "$cache" || true)
if [ "$count" -lt 4 ]; then
  echo "the scanner found $count classes, expected 4"
  status=1
fi
[ $status -eq 0 ] || cat "$cache"
exit $status
