#!/usr/bin/env bash
# exports_only.sh <library> <module>: the library defines the module's properties and registration exports, may
# define its dependency list, and shows no other symbol.
set -euo pipefail
symbols=$(nm -D --defined-only "$1" | awk '{print $3}' | sort)
allowed="^$2_MainLibrary(Properties|Exports|Dependencies)\$"
extra=$(grep -v -E "$allowed" <<<"$symbols" || true)
[ -z "$extra" ] || { echo "$1 shows more than its exports:"; echo "$extra"; exit 1; }
grep -q -x "$2_MainLibraryProperties" <<<"$symbols" && grep -q -x "$2_MainLibraryExports" <<<"$symbols"
