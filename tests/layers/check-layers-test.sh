#!/usr/bin/env bash
# tools/check-layers.sh over a small tree: it names exactly the upward include, passes the
# downward ones (a listed `engine` covers every engine layer), and refuses a table that goes
# round. Usage: check-layers-test.sh SOURCE_DIR
set -uo pipefail
source_dir=$1
fixture=$source_dir/tests/layers/fixture
check=$source_dir/tools/check-layers.sh
fail() { echo "FAILED: $*"; exit 1; }

output=$("$check" "$fixture"); status=$?
[ "$status" -eq 1 ] || fail "exit status $status for an upward include, expected 1"
expected="engine/low/Low.h includes engine/high/High.h: layer engine/low may not include engine/high"
[ "$output" == "$expected" ] || fail "reported: '$output', expected: '$expected'"

cyclic=$(mktemp -d)
trap 'rm -rf "$cyclic"' EXIT
sed 's#| low | `engine/low` | — |#| low | `engine/low` | `top` |#' "$fixture/ARCHITECTURE.md" > "$cyclic/ARCHITECTURE.md"
"$check" "$cyclic" > /dev/null 2>&1; status=$?
[ "$status" -eq 2 ] || fail "exit status $status for a table that goes round, expected 2"
echo "check-layers: all cases passed"
