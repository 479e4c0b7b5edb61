#!/usr/bin/env bash
# check-layers.sh BUILD-DIR [SOURCE-DIR]
#
# Fails when an object file of src/ or tests/ depends on a header it may not
# use. It reads what the compiler reported for every object (the depfiles of
# a Makefile build, `ninja -t deps` of a Ninja build), so an include is seen
# however it was spelled: "..", <...>, through a macro, or through another
# header. The layers, lowest first:
#   base < ui, platform < core < app < registration, finish, scoring,
#   printing, merge, export < shell
# Each includes only from the layers below it (shell and main.cpp: from
# everything). A subsystem uses another only through that subsystem's one
# offered header (finish/finish.h, printing/printing.h, ...), and only when
# its library links that subsystem: BUILD-DIR/zrk_layers.txt, written by
# CMake, names the subsystems each subsystem links. Any other header of a
# subsystem among another subsystem's dependencies is a violation, which is
# also how an offered header that includes more than the layers below it is
# caught.
#
# The tests of a layer (tests/<layer>/) may use what that layer may use, and
# of the test fixtures of other folders (tests/<layer>/*.h) those of the
# layers it may use; the shared helpers of tests/support/ are checked through
# the tests that include them. The tests of any other folder (tests/e2e/) may
# use everything.
#
# A violation is reported with the source, the object and the header, then
# the chain of includes that brought the header in, one "file:line:" per
# step, the first being the line of the source to change.
set -uo pipefail

build=$(realpath "${1:?usage: check-layers.sh BUILD-DIR [SOURCE-DIR]}")
source_dir=$(realpath "${2:-$(dirname "$0")/..}")
src=$source_dir/src
tests=$source_dir/tests
graph=$build/zrk_layers.txt

fail() { echo "layers: $*" >&2; exit 1; }
[ -f "$graph" ] || fail "$graph is missing: configure the build with CMake first"
[ -f "$build/compile_commands.json" ] || fail "$build/compile_commands.json is missing (CMAKE_EXPORT_COMPILE_COMMANDS)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One line per dependency: object TAB path as the compiler named it. The
# first path of an object is its source.
dependencies() {
  if [ -f "$build/build.ninja" ]; then
    ninja -C "$build" -t deps | awk '
      /^[^ \t].*: #deps/ { object = $1; sub(/:$/, "", object); next }
      /^[ \t]+[^ \t]/ { sub(/^[ \t]+/, ""); print object "\t" $0 }'
  else
    find "$build" -name '*.o.d' -print0 | xargs -0 -r awk '
      FNR == 1 { object = ""; pending = "" }
      {
        line = $0
        continued = sub(/\\$/, "", line)
        pending = pending " " line
        if (continued) next
        n = split(pending, words, /[ \t]+/)
        for (i = 1; i <= n; ++i) {
          if (words[i] == "") continue
          if (object == "" && words[i] ~ /:$/) { object = substr(words[i], 1, length(words[i]) - 1); continue }
          if (object != "") print object "\t" words[i]
        }
        pending = ""
      }'
  fi
}

(cd "$build" && dependencies) >"$work/deps"
[ -s "$work/deps" ] || fail "no dependency output in $build: build it first"

# Every path resolved once (links followed, ".." taken out), relative to the
# build directory as the compiler saw it.
cut -f2 "$work/deps" | sort -u >"$work/paths"
(cd "$build" && xargs -d '\n' -r realpath -m -- <"$work/paths") >"$work/resolved"
paste "$work/paths" "$work/resolved" >"$work/pathmap"

# The sources of src/ and tests/ the build compiles; each must have its
# dependencies.
awk -v src="$src/" -v tests="$tests/" '
  /^ *"file": / {
    f = $0; sub(/^ *"file": "/, "", f); sub(/",? *$/, "", f)
    if (index(f, src) == 1 || index(f, tests) == 1) print f
  }' \
  "$build/compile_commands.json" | sort -u >"$work/compiled"

awk -F'\t' -v src="$src/" -v tests="$tests/" -v graphfile="$graph" -v compiled="$work/compiled" '
  function layer(path,   rest) {
    if (index(path, src) != 1) return ""
    rest = substr(path, length(src) + 1)
    if (rest !~ /\//) return "top"
    sub(/\/.*/, "", rest)
    return rest
  }
  # The folder of tests/ a path lies in, or "".
  function testFolder(path,   rest) {
    if (index(path, tests) != 1) return ""
    rest = substr(path, length(tests) + 1)
    if (rest !~ /\//) return ""
    sub(/\/.*/, "", rest)
    return rest
  }
  # The tests of a layer stand for that layer; tests/support is checked
  # through the tests that include it; any other folder may use everything.
  function testLayer(folder) {
    if (folder == "" || folder == "support") return ""
    return known(folder) ? folder : "top"
  }
  function report(object, path, from, named) {
    if ((object SUBSEP path) in seen) return
    seen[object, path] = 1
    print source[object] "\t" object "\t" path "\t" from "\t" named > "/dev/stdout"
  }
  function subsystem(l) { return l ~ /^(registration|finish|scoring|printing|merge|export)$/ }
  function known(l) { return l ~ /^(base|ui|platform|core|app|shell|top)$/ || subsystem(l) }
  function allowed(from, to, header) {
    if (from == to || from == "shell" || from == "top") return 1
    if (from == "base") return 0
    if (from == "ui" || from == "platform") return to == "base"
    if (from == "core") return to ~ /^(base|platform)$/
    if (from == "app") return to ~ /^(base|platform|ui|core)$/
    if (to ~ /^(base|platform|ui|core|app)$/) return 1
    return subsystem(to) && header == src to "/" to ".h" && ((from SUBSEP to) in links)
  }
  BEGIN {
    while ((getline line < graphfile) > 0) {
      if (line ~ /^#/ || line == "") continue
      sub(/:/, "", line)
      n = split(line, w, /[ \t]+/)
      for (i = 2; i <= n; ++i) links[w[1], w[i]] = 1
    }
    while ((getline line < compiled) > 0) need[line] = compiledNow[line] = 1
  }
  FILENAME == ARGV[1] { resolved[$1] = $2; next }
  {
    path = resolved[$2]
    if (!($1 in source)) {
      source[$1] = path
      delete need[path]
      from = layer(path)
      if (from != "" && !known(from)) { printf "layers: %s: src/%s is no layer\n", path, from; bad = 1 }
      if (from == "") from = testLayer(testFolder(path))
      # An object left behind by a source that moved or went is no part of the build.
      if (!(path in compiledNow)) from = ""
      fromOf[$1] = from
      next
    }
    from = fromOf[$1]
    if (from == "" || !known(from)) next
    to = layer(path)
    if (to == "") {
      # A fixture of the tests of another layer: as if it were the offered header of that layer.
      to = testLayer(testFolder(path))
      if (to != "" && to != "top" && !allowed(from, to, src to "/" to ".h")) report($1, path, from, $2)
      next
    }
    if (to == "top") next
    if (!known(to)) { printf "layers: %s: src/%s is no layer\n", path, to; bad = 1; next }
    if (!allowed(from, to, path)) report($1, path, from, $2)
  }
  END {
    for (f in need) { printf "layers: %s was not built: build before checking\n", f; bad = 1 }
    exit bad
  }' "$work/pathmap" "$work/deps" >"$work/violations" 2>&1
status=$?
grep '^layers: ' "$work/violations" >&2
grep -v '^layers: ' "$work/violations" >"$work/offences"

# The compile command of a source, from compile_commands.json, made to print
# its preprocessed text (with the line markers) instead of an object.
preprocess_command() {
  awk -v file="$1" '
    /^ *"directory": / { d = $0; sub(/^ *"directory": "/, "", d); sub(/",? *$/, "", d) }
    /^ *"command": / { c = $0; sub(/^ *"command": "/, "", c); sub(/",? *$/, "", c) }
    /^ *"file": / { f = $0; sub(/^ *"file": "/, "", f); sub(/",? *$/, "", f); if (f == file) { print d; print c; exit } }' \
    "$build/compile_commands.json"
}

# The include chain that first brought `header` into the preprocessed text:
# one "file:line" per step, from the source down to the header's includer.
include_chain() {  # include_chain <directory> <header-resolved> < preprocessed
  awk '
    /^# [0-9]+ "/ {
      file = $3; gsub(/^"|"$/, "", file)
      if ($4 == "1") { ++nodes; path[nodes] = file; parent[nodes] = stack[depth]; stack[++depth] = nodes }
      else if ($4 == "2" && depth > 0) { line[stack[depth]] = $2 - 1; --depth }
    }
    END { for (i = 1; i <= nodes; ++i) print i "\t" parent[i] "\t" line[i] "\t" path[i] }' >"$work/tree"
  cut -f4 "$work/tree" | (cd "$1" && xargs -d '\n' -r realpath -m --) >"$work/tree-resolved"
  paste "$work/tree" "$work/tree-resolved" | awk -F'\t' -v header="$2" '
    { parent[$1] = $2; line[$1] = $3; path[$1] = $5 }
    $5 == header && !found { found = $1 }
    END {
      if (!found) exit 1
      for (i = found; i != ""; i = parent[i]) chain[++n] = i
      for (k = n; k >= 1; --k) { i = chain[k]; print line[i] "|" (parent[i] == "" ? "" : path[parent[i]]) }
    }'
}

relative() { echo "${1#"$source_dir"/}"; }

while IFS=$'\t' read -r source object header from named; do
  status=1
  echo "layers: $(relative "$source") ($object): $from may not use $(relative "$header")" >&2
  mapfile -t cmd < <(preprocess_command "$source")
  [ ${#cmd[@]} -eq 2 ] || continue
  command=$(sed -E -e 's/\\"/"/g' -e 's/\\\\/\\/g' \
    -e 's/ -o [^ ]+/ /; s/ -c / /; s/ -MD / /; s/ -MT [^ ]+/ /; s/ -MF [^ ]+/ /' <<<"${cmd[1]}")
  first=$(realpath -m "$source")
  # The line of the source that includes the first header of the chain, then
  # each header's own include line.
  (cd "${cmd[0]}" && eval "$command -E -o -" 2>/dev/null) | include_chain "${cmd[0]}" "$header" >"$work/chain" || continue
  while IFS='|' read -r line includer; do
    [ -n "$includer" ] || includer=$first
    echo "    $(relative "$includer"):$line: $(sed -n "${line}p" "$includer" | sed 's/^[[:space:]]*//')" >&2
  done <"$work/chain"
done <"$work/offences"

[ "$status" -eq 0 ] && echo "layers: every object of src/ and tests/ depends only on the layers it may use"
exit "$status"
