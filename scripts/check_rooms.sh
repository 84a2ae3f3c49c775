#!/usr/bin/env bash
# Keeps the rooms in their one direction:
#   platform <- core <- masterdata <- scheduling <- reports <- app
# A file may include only from its own room and the rooms below it (a test
# counts as part of the room it tests; tests/support and bench stand on top).
# A logic file of core, masterdata, scheduling or reports (one that holds no
# window) includes no QtWidgets header. A room's library links only rooms
# below it. Prints file:line for each breach and
# fails when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

rank_of() {
  case "$1" in
    platform) echo 0 ;;
    core) echo 1 ;;
    masterdata) echo 2 ;;
    scheduling) echo 3 ;;
    reports) echo 4 ;;
    app) echo 5 ;;
    *) echo "" ;;
  esac
}

# The QtWidgets headers by name, from the Qt the build uses.
widgets_dir=$(find /usr/include /usr/local/include -maxdepth 4 -type d -name QtWidgets 2>/dev/null | head -n 1 || true)
if [ -z "$widgets_dir" ]; then
  echo "check_rooms: QtWidgets headers not found; install Qt first (scripts/deps.sh)" >&2
  exit 2
fi
widget_headers=$(ls "$widgets_dir" | grep -E '^Q[A-Za-z]+$' | sort -u)
declare -A is_widget_header=()
for h in $widget_headers; do is_widget_header[$h]=1; done
# Headers that QtWidgets re-exports from other modules are not widget headers.
while read -r h; do [ -n "$h" ] && unset "is_widget_header[$h]"; done < <(
  for m in QtCore QtGui QtPrintSupport QtSerialPort; do
    d=$(dirname "$widgets_dir")/$m
    [ -d "$d" ] && ls "$d" | grep -E '^Q[A-Za-z]+$'
  done | sort -u)

# A window file: named frm..., or it (or its header/source pair) defines a window.
is_window_file() {
  local f=$1 base stem
  base=$(basename "$f")
  [[ $base == frm* ]] && return 0
  stem=${f%.*}
  grep -qE 'public (Form|Q[A-Za-z]*(Widget|Dialog|Window))\b' "$stem.h" "$stem.cpp" 2>/dev/null && return 0
  return 1
}

breaches=0
while IFS= read -r f; do
  top=${f%%/*}
  if [ "$top" = tests ]; then
    sub=${f#tests/}
    room=${sub%%/*}
    own=$(rank_of "$room")
    [ -z "$own" ] && continue  # tests/support and other shared test code
  elif [ "$top" = bench ]; then
    continue
  else
    own=$(rank_of "$top")
    [ -z "$own" ] && continue
  fi

  logic=0
  case "$top" in
    core | masterdata | scheduling | reports) is_window_file "$f" || logic=1 ;;
  esac

  while IFS=: read -r line text; do
    if [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([a-z]+)/ ]]; then
      target=${BASH_REMATCH[1]}
      r=$(rank_of "$target")
      if [ -n "$r" ] && [ "$r" -gt "$own" ]; then
        echo "$f:$line: includes from '$target', a room above its own: $text"
        breaches=$((breaches + 1))
      fi
    elif [ $logic -eq 1 ] && [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<(QtWidgets/)?(Q[A-Za-z]+)\> ]]; then
      h=${BASH_REMATCH[2]}
      if [ -n "${is_widget_header[$h]:-}" ] || [ -n "${BASH_REMATCH[1]}" ]; then
        echo "$f:$line: a logic file includes the QtWidgets header <$h>: $text"
        breaches=$((breaches + 1))
      fi
    fi
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include' "$f" || true)
done < <(git ls-files -- '*.h' '*.cpp' 2>/dev/null; git ls-files --others --exclude-standard -- '*.h' '*.cpp' 2>/dev/null)

# Each room's library links only rooms below it.
for room in platform core masterdata scheduling reports app; do
  own=$(rank_of "$room")
  while IFS=: read -r line text; do
    for word in $text; do
      word=${word//[()]/}
      r=$(rank_of "$word")
      if [ -n "$r" ] && [ "$word" != "$room" ] && [ "$r" -gt "$own" ]; then
        echo "$room/CMakeLists.txt:$line: links '$word', a room above its own"
        breaches=$((breaches + 1))
      fi
    done
  done < <(grep -nE 'target_link_libraries\((platform|core|masterdata|scheduling|reports|app)\b' "$room/CMakeLists.txt" || true)
done

if [ "$breaches" -gt 0 ]; then
  echo "check_rooms: $breaches include(s) break the rooms' direction" >&2
  exit 1
fi
echo "check_rooms: every include keeps the rooms' direction"
