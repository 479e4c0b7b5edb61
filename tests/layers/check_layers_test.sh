#!/usr/bin/env bash
# check_layers_test.sh [COMPILER]
#
# Builds a small tree of layers and of their tests with the compiler's own
# depfiles and checks that scripts/check-layers.sh reports exactly the
# includes that point up or sideways, however they are spelled, each with the
# include chain that brought the header in, and nothing else.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
check=$here/../../scripts/check-layers.sh
cxx=${1:-c++}
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
failures=0
expect() {  # expect <description> <condition...>
  local what=$1; shift
  if ! "$@"; then echo "FAILED: $what" >&2; failures=$((failures + 1)); fi
}

put() { mkdir -p "$(dirname "$root/$1")"; cat >"$root/$1"; }

put src/base/text.h <<<'#pragma once'
put src/core/record.h <<<'#include "base/text.h"'
put src/app/program.h <<<'#include "core/record.h"'
put src/app/ok.cpp <<<'#include "app/program.h"'
# Up, spelled three ways the text of the include does not show.
put src/core/dotdot.cpp <<<'#include "core/../app/program.h"'
put src/core/angle.cpp <<<'#include <app/program.h>'
put src/core/macro.cpp <<'END'
#define PROGRAM_HEADER "app/program.h"
#include PROGRAM_HEADER
END
# printing's offered header reaches into printing's own: whoever includes it
# gets printing/control.h as well.
put src/printing/control.h <<<'#include "app/program.h"'
put src/printing/printing.h <<'END'
#pragma once
#include "printing/control.h"
END
put src/printing/list.cpp <<<'#include "printing/printing.h"'
put src/finish/placing.h <<<'#include "app/program.h"'
put src/finish/finish.h <<<'#include "app/program.h"'
put src/finish/window.cpp <<'END'
#include "finish/placing.h"
#include "printing/printing.h"
END
# Sideways through an internal header, and through the offered header of a
# subsystem its library does not link.
put src/registration/form.cpp <<'END'
#include "app/program.h"
#include "finish/placing.h"
END
put src/registration/find.cpp <<<'#include "finish/finish.h"'
put src/shell/loop.cpp <<'END'
#include "finish/placing.h"
#include "printing/control.h"
END
put src/shell/startup.h <<<'#include "app/program.h"'
# The tests of a layer see what the layer sees. A shared test helper that
# reaches for the shell takes every test that includes it up with it; the
# fixtures of another layer's tests are for the layers that use that layer.
put tests/support/whole.h <<'END'
#pragma once
#include "shell/startup.h"
END
put tests/support/whole.cpp <<<'#include "support/whole.h"'
put tests/app/ok_test.cpp <<<'#include "app/program.h"'
put tests/core/up_test.cpp <<<'#include <app/program.h>'
put tests/finish/fixture.h <<<'#include "finish/placing.h"'
put tests/finish/reach_test.cpp <<'END'
#include "finish/fixture.h"
#include "support/whole.h"
END
put tests/printing/fixture.h <<<'#include "app/program.h"'
put tests/registration/fixture_test.cpp <<'END'
#include "printing/fixture.h"
#include "finish/fixture.h"
END
put tests/e2e/all_test.cpp <<'END'
#include "support/whole.h"
#include "finish/fixture.h"
END

build=$root/build
mkdir -p "$build"
printf '# subsystem: the subsystems it links\nfinish: printing\nregistration: printing\nprinting:\n' >"$build/zrk_layers.txt"
{
  echo "["
  sep=""
  for source in $(cd "$root" && find src tests -name '*.cpp' | sort); do
    object=obj/${source//\//_}.o
    command="$cxx -I$root/src -I$root/tests -MD -MT $object -MF $object.d -o $object -c $root/$source"
    mkdir -p "$build/obj"
    (cd "$build" && $command)
    printf '%s{\n  "directory": "%s",\n  "command": "%s",\n  "file": "%s",\n  "output": "%s"\n}' \
      "$sep" "$build" "$command" "$root/$source" "$object"
    sep=$',\n'
  done
  echo "]"
} >"$build/compile_commands.json"

run_check() { "$check" "$build" "$root" 2>"$root/report" >/dev/null; }

expect "the check fails" bash -c '! "$0" "$1" "$2" 2>/dev/null >/dev/null' "$check" "$build" "$root"
run_check || true
grep 'may not use' "$root/report" | sed -E 's/ \([^)]*\)//' | sort >"$root/found"
sort >"$root/wanted" <<'END'
layers: src/core/angle.cpp: core may not use src/app/program.h
layers: src/core/dotdot.cpp: core may not use src/app/program.h
layers: src/core/macro.cpp: core may not use src/app/program.h
layers: src/finish/window.cpp: finish may not use src/printing/control.h
layers: src/registration/find.cpp: registration may not use src/finish/finish.h
layers: src/registration/form.cpp: registration may not use src/finish/placing.h
layers: tests/core/up_test.cpp: core may not use src/app/program.h
layers: tests/finish/reach_test.cpp: finish may not use src/shell/startup.h
layers: tests/registration/fixture_test.cpp: registration may not use src/finish/placing.h
layers: tests/registration/fixture_test.cpp: registration may not use tests/finish/fixture.h
END
expect "exactly the offending includes are reported" diff -u "$root/wanted" "$root/found"
expect "the macro's include line is named" grep -q '^    src/core/macro.cpp:2: #include PROGRAM_HEADER$' "$root/report"
expect "the chain from the source to the offered header's include" \
  bash -c 'grep -A2 "finish/window.cpp.*control.h" "$0" | grep -q "^    src/finish/window.cpp:2: #include \"printing/printing.h\"$"' "$root/report"
expect "the offered header's own include line" \
  bash -c 'grep -A2 "finish/window.cpp.*control.h" "$0" | grep -q "^    src/printing/printing.h:2: #include \"printing/control.h\"$"' "$root/report"

expect "the chain through the shared test helper" \
  bash -c 'grep -A2 "tests/finish/reach_test.cpp.*startup.h" "$0" | grep -q "^    tests/support/whole.h:2: #include \"shell/startup.h\"$"' "$root/report"
expect "the line of the test that includes the helper" \
  bash -c 'grep -A2 "tests/finish/reach_test.cpp.*startup.h" "$0" | grep -q "^    tests/finish/reach_test.cpp:2: #include \"support/whole.h\"$"' "$root/report"

# A source the build has not compiled yet is no pass.
rm "$build"/obj/src_app_ok.cpp.o.d
run_check || true
expect "an object without dependency output is reported" grep -q "src/app/ok.cpp was not built" "$root/report"

# Once the offending includes are gone, the same tree passes.
rm -rf "$build/obj"
cat >"$build/compile_commands.json" <<END
[
{
  "directory": "$build",
  "command": "$cxx -I$root/src -MD -MT obj/ok.o -MF obj/ok.o.d -o obj/ok.o -c $root/src/shell/loop.cpp",
  "file": "$root/src/shell/loop.cpp",
  "output": "obj/ok.o"
}
]
END
mkdir -p "$build/obj" && (cd "$build" && $cxx -I"$root/src" -MD -MT obj/ok.o -MF obj/ok.o.d -o obj/ok.o -c "$root/src/shell/loop.cpp")
expect "the shell may use every header" run_check

[ -n "${SHOW:-}" ] && cat "$root/report"
[ "$failures" -eq 0 ] || { cat "$root/report" >&2; exit 1; }
echo "check-layers: every form of a wrong include reported"
