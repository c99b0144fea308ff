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
# The class ID as the host reads it: the MD5 digest of the plug-in ID with
# the version-4 and variant bits set, upper-case hex in byte order.
class_id() {
  local h
  h=$(printf '%s' "$1" | md5sum | cut -c1-32)
  printf '%s%02X%s%02X%s' "${h:0:12}" $(((16#${h:12:2} & 0x0F) | 0x40)) "${h:14:2}" \
    $(((16#${h:16:2} & 0x3F) | 0x80)) "${h:18:14}" | tr 'a-f' 'A-F'
}
status=0
base=org.orvikproject.tessaran
for entry in ":Tessaran" "-pallidor:Tessaran (Pallidor)" "-fallow:Tessaran (Fallow)" \
  "-gossamer:Tessaran (Gossamer)"; do
  suffix=${entry%%:*}
  name=${entry#*:}
  uid=$(class_id "$base$suffix")
  if ! grep -q "<VST3Info uid=\"$uid\" name=\"$name\" vendor=\"Orvik Project\"[^>]* n_inputs=\"2\" n_outputs=\"2\"" \
    "$cache"; then
    echo "class \"$name\" ($uid, stereo in and out) missing from the scanner's cache"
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
