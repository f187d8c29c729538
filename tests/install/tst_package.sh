#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
#
# What the Debian package and the man pages tell a user about the languages
# and the command line: the package's fields as cpack writes them (from the
# configured build folder) and the man pages as man shows them.
set -euo pipefail
build=$1
source_dir=$2

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

work=$(mktemp -d "${TMPDIR:-/tmp}/veltrano-package.XXXXXX")
trap 'rm -rf "$work"' EXIT

cat >"$work/fields.cmake" <<'CMAKE'
include(${config})
message("Recommends: ${CPACK_DEBIAN_PACKAGE_RECOMMENDS}")
string(REPLACE "\n" " " description "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
message("Description: ${description}")
CMAKE
fields=$(cmake -Dconfig="$build/CPackConfig.cmake" -P "$work/fields.cmake" 2>&1) ||
    fail "cannot read $build/CPackConfig.cmake: $fields"
recommends=$(grep '^Recommends: ' <<<"$fields" | cut -d' ' -f2- | sed 's/, */\n/g')
description=$(grep '^Description: ' <<<"$fields" | cut -d' ' -f2-)

# Qt's own dialogs and menus in the interface's language need Qt's translations.
grep -qx 'qt6-translations-l10n' <<<"$recommends" ||
    fail "the package does not recommend qt6-translations-l10n: $(tr '\n' ' ' <<<"$recommends")"
grep -q 'Catalan, Spanish *and English' <<<"$description" ||
    fail "the package description does not name the three interface languages: $description"

# The man pages as a user reads them.
for page in veltrano veltrano-convert; do
    sed 's/@PROJECT_VERSION@/0/' "$source_dir/dist/man/$page.1" |
        groff -man -Tascii -P -cbou 2>/dev/null | tr -s ' \n' ' ' >"$work/$page.txt"
    ! grep -q 'Catalan and Spanish' "$work/$page.txt" ||
        fail "$page.1 still says the interface speaks Catalan and Spanish only"
done
grep -q 'speaks Catalan, Spanish and English' "$work/veltrano.txt" ||
    fail "veltrano.1 does not say the interface speaks English too"
grep -q 'qt6-translations-l10n' "$work/veltrano.txt" ||
    fail "veltrano.1 does not say where Qt's translations come from"
for option in '-h, --help' '-v, --version' 'veltrano -h|--help' 'veltrano -v|--version'; do
    grep -qF -- "$option" "$work/veltrano.txt" || fail "veltrano.1 does not show \"$option\""
done

# The footer of the pages the build installs names the version it builds.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in $build/CMakeCache.txt"
for page in veltrano veltrano-convert; do
    footer=$(groff -man -Tascii -P -cbou "$build/man/$page.1" 2>/dev/null | grep -v '^ *$' | tail -n 1)
    grep -q "Veltrano $version " <<<"$footer " ||
        fail "the footer of $page.1 does not name Veltrano $version: [$footer]"
done

if ((failures)); then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "package checks passed"
