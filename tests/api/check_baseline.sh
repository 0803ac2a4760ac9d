#!/bin/sh
# A 32-bit x86 build runs on processors without SSE2, so no code that can
# run before the level is known, or at the plain level, may hold a vector
# instruction: check_baseline.sh OBJDUMP OBJECT...
# Outside the x86 folders no function may use a vector register. In them,
# every function other files can reach (global or weak, so the linker may
# pick it for another file's callers) that uses one must be a row of a
# level, named for it (...Sse2, ...Avx2, sse2::..., avx2::...): the install
# functions and the plain templates these files instantiate stay baseline.
set -eu
objdump=$1
shift
status=0
for object in "$@"; do
  case $object in
    */x86/*) folder=x86 ;;
    *) folder=plain ;;
  esac
  listing=$("$objdump" -d -t "$object")
  printf '%s\n' "$listing" | awk -v folder="$folder" -v object="$object" '
    $2 ~ /^[gw]$/ && $3 == "F" { reachable[$NF] = 1; next }
    /^[0-9a-f]+ <.*>:$/ { fn = substr($2, 2, length($2) - 3); next }
    /%[xy]mm[0-9]|%mm[0-7]/ { if (fn != "" && !(fn in vector)) vector[fn] = 1 }
    END {
      bad = 0
      for (fn in vector) {
        if (folder == "x86" && (!(fn in reachable) || fn ~ /(Sse2|Avx2|4sse2|4avx2)/)) continue
        print object ": " fn " uses vector registers"
        bad = 1
      }
      exit bad
    }' || status=1
done
exit $status
