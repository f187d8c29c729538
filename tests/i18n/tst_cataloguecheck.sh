#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The build's check of a catalogue's list (cmake/Translations.cmake, run as
# the build runs it): a file with messages that the list leaves out fails it
# and is named; files without messages, a .ui form with notr strings only and
# C++ that only includes <string> or calls retranslate() do not.
set -euo pipefail
source_dir=$1

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

work=$(mktemp -d "${TMPDIR:-/tmp}/veltrano-catalogue.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/src/deep"
cat >"$work/src/listed.cpp" <<'CPP'
QString a() { return tr("listed"); }
CPP
cat >"$work/src/quiet.cpp" <<'CPP'
#include <string>
void Window::changeEvent() { retranslate(); }
CPP
cat >"$work/src/quiet.ui" <<'UI'
<ui version="4.0"><widget><property name="text"><string notr="true">x</string></property></widget></ui>
UI
printf 'QString b() { return QCoreApplication::translate("B", "deep"); }\n' >"$work/src/deep/called.cpp"
printf 'const char *c = QT_TR_NOOP("marked");\n' >"$work/src/marked.h"
printf '<ui version="4.0"><widget><property name="text"><string>Open</string></property></widget></ui>\n' \
    >"$work/src/form.ui"

check() {
    cmake -DCATALOGUE=demo "-DLISTED=$1" "-DFOLDERS=$work/src" -DWHERE=here \
        -P "$source_dir/cmake/Translations.cmake" 2>&1
}

all="$work/src/listed.cpp|$work/src/deep/called.cpp|$work/src/marked.h|$work/src/form.ui"
if ! out=$(check "$all"); then
    fail "every file with messages listed, yet the check failed: $out"
fi

if out=$(check "$work/src/listed.cpp"); then
    fail "three files with messages left out, yet the check passed"
fi
for missing in deep/called.cpp marked.h form.ui; do
    grep -q "src/$missing" <<<"$out" || fail "the message does not name $missing: $out"
done
for quiet in listed.cpp quiet.cpp quiet.ui; do
    if grep -q "src/$quiet" <<<"$out"; then
        fail "the message names $quiet, which is listed or has no messages: $out"
    fi
done
grep -q "catalogue demo (here)" <<<"$out" || fail "the message does not say which list: $out"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "catalogue check: all passed"
