#!/usr/bin/env bash
# Checks every project include against the layer table of ARCHITECTURE.md: a file in a layer
# may include headers of its own layer and of the layers its row lists, and of the layers
# those list in turn; nothing else. A listed folder stands for itself and every layer under it
# (`engine` is every engine layer). A table whose rows reach back to themselves is refused.
# Usage: tools/check-layers.sh [SOURCE_DIR]. Prints one line per offending include and exits 1
# if there is any; exits 2 when the table is missing or cyclic.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
table=$(awk '/<!-- layer table -->/{on=1; next} /<!-- end of layer table -->/{on=0} on && /^\|/' "$root/ARCHITECTURE.md" |
  awk -F'|' 'NR > 2 { gsub(/[` ]/, "", $3); gsub(/[` ]/, "", $4); print $3 " " $4 }')
[ -n "$table" ] || { echo "check-layers: no layer table in ARCHITECTURE.md" >&2; exit 2; }

declare -A direct
folders=()
while read -r folder deps; do
  folders+=("$folder")
  deps=${deps//—/}
  direct[$folder]=${deps//,/ }
done <<< "$table"

# Whether folder `to` is `dep` or lies under it.
covers() { [[ $1 == "$2" || $1 == "$2"/* ]]; }

# The layers a folder reaches through its row and the rows of what it lists, itself excluded.
declare -A reach
for folder in "${folders[@]}"; do
  seen=" "
  pending=(${direct[$folder]})
  while [ ${#pending[@]} -gt 0 ]; do
    dep=${pending[0]}
    pending=("${pending[@]:1}")
    for other in "${folders[@]}"; do
      covers "$other" "$dep" || continue
      [[ $seen == *" $other "* ]] && continue
      seen+="$other "
      pending+=(${direct[$other]})
    done
  done
  if [[ $seen == *" $folder "* ]]; then
    echo "check-layers: the layer table goes round: $folder reaches itself" >&2
    exit 2
  fi
  reach[$folder]=$seen
done

# One pass over every include line ("file:#include "header""): the layer of a path is the
# longest listed folder that prefixes it.
cd "$root"
existing=()
for folder in "${folders[@]}"; do [ -d "$folder" ] && existing+=("$folder"); done
for folder in "${folders[@]}"; do echo "layer $folder${reach[$folder]}"; done |
  cat - <(grep -rHE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]+"' "${existing[@]}" | sort -u) |
  awk '
    function layer_of(path,    best, f) {
      best = ""
      for (f in reach) if (index(path, f "/") == 1 && length(f) > length(best)) best = f
      return best
    }
    $1 == "layer" && !started { reach[$2] = " "; for (i = 3; i <= NF; i++) reach[$2] = reach[$2] $i " "; next }
    {
      started = 1
      file = substr($0, 1, index($0, ":") - 1)
      header = $0; sub(/^[^"]*"/, "", header); sub(/".*$/, "", header)
      from = layer_of(file); to = layer_of(header)
      if (from == "" || to == "" || from == to || index(reach[from], " " to " ") > 0) next
      print file " includes " header ": layer " from " may not include " to
      bad = 1
    }
    END { exit bad }'
