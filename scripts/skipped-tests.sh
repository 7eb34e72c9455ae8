#!/bin/sh
# Prints each test that ctest skipped with the reason the test gave, from
# ctest's log: ctest's own summary says only "Skipped".
# Usage: skipped-tests.sh LastTest.log
log=${1:?usage: skipped-tests.sh LastTest.log}
[ -f "$log" ] || exit 0
# A GoogleTest test prints "FILE:LINE: Skipped" and its reason on the next
# line; a shell test that exits 77 prints "SKIP: reason".
awk '
  /^[0-9]+\/[0-9]+ Testing: / { name = $0; sub(/^[0-9]+\/[0-9]+ Testing: /, "", name); reason = ""; next_is_reason = 0 }
  /^Output:/ { inside = 1; next }
  /^<end of output>/ { inside = 0; next }
  inside && next_is_reason { reason = $0; next_is_reason = 0 }
  inside && /: Skipped$/ { next_is_reason = 1 }
  inside && /^SKIP: / { reason = substr($0, 7) }
  /^"[^"]*" end time:/ { if (reason != "") printf "skipped: %s: %s\n", name, reason; reason = "" }
' "$log"
