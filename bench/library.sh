#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A small library: eight books of 50,000 characters each, to MP3, three ways:
# one book after another, all in one run with --jobs (one per processor), and
# through the single-node Slurm of the cluster test (an array of eight
# one-processor tasks). Prints wall times and books per hour. Not a test.
# Runs inside the test environment (private XDG folders and PulseAudio).
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$(pwd)
build=${BUILD_DIR:-build}
books=${BENCH_BOOKS:-8}
length=${BENCH_CHARACTERS:-50000}
cmake -S . -B "$build" -DBUILD_TESTING=ON >/dev/null
cmake --build "$build" -j2 --target veltrano-convert >/dev/null
bin="$(pwd)/$build/bin"
source scripts/test-env.sh
work="$veltrano_env_root/library-bench"
mkdir -p "$work"
export PATH="$bin:$PATH"

for i in $(seq "$books"); do
    python3 - "$work/llibre$i.txt" "$length" "$i" <<'PY'
import sys
path, size, n = sys.argv[1], int(sys.argv[2]), sys.argv[3]
sentences = ("Capítol %s. La plaça era plena de gent que esperava el tren de les set. "
             "Ningú no sabia per què s'havia aturat al mig del pont, però tothom en parlava. "
             "L'àvia deia que ja havia passat abans, l'any de la gran nevada.\n") % n
text = (sentences * (size // len(sentences) + 1))[:size]
open(path, "w", encoding="utf-8").write(text[: text.rfind(".") + 1] + "\n")
PY
    echo "$work/llibre$i.txt" >>"$work/books.txt"
done
cpus=$(nproc)
echo "Books: $books of $length characters of Catalan, to MP3; $cpus processors"

now_ms() { echo $(($(date +%s%N) / 1000000)); }
report() {
    awk -v label="$1" -v ms="$2" -v n="$books" \
        'BEGIN {printf "%-34s %7.1f s  %6.1f books/hour\n", label, ms / 1000, n * 3600000 / ms}'
}
voice=(--voice roa/ca --rate 0)

mkdir -p "$work/one-by-one"
t0=$(now_ms)
for i in $(seq "$books"); do
    veltrano-convert "${voice[@]}" --output-dir "$work/one-by-one" "$work/llibre$i.txt" >/dev/null
done
sequential_ms=$(($(now_ms) - t0))
report "one after another" "$sequential_ms"

mkdir -p "$work/jobs"
t0=$(now_ms)
veltrano-convert "${voice[@]}" --jobs "$cpus" --output-dir "$work/jobs" $(cat "$work/books.txt") >/dev/null
jobs_ms=$(($(now_ms) - t0))
report "--jobs $cpus" "$jobs_ms"

source "$source_dir/tests/cluster/slurm-env.sh"
trap slurm_stop EXIT
if slurm_start "$work/slurm"; then
    mkdir -p "$work/slurm-out"
    cd "$work"
    t0=$(now_ms)
    job=$(sbatch --parsable --array=1-"$books" "$source_dir/dist/slurm/veltrano-array.sbatch" \
        "$work/books.txt" "$work/slurm-out" "${voice[@]}")
    slurm_wait "$job" 3600
    slurm_ms=$(($(now_ms) - t0))
    failed=$(slurm_job_results "$job" | grep -vc '^COMPLETED 0:0$' || true)
    report "Slurm array (1 CPU a task)" "$slurm_ms"
    ((failed == 0)) || echo "  ($failed tasks did not complete)"
else
    echo "Slurm array: cannot start a single-node Slurm here"
fi
awk -v s="$sequential_ms" -v j="$jobs_ms" 'BEGIN {printf "--jobs against one after another: %.2fx\n", s / j}'
