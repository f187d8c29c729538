#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Figures for the natural Catalan voice (Festival): veltrano-convert speaks
# about 100,000 characters of Catalan (data/mostra.txt repeated) into MP3
# pieces with it, and the script prints the wall time, the CPU time of
# synthesis and encoding divided by the processors (the least wall time they
# allow), the ratio of the two (goal: at most 1.15), the peak memory of each
# Festival worker (goal: within 400 MB), and the time from reading aloud to
# the first sound at the test sound server, cold (a new program reading soon
# after it starts) and warm (goal: within 500 ms), and, warm, the time from a
# stop to the reading's end (stop_ms, goal: within a second). Runs inside the
# test environment (private XDG folders and PulseAudio).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
length=${BENCH_CHARACTERS:-100000}
voice=festival/upc_ca_ona_hts
cmake -S . -B "$build" -DBUILD_TESTING=ON >/dev/null
cmake --build "$build" -j2 --target veltrano-convert veltrano-festival-worker speech_bench >/dev/null
convert="$(pwd)/$build/bin/veltrano-convert"
bench="$(pwd)/$build/bin/speech_bench"
source scripts/test-env.sh
work="$veltrano_env_root/bench"
mkdir -p "$work/out"

if ! "$convert" --list-voices | grep -q "^$voice"$'\t'; then
    echo "The natural Catalan voice is not installed (scripts/install-deps.sh installs it)." >&2
    exit 1
fi
"$bench" repeat data/mostra.txt "$length" >"$work/llibre.txt"
cores=$(nproc)
echo "Text: $(wc -m <"$work/llibre.txt") characters of Catalan; $cores processors;" \
    "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"

# Peak memory of every worker of the conversion, read while they run.
watch_workers() {
    local parent=$1 out=$2 w hwm
    while kill -0 "$parent" 2>/dev/null; do
        for w in $(pgrep -P "$parent" -f veltrano-festival-worker || true); do
            hwm=$(awk '/^VmHWM/ {print $2}' "/proc/$w/status" 2>/dev/null || true)
            [ -n "$hwm" ] && echo "$w $hwm" >>"$out"
        done
        sleep 0.2
    done
}

start=$(date +%s%N)
/usr/bin/time -f "%U %S %M" -o "$work/time.txt" \
    "$convert" --voice "$voice" --rate 0 --output-dir "$work/out" "$work/llibre.txt" \
    >"$work/convert.log" 2>&1 &
time_pid=$!
# /usr/bin/time's child is veltrano-convert, the workers' parent.
convert_pid=""
for _ in $(seq 100); do
    convert_pid=$(pgrep -P "$time_pid" veltrano-conver || true)
    [ -n "$convert_pid" ] && break
    sleep 0.05
done
watch_workers "$convert_pid" "$work/workers.txt" &
watch_pid=$!
status=0
wait "$time_pid" || status=$?
end=$(date +%s%N)
wait "$watch_pid" || true
if [ "$status" -ne 0 ]; then
    echo "veltrano-convert failed ($status):" >&2
    cat "$work/convert.log" >&2
    exit 1
fi

read -r user sys convert_kb <"$work/time.txt"
wall=$(awk -v a="$start" -v b="$end" 'BEGIN {printf "%.1f", (b - a) / 1e9}')
# CPU time of veltrano-convert and of the children it collected: the
# Festival workers and the lame encoders.
cpu=$(awk -v u="$user" -v s="$sys" 'BEGIN {printf "%.1f", u + s}')
limit=$(awk -v c="$cpu" -v n="$cores" 'BEGIN {printf "%.1f", c / n}')
files=$(ls "$work/out/llibre" | grep -c '\.mp3$' || true)
audio=$(soxi -DT "$work"/out/llibre/*.mp3 2>/dev/null | awk '{printf "%.0f", $1}')
workers=$(awk '{print $1}' "$work/workers.txt" 2>/dev/null | sort -u | wc -l)
peak_kb=$(awk '$2 > m {m = $2} END {print m + 0}' "$work/workers.txt" 2>/dev/null)

echo
echo "To MP3 with $voice ($files files, $audio s of audio at $(soxi -r "$work"/out/llibre/llibre0001.mp3) Hz):"
echo "  wall time:                  $wall s"
echo "  CPU time (speech + lame):   $cpu s, / $cores processors = $limit s"
echo "  ratio wall / limit:         $(awk -v w="$wall" -v l="$limit" 'BEGIN {printf "%.2f", w / l}') (goal: at most 1.15)"
echo "  Festival workers:           $workers, peak memory per worker $((peak_kb / 1024)) MB (goal: within 400 MB)"
# time's peak covers veltrano-convert and the children it collected.
echo "  largest process:            peak memory $((convert_kb / 1024)) MB (veltrano-convert or a child)"
echo "  load average after:         $(cut -d' ' -f1-3 /proc/loadavg)"

echo
echo "Reading aloud with $voice: time from Speak to the first sound at the sink."
# Cold: a new program each time, whose first reading comes this long after
# the voice was chosen (the window chooses the stored voice as it opens,
# which starts loading Festival in the background).
for wait in 0 250 500 1000 1500 2000 3000; do
    "$bench" latency 1 "$voice" "$wait" |
        awk -v w="$wait" '/^first_sound_ms run 1:/ {print "  cold, first reading " w " ms after start: " $4 " ms"}'
done
# Warm: a program reading 3 s after it started, and then again.
"$bench" latency 6 "$voice" 3000 | sed 's/^/  warm: /'
