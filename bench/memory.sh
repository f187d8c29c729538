#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Peak memory (the "Maximum resident set size" of /usr/bin/time -v) of
# veltrano-convert on a 100 MB text made up like a real book (bench/booktext:
# varied accented words, dialogue, abbreviations, numbers, headings, verse,
# short and blank lines, from a seed), against the goals:
#   --plan (reads, decodes, cleans, applies the pronunciation rules and cuts
#   the whole text, as a conversion does, without speaking it): under 300 MB,
#   with the program's own rules and without them;
#   a conversion's set-up, everything before the first piece is spoken: under
#   300 MB. The conversion is stopped (SIGTERM, as a stop asked for) once it
#   shows that its first piece has started;
#   100,000 pronunciation rules applied to a 1 MB book (--plan): under 200 MB
#   and under 1 second.
# Then what it says for endless input (/dev/zero) under a 1 GiB memory limit,
# as a book and as a rules file.
# BENCH_MEGABYTES sets the size of the big text, BENCH_SEED its seed.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
megabytes=${BENCH_MEGABYTES:-100}
seed=${BENCH_SEED:-1}
cmake -S . -B "$build" -DBUILD_TESTING=ON >/dev/null
cmake --build "$build" -j2 --target veltrano-convert booktext >/dev/null
convert="$(pwd)/$build/bin/veltrano-convert"
booktext="$(pwd)/$build/bin/booktext"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Peak memory in MB and wall time of one run measured into $1.
peak() { echo $(($(awk -F': ' '/Maximum resident set size/ {print $2}' "$1") / 1024)); }
wall() { awk -F': ' '/Elapsed \(wall clock\)/ {print $2}' "$1"; }
verdict() { if [ "$1" -lt "$2" ]; then echo "met"; else echo "NOT met"; fi; }

"$booktext" text $((megabytes * 1000 * 1000)) "$seed" >"$work/llibre.txt"
size=$(stat -c %s "$work/llibre.txt")
echo "Text: $((size / 1000000)) MB of made-up Catalan and Spanish book text (seed $seed)," \
    "$(wc -l <"$work/llibre.txt") lines, $(wc -w <"$work/llibre.txt") words"

for rules in default none; do
    extra=()
    label="with the program's own rules"
    if [ "$rules" = none ]; then
        extra=(--no-default-rules)
        label="with no rules (--no-default-rules)"
    fi
    /usr/bin/time -v -o "$work/time.txt" "$convert" --plan "${extra[@]}" "$work/llibre.txt" \
        >"$work/plan.txt"
    mb=$(peak "$work/time.txt")
    echo "--plan $label: peak $mb MB (goal: under 300 MB, $(verdict "$mb" 300));" \
        "$(wc -l <"$work/plan.txt") files; wall time $(wall "$work/time.txt")"
done

# A conversion, stopped as soon as its first piece is being spoken: it runs
# on a terminal (script), where it shows "piece 1 of N" when the piece starts.
mkdir "$work/out"
descendants() {
    local pid
    for pid in $(ps -o pid= --ppid "$1"); do
        echo "$pid"
        descendants "$pid"
    done
}
LC_ALL=C.UTF-8 LANGUAGE=en script -qfec "/usr/bin/time -v -o '$work/time.txt' '$convert' --wav \
    --name llibre --output-dir '$work/out' '$work/llibre.txt'" "$work/terminal.txt" \
    >/dev/null 2>&1 &
terminal=$!
started=no
while kill -0 "$terminal" 2>/dev/null; do
    if grep -qaE '(piece|peça|pieza) 1 ' "$work/terminal.txt" 2>/dev/null; then
        started=yes
        for pid in $(descendants "$terminal"); do
            if [ "$(ps -o comm= -p "$pid")" = veltrano-conver ] ||
                [ "$(ps -o comm= -p "$pid")" = veltrano-convert ]; then
                kill -TERM "$pid"
            fi
        done
        break
    fi
    sleep 0.1
done
wait "$terminal" || true
mb=$(peak "$work/time.txt")
if [ "$started" = yes ]; then
    echo "Conversion set-up (up to the first piece): peak $mb MB" \
        "(goal: under 300 MB, $(verdict "$mb" 300)); wall time $(wall "$work/time.txt")"
else
    echo "Conversion set-up: the first piece never started: $(tail -c 300 "$work/terminal.txt")"
fi
rm -rf "$work/out"

# Many rules on a book of 1 MB.
"$booktext" rules 100000 "$((seed + 1))" >"$work/regles.tsv"
"$booktext" text 1000000 "$((seed + 2))" >"$work/llibre1.txt"
/usr/bin/time -v -o "$work/time.txt" "$convert" --plan --rules "$work/regles.tsv" \
    "$work/llibre1.txt" >/dev/null
mb=$(peak "$work/time.txt")
seconds=$(wall "$work/time.txt")
whole=$(echo "$seconds" | awk -F: '{ print ($1 * 60 + $2 < 1) ? "met" : "NOT met" }')
echo "100,000 rules ($(($(stat -c %s "$work/regles.tsv") / 1000)) kB) on a 1 MB book, --plan:" \
    "peak $mb MB (goal: under 200 MB, $(verdict "$mb" 200)), wall time $seconds" \
    "(goal: under 1 s, $whole)"

set +e
( ulimit -v $((1024 * 1024)); "$convert" --plan /dev/zero >/dev/null 2>"$work/zero.txt" )
code=$?
echo "--plan /dev/zero under a 1 GiB limit: exit $code: $(cat "$work/zero.txt")"
( ulimit -v $((1024 * 1024)); "$convert" --plan --rules /dev/zero "$work/llibre1.txt" \
    >/dev/null 2>"$work/zero.txt" )
code=$?
echo "--rules /dev/zero under a 1 GiB limit: exit $code: $(cat "$work/zero.txt")"
set -e
