#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
#
# `cmake --install` of the build tree into a temporary DESTDIR, then checks
# of what landed there: both programs run from their installed place (the
# encoder found on PATH, as from /usr/bin), the desktop entry and the MIME
# package are valid and do what the desktop needs, the icons have their
# sizes, the man pages format without warnings.
set -euo pipefail
build=$1
source_dir=$2

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

work=$(mktemp -d "${TMPDIR:-/tmp}/veltrano-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
dest="$work/root"
prefix=/usr
root="$dest$prefix"

DESTDIR="$dest" cmake --install "$build" --prefix "$prefix" >"$work/install.log"

# Exactly the two programs, nothing from the tests or the static libraries.
programs=$(cd "$root/bin" && ls | tr '\n' ' ')
[ "$programs" = "veltrano veltrano-convert " ] || fail "bin holds: $programs"
for dir in lib include; do
    [ ! -e "$root/$dir" ] || fail "$prefix/$dir should not be installed: $(find "$root/$dir" | head -3)"
done

# The natural Catalan voice's worker, where the installed programs look for it.
[ -x "$root/libexec/veltrano/veltrano-festival-worker" ] ||
    fail "no $prefix/libexec/veltrano/veltrano-festival-worker"

# The installed converter, with no encoder beside it: lame comes from PATH.
[ ! -e "$root/bin/lame" ] || fail "a lame was installed beside the programs"
voices=$(env -u VELTRANO_LAME "$root/bin/veltrano-convert" --list-voices) ||
    fail "veltrano-convert --list-voices ended with $?"
grep -qP '^[^\t]+\tca\t[^\t]+$' <<<"$voices" ||
    fail "no Catalan voice line (id<TAB>ca<TAB>description) in: $(head -3 <<<"$voices")"
catalan=$(grep -P '\tca\t' <<<"$voices" | head -1 | cut -f1)
# The installed programs find the installed worker: the natural voice is listed.
grep -qP '^festival/upc_ca_ona_hts\tca\t' <<<"$voices" ||
    fail "the Festival voice is not listed by the installed veltrano-convert"
printf 'Bon dia. Això és una prova.\n' >"$work/prova.txt"
if env -u VELTRANO_LAME "$root/bin/veltrano-convert" --single --voice "${catalan:-ca}" \
    --output-dir "$work" "$work/prova.txt" >"$work/convert.log" 2>&1; then
    [ -s "$work/prova/prova.mp3" ] || fail "no prova/prova.mp3 after the conversion"
    [ ! -e "$work/prova/prova.wav" ] || fail "the WAV of a piece with its MP3 was kept"
else
    fail "conversion to MP3 failed: $(cat "$work/convert.log")"
fi

# The program's own pronunciation rules, found by the installed converter.
for lang in ca es en; do
    [ -s "$root/share/veltrano/pronunciation/$lang.tsv" ] ||
        fail "no $prefix/share/veltrano/pronunciation/$lang.tsv"
done
! grep -qi 'pronunci' "$work/convert.log" ||
    fail "the installed converter did not take its pronunciation rules: $(cat "$work/convert.log")"

# Desktop entry: valid, and opening a .veltrano file runs the installed program.
entry="$root/share/applications/veltrano.desktop"
if [ -f "$entry" ]; then
    desktop-file-validate "$entry" >"$work/validate.log" 2>&1 ||
        fail "desktop-file-validate: $(cat "$work/validate.log")"
    grep -qx 'Exec=veltrano %f' "$entry" || fail "desktop entry Exec is not 'veltrano %f'"
    # Its own type, and "Open with" for every kind of document it reads.
    mimetypes=$(grep '^MimeType=' "$entry" | cut -d= -f2-)
    for type in application/x-veltrano application/epub+zip \
        application/vnd.oasis.opendocument.text \
        application/vnd.openxmlformats-officedocument.wordprocessingml.document \
        text/html application/xhtml+xml application/pdf text/plain; do
        grep -qF ";$type;" <<<";$mimetypes" || fail "desktop entry MimeType lacks $type: $mimetypes"
    done
    # The desktop's own database offers the program for a book.
    mkdir -p "$work/applications"
    cp "$entry" "$work/applications/"
    update-desktop-database "$work/applications" >"$work/desktopdb.log" 2>&1 ||
        fail "update-desktop-database: $(cat "$work/desktopdb.log")"
    grep -q '^application/epub+zip=.*veltrano\.desktop' "$work/applications/mimeinfo.cache" ||
        fail "no veltrano.desktop for application/epub+zip in mimeinfo.cache"
    grep -qx 'Icon=veltrano' "$entry" || fail "desktop entry Icon"
    for lang in ca es; do
        grep -q "^Comment\[$lang\]=" "$entry" || fail "desktop entry has no Comment[$lang]"
    done
else
    fail "no desktop entry at $entry"
fi

# Offered, never made the default: nothing installed names a default handler.
defaults=$(find "$dest" -name '*mimeapps.list' -o -name 'defaults.list')
[ -z "$defaults" ] || fail "the package sets default handlers: $defaults"

# MIME package: the database built from it maps *.veltrano to our type.
package="$root/share/mime/packages/veltrano.xml"
if [ -f "$package" ]; then
    mkdir -p "$work/mime/packages"
    cp "$package" "$work/mime/packages/"
    update-mime-database "$work/mime" >"$work/mime.log" 2>&1 ||
        fail "update-mime-database: $(cat "$work/mime.log")"
    grep -q ':application/x-veltrano:\*\.veltrano\(:\|$\)' "$work/mime/globs2" ||
        fail "*.veltrano does not map to application/x-veltrano: $(cat "$work/mime/globs2")"
else
    fail "no MIME package at $package"
fi

# Icons: the SVG and each PNG at its own size.
cmp -s "$source_dir/src/platform/veltrano.svg" "$root/share/icons/hicolor/scalable/apps/veltrano.svg" ||
    fail "scalable icon missing or not the program's SVG"
for size in 16 32 48 64 128 256; do
    png="$root/share/icons/hicolor/${size}x${size}/apps/veltrano.png"
    if [ -f "$png" ]; then
        got=$(identify -format '%m %wx%h' "$png")
        [ "$got" = "PNG ${size}x${size}" ] || fail "$png is $got"
    else
        fail "no icon $png"
    fi
done

# Man pages: present, formatted without a warning, naming their program.
installed_version=$("$root/bin/veltrano-convert" --version | sed -n 's/^veltrano-convert //p')
[ -n "$installed_version" ] || fail "veltrano-convert --version names no version"
for page in veltrano veltrano-convert; do
    man="$root/share/man/man1/$page.1.gz"
    if [ -f "$man" ]; then
        zcat "$man" >"$work/$page.1"
        warnings=$(groff -man -ww -z -Tutf8 "$work/$page.1" 2>&1)
        [ -z "$warnings" ] || fail "$page.1: $warnings"
        grep -q "^$page \\\\- " "$work/$page.1" || fail "$page.1 has no NAME line for $page"
        ! grep -q '@[A-Z_]*@' "$work/$page.1" || fail "$page.1 still holds a @NAME@ to fill in"
        # As man shows it: the footer names the installed version.
        footer=$(MANWIDTH=80 man -l "$work/$page.1" 2>/dev/null | col -bx | grep -v '^ *$' | tail -n 1)
        grep -q "Veltrano $installed_version " <<<"$footer " ||
            fail "the footer of $page.1 does not name Veltrano $installed_version: [$footer]"
    else
        fail "no man page $man"
    fi
done

# The Slurm scripts, whole and runnable.
for script in veltrano-array.sbatch veltrano-parts.sbatch; do
    installed="$root/share/veltrano/slurm/$script"
    if [ -x "$installed" ]; then
        cmp -s "$source_dir/dist/slurm/$script" "$installed" || fail "$installed differs from its source"
        bash -n "$installed" || fail "$installed is not a valid shell script"
    else
        fail "no runnable $prefix/share/veltrano/slurm/$script"
    fi
done

# The watch folder's user service starts the installed converter.
unit="$root/share/systemd/user/veltrano-watch@.service"
if [ -s "$unit" ]; then
    grep -q "^ExecStart=$prefix/bin/veltrano-convert --watch \${INBOX} --library \${LIBRARY} \$OPTIONS\$" "$unit" ||
        fail "$unit does not start $prefix/bin/veltrano-convert --watch"
else
    fail "no $prefix/share/systemd/user/veltrano-watch@.service"
fi

# Documents.
for doc in README.md LICENSE copyright; do
    [ -s "$root/share/doc/veltrano/$doc" ] || fail "no $prefix/share/doc/veltrano/$doc"
done
grep -q 'GNU GENERAL PUBLIC LICENSE' "$root/share/doc/veltrano/LICENSE" 2>/dev/null ||
    fail "LICENSE is not the GPL text"

if ((failures)); then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "install checks passed"
