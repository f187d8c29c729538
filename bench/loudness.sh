#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The level of every kind of output with each engine, as ffmpeg's EBU R128
# meter hears the files (integrated loudness, true peak; the spread of the
# numbered pieces of a book), and the time levelling adds: each conversion is
# made twice, levelled and with --no-level, on a text of about 40,000
# characters (BENCH_CHARACTERS; Festival's on BENCH_FESTIVAL_CHARACTERS,
# 10,000 by default), and what that adds as a share of the levelled run's
# wall time. BENCH_ENGINES and BENCH_OUTPUTS (lists separated by blanks) make
# fewer runs. Runs inside the test environment.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
length=${BENCH_CHARACTERS:-40000}
festival_length=${BENCH_FESTIVAL_CHARACTERS:-10000}
cmake -S . -B "$build" -DBUILD_TESTING=ON >/dev/null
cmake --build "$build" -j2 --target veltrano-convert conversion_bench >/dev/null
convert="$(pwd)/$build/bin/veltrano-convert"
helper="$(pwd)/$build/bin/conversion_bench"
source scripts/test-env.sh
work="$veltrano_env_root/bench-loudness"
rm -rf "$work"
mkdir -p "$work"
"$helper" text "$length" >"$work/long.txt"
"$helper" text "$festival_length" >"$work/short.txt"
echo "Text: $(wc -m <"$work/long.txt") characters ($(wc -m <"$work/short.txt") for Festival); $(nproc) processors"

now_ms() { echo $(($(date +%s%N) / 1000000)); }
# "LUFS dBTP" of an audio file, by ffmpeg's ebur128 filter.
level() {
    ffmpeg -hide_banner -nostats -i "$1" -af ebur128=peak=true -f null - 2>&1 |
        awk '/^ *I:/ {i = $2} /^ *Peak:/ {p = $2} END {printf "%s %s\n", i, p}'
}
# The audio files of a conversion's folder (a read-along book's taken out of
# its EPUB).
audio_files() {
    local folder=$1
    if [ -f "$folder/llibre.epub" ]; then
        mkdir -p "$folder/.audio"
        python3 - "$folder/llibre.epub" "$folder/.audio" <<'PY'
import sys, zipfile, os
with zipfile.ZipFile(sys.argv[1]) as z:
    for n in z.namelist():
        if n.endswith('.mp3'):
            open(os.path.join(sys.argv[2], os.path.basename(n)), 'wb').write(z.read(n))
PY
        ls "$folder"/.audio/*.mp3
    else
        find "$folder" -maxdepth 1 -type f \( -name '*.mp3' -o -name '*.wav' -o -name '*.m4b' -o -name '*.opus' \) | sort
    fi
}

printf '\n%-10s %-14s %9s %9s %9s %7s %9s %9s %7s %6s\n' engine output LUFS dBTP spread files \
    levelled unlevelled added share
for engine in ${BENCH_ENGINES:-roa/ca roa/es festival/upc_ca_ona_hts}; do
    text="$work/long.txt"
    [[ $engine == festival/* ]] && text="$work/short.txt"
    if ! "$convert" --list-voices 2>/dev/null | grep -q "^$engine"$'\t'; then
        echo "$engine: not installed"
        continue
    fi
    for output in ${BENCH_OUTPUTS:-mp3 wav single-mp3 single-wav m4b opus epub}; do
        case $output in
        single-*) args=(--single --format "${output#single-}") ;;
        *) args=(--format "$output") ;;
        esac
        times=()
        for mode in level no-level; do
            out="$work/${engine//\//-}/$output/$mode"
            mkdir -p "$out"
            extra=()
            [ "$mode" = no-level ] && extra=(--no-level)
            t0=$(now_ms)
            "$convert" --voice "$engine" "${args[@]}" "${extra[@]}" --name llibre \
                --output-dir "$out" "$text" >/dev/null 2>&1
            times+=($(($(now_ms) - t0)))
        done
        folder="$work/${engine//\//-}/$output/level/llibre"
        mapfile -t files < <(audio_files "$folder")
        lufs=() peaks=()
        for f in "${files[@]}"; do
            read -r l p < <(level "$f")
            lufs+=("$l")
            peaks+=("$p")
        done
        summary=$(printf '%s\n' "${lufs[@]}" | awk 'NR == 1 {lo = hi = $1} {s += $1; lo = $1 < lo ? $1 : lo; hi = $1 > hi ? $1 : hi} END {printf "%.1f %.1f\n", s / NR, hi - lo}')
        peak=$(printf '%s\n' "${peaks[@]}" | sort -g | tail -1)
        read -r mean spread <<<"$summary"
        printf '%-10s %-14s %9s %9s %9s %7s %8.1fs %8.1fs %6.1fs %5.0f%%\n' "${engine%%_*}" "$output" \
            "$mean" "$peak" "$spread" "${#files[@]}" \
            "$(awk -v t="${times[0]}" 'BEGIN {print t / 1000}')" \
            "$(awk -v t="${times[1]}" 'BEGIN {print t / 1000}')" \
            "$(awk -v a="${times[0]}" -v b="${times[1]}" 'BEGIN {print (a - b) / 1000}')" \
            "$(awk -v a="${times[0]}" -v b="${times[1]}" 'BEGIN {print (a > 0 ? 100 * (a - b) / a : 0)}')"
    done
done
echo
echo "LUFS: mean integrated loudness of the files (goal -19 +-1); dBTP: highest true peak"
echo "(goal at most -3); spread: loudest file less quietest, in LU (goal at most 1);"
echo "share: the time levelling adds, of the levelled conversion's wall time (goal under 10%)."
