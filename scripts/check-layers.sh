#!/usr/bin/env bash
# Fails on an #include that points up or sideways between the layers of src/:
#   base < ui, platform < core < app < registration, finish, scoring,
#   printing, merge, export < shell
# A subsystem reaches another only through that subsystem's one offered
# header, named after it (finish/finish.h, printing/printing.h, ...).
set -uo pipefail
cd "$(dirname "$0")/../src"

allowed() {  # allowed <from-folder> <to-folder> <included-path>
  local from=$1 to=$2 path=$3
  [ "$from" = "$to" ] && return 0
  case $from in
    base) return 1 ;;
    ui | platform) [ "$to" = base ] ;;
    core) [[ $to =~ ^(base|platform)$ ]] ;;
    app) [[ $to =~ ^(base|platform|ui|core)$ ]] ;;
    registration | finish | scoring | printing | merge | export)
      [[ $to =~ ^(base|platform|ui|core|app)$ ]] && return 0
      [[ $to =~ ^(registration|finish|scoring|printing|merge|export)$ ]] && [ "$path" = "$to/$to.h" ] ;;
    shell) return 0 ;;
    *) return 1 ;;
  esac
}

status=0
while IFS= read -r hit; do
  file=${hit%%:*}
  rest=${hit#*:}
  line=${rest%%:*}
  path=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"$rest")
  from=${file%%/*}
  to=${path%%/*}
  [ "$file" = main.cpp ] && continue
  if ! allowed "$from" "$to" "$path"; then
    echo "src/$file:$line: $from must not include \"$path\"" >&2
    status=1
  fi
done < <(grep -rn --include='*.h' --include='*.cpp' -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' .  | sed 's#^\./##')
[ $status -eq 0 ] && echo "layers: every include points down"
exit $status
