#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Speech binding figures: synthesis time for 10,000 characters of Catalan
# against the espeak-ng command line, the time from Speak to the first
# sound at a PulseAudio null sink, from the window's "Llegir" with the
# cursor in the middle of an 800 KB text, and the highlight's lag behind the
# audio for every sentence of a 20-sentence reading, the time from a stop to
# the reading's end, and how long reading aloud waits for a sound server
# that never answers. Runs inside the test environment (private PulseAudio
# daemon).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DBUILD_TESTING=ON >/dev/null
cmake --build "$build" -j2 --target speech_bench reading_bench >/dev/null
bench="$build/bin/speech_bench"
source scripts/test-env.sh
work="$veltrano_env_root/bench"
mkdir -p "$work"

"$bench" text 10000 >"$work/text.txt"
echo "Text: $(wc -m <"$work/text.txt") characters of Catalan"

now_ms() { echo $(($(date +%s%N) / 1000000)); }
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
runs=5
cli_times=()
binding_times=()
for i in $(seq $runs); do
    t0=$(now_ms)
    espeak-ng -v ca -f "$work/text.txt" -w "$work/cli.wav"
    t1=$(now_ms)
    cli_times+=($((t1 - t0)))
    out=$("$bench" file "$work/text.txt" "$work/binding.wav")
    binding_times+=($(echo "$out" | awk '/^binding_ms/ {print $2}'))
    echo "run $i: espeak-ng CLI ${cli_times[-1]} ms, binding ${binding_times[-1]} ms," \
        "binding max RSS $(echo "$out" | awk '/^max_rss_kb/ {print $2}') kB"
done
echo "median of $runs: espeak-ng CLI $(printf '%s\n' "${cli_times[@]}" | median) ms," \
    "binding $(printf '%s\n' "${binding_times[@]}" | median) ms"
echo "Audio length: CLI $(soxi -D "$work/cli.wav") s, binding $(soxi -D "$work/binding.wav") s"
"$bench" latency 10

# A sound server that takes the connection and never answers: how long
# reading aloud waits before it gives up with a message (goal: under 3 s).
"$bench" silent 3 "$work"

# Memory stays flat as the text grows: audio streams to the file as it is made.
"$bench" text 100000 >"$work/long.txt"
"$bench" file "$work/long.txt" "$work/long.wav" | sed "s/^/binding, 100,000 characters: /"
echo "Audio length: $(soxi -D "$work/long.wav") s"

# Reading aloud from the window: the highlight's lag behind the start of
# each sentence's sound over a reading of the book's first 20 sentences
# (median and worst), and "Llegir" with the cursor in the middle of 800 KB
# of text (goal: first sound under 150 ms).
"$bench" text 800000 >"$work/book.txt"
echo "Book: $(wc -c <"$work/book.txt") bytes"
"$build/bin/reading_bench" "$work/book.txt" 5 20
