#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Slurm scripts of dist/slurm on a real, single-node Slurm: an array over
# three books, one task requeued in the middle of its book while it writes a
# piece (it resumes and keeps its whole pieces), one book spread over three
# --part tasks finished by a job that depends on them, and an M4B book over
# three --part tasks, one requeued while it writes a piece, whose pieces wait
# encoded for the finishing job. Every book must come out whole, with no
# temporary file left, and every log names its book (and part); the
# finishing job's log is named after its parts' job.
#
#   tst_slurm.sh BUILD_DIR SOURCE_DIR
#
# Exit 77 (skipped) only when Slurm cannot run on this machine at all.
set -u
build_dir=$1
source_dir=$2
work=$(mktemp -d)
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

source "$source_dir/tests/cluster/slurm-env.sh"
finish() {
    local code=$?
    if ((failures)) || ((code != 0 && code != 77)); then
        for out in "$work"/*.out; do
            [ -f "$out" ] && { echo "----- $out" >&2; cat "$out" >&2; }
        done
        slurm_logs
    fi
    slurm_stop
    rm -rf "$work"
}
trap finish EXIT

slurm_start "$work/slurm"
started=$?
if ((started == 77)); then
    exit 77
elif ((started != 0)); then
    fail "the single-node Slurm did not start"
    exit 1
fi
# The tasks find the converter on PATH, as on a cluster.
export PATH="$build_dir/bin:$PATH"
command -v veltrano-convert >/dev/null || { fail "no veltrano-convert in $build_dir/bin"; exit 1; }

# A book of about $2 characters.
write_book() {
    python3 - "$1" "$2" <<'PY'
import sys
path, size = sys.argv[1], int(sys.argv[2])
sentences = ("La plaça era plena de gent que esperava el tren de les set. "
             "Ningú no sabia per què s'havia aturat al mig del pont, però tothom en parlava. "
             "L'àvia deia que ja havia passat abans, l'any de la gran nevada.\n")
text = (sentences * (size // len(sentences) + 1))[:size]
open(path, "w", encoding="utf-8").write(text[: text.rfind(".") + 1] + "\n")
PY
}

# Whole: every file the plan names is there, the playlist lists exactly them
# in order, the manifest lists them, and no temporary file is left.
check_whole() {
    local book=$1 folder=$2 name=$3
    shift 3
    local planned listed recorded
    planned=$(veltrano-convert --plan --output-dir "$out" "$@" -- "$book" | cut -f1) ||
        { fail "no plan for $book"; return; }
    while read -r path; do
        [ -s "$path" ] || fail "$path is missing or empty"
    done <<<"$planned"
    listed=$(grep -v '^#' "$folder/$name.m3u8" 2>/dev/null | sed "s|^|$folder/|")
    [ "$listed" = "$planned" ] || fail "the playlist of $name lists [$listed], not [$planned]"
    recorded=$(python3 -c 'import json,sys; print("\n".join(sys.argv[2] + "/" + f["name"] for f in json.load(open(sys.argv[1]))["files"]))' \
        "$folder/.veltrano-manifest" "$folder" 2>/dev/null)
    [ "$recorded" = "$planned" ] || fail "the manifest of $name records [$recorded], not [$planned]"
    no_leftovers "$folder" "$@"
}

# No temporary file anywhere under the folder (the pieces' hidden folder
# included), and no WAV in a book asked for in another format: a stopped
# encoder's piece is not kept as a WAV when the run itself is being stopped.
no_leftovers() {
    local folder=$1
    shift
    local leftovers
    leftovers=$(find "$folder" -name '.*.part')
    [ -z "$leftovers" ] || fail "temporary files left in $folder: $leftovers"
    case " $* " in
    *" --wav "*) ;;
    *)
        leftovers=$(find "$folder" -name '*.wav')
        [ -z "$leftovers" ] || fail "WAV files left in $folder, asked for no WAV: $leftovers"
        ;;
    esac
}

task_running() {
    [ "$(squeue -h -j "$1" -o '%T' 2>/dev/null)" = RUNNING ]
}

# A temporary file of a piece being written, in the folder or its hidden one.
part_file_in() {
    [ -n "$(find "$1" -name '.*.part' 2>/dev/null | head -n 1)" ]
}

cd "$work" || exit 1
out=$work/audio
mkdir -p "$out"

# --- An array over three books; the first is requeued in its middle.
write_book "$work/primer.txt" 50000
write_book "$work/segon.txt" 12000
write_book "$work/tercer.txt" 12000
printf '%s\n' "$work/primer.txt" "$work/segon.txt" "$work/tercer.txt" >"$work/books.txt"
array=$(sbatch --parsable --array=1-3 "$source_dir/dist/slurm/veltrano-array.sbatch" \
    "$work/books.txt" "$out") || { fail "sbatch of the array failed"; exit 1; }
echo "array job $array"

# Mid-book: the first piece of the first book is whole, the book is not.
first_piece_done() {
    [ -s "$out/primer/primer0001.mp3" ] && grep -q '"primer0001.mp3"' "$out/primer/.veltrano-manifest" 2>/dev/null
}
if ! slurm_until 300 first_piece_done; then
    fail "the first book's first piece never came"
    exit 1
fi
# Requeued while it runs and is writing a piece.
running_and_writing() {
    task_running "${array}_1" && part_file_in "$out/primer"
}
slurm_until 300 running_and_writing || fail "task 1 was never seen running with a piece on its way"
kept_inode=$(stat -c %i "$out/primer/primer0001.mp3")
[ ! -e "$out/primer/primer.m3u8" ] || echo "note: the first book ended before its requeue" >&2
scontrol requeue "${array}_1" || fail "scontrol requeue ${array}_1 failed"
echo "requeued ${array}_1"

if ! slurm_wait "$array" 900; then
    fail "the array job did not end"
    squeue >&2
fi
results=$(slurm_job_results "$array")
echo "$results"
[ "$(grep -c '^COMPLETED 0:0$' <<<"$results")" = 3 ] || fail "not every task completed: $results"
restarts=$(scontrol -o show job "${array}_1" | grep -o 'Restarts=[0-9]*' | cut -d= -f2)
((${restarts:-0} >= 1)) || fail "task 1 was not run again after its requeue (Restarts=$restarts)"
check_whole "$work/primer.txt" "$out/primer" primer
check_whole "$work/segon.txt" "$out/segon" segon
check_whole "$work/tercer.txt" "$out/tercer" tercer
# Each task's log names its book.
for name in primer segon tercer; do
    grep -q "^$name: files converted\. It took [0-9]* seconds\.$" "$work"/veltrano-"$array"_*.out ||
        fail "no log of $array says \"$name: files converted\""
done
# Resumed, not started over: the piece whole before the requeue was kept.
[ "$(stat -c %i "$out/primer/primer0001.mp3" 2>/dev/null)" = "$kept_inode" ] ||
    fail "the requeued task made primer0001.mp3 again instead of keeping it"

# --- One book over three --part tasks, finished by a dependent job.
write_book "$work/llarg.txt" 52000
parts=$(sbatch --parsable --array=1-3 "$source_dir/dist/slurm/veltrano-parts.sbatch" \
    "$work/llarg.txt" "$out" --wav) || { fail "sbatch of the parts failed"; exit 1; }
finisher=$(sbatch --parsable --dependency=afterok:"$parts" \
    "$source_dir/dist/slurm/veltrano-parts.sbatch" "$work/llarg.txt" "$out" --wav) ||
    { fail "sbatch of the finishing job failed"; exit 1; }
echo "parts job $parts, finishing job $finisher"
slurm_wait "$parts" 900 || fail "the parts did not end"
slurm_wait "$finisher" 300 || fail "the finishing job did not end"
results=$(slurm_job_results "$parts")
[ "$(grep -c '^COMPLETED 0:0$' <<<"$results")" = 3 ] || fail "not every part completed: $results"
[ "$(slurm_job_results "$finisher")" = "COMPLETED 0:0" ] ||
    fail "the finishing job did not complete: $(slurm_job_results "$finisher")"
check_whole "$work/llarg.txt" "$out/llarg" llarg --wav
pieces=$(ls "$out/llarg"/llarg*.wav 2>/dev/null | wc -l)
((pieces >= 5)) || fail "the parted book has $pieces pieces, fewer than its three parts need"
for k in 1 2 3; do
    grep -q "^llarg, part $k/3: files converted\. It took [0-9]* seconds\.$" \
        "$work/veltrano-parts-${parts}_$k.out" 2>/dev/null ||
        fail "the log of part $k does not say \"llarg, part $k/3: files converted\""
done
# The finishing job logs beside its parts, not under Slurm's 4294967294.
grep -q '^llarg: files converted\.' "$work/veltrano-parts-${parts}_finish.out" 2>/dev/null ||
    fail "no veltrano-parts-${parts}_finish.out saying \"llarg: files converted\": $(ls "$work")"
odd=$(ls "$work" | grep 4294967294)
[ -z "$odd" ] || fail "a log named after no array task: $odd"

# --- An M4B book over three --part tasks, one requeued while it writes a
# piece; its finishing job held until the parts' folder has been looked at.
write_book "$work/novel.txt" 62000
parts=$(sbatch --parsable --array=1-3 "$source_dir/dist/slurm/veltrano-parts.sbatch" \
    "$work/novel.txt" "$out" --format m4b) || { fail "sbatch of the M4B parts failed"; exit 1; }
finisher=$(sbatch --parsable --hold --dependency=afterok:"$parts" \
    "$source_dir/dist/slurm/veltrano-parts.sbatch" "$work/novel.txt" "$out" --format m4b) ||
    { fail "sbatch of the M4B finishing job failed"; exit 1; }
echo "M4B parts job $parts, finishing job $finisher"
part_running_and_writing() {
    task_running "${parts}_2" && part_file_in "$out/novel/.novel.pieces"
}
if slurm_until 300 part_running_and_writing; then
    scontrol requeue "${parts}_2" || fail "scontrol requeue ${parts}_2 failed"
    echo "requeued ${parts}_2"
else
    fail "part 2 was never seen running with a piece on its way"
fi
slurm_wait "$parts" 900 || fail "the M4B parts did not end"
results=$(slurm_job_results "$parts")
[ "$(grep -c '^COMPLETED 0:0$' <<<"$results")" = 3 ] || fail "not every M4B part completed: $results"
# Between the parts and the book: the pieces are kept encoded, as the book is
# put together from them, not as WAV files.
encoded=$(find "$out/novel/.novel.pieces" -name '*.aacpiece' | wc -l)
((encoded >= 6)) || fail "the M4B parts kept $encoded encoded pieces, fewer than the book has"
no_leftovers "$out/novel"
scontrol release "$finisher" || fail "scontrol release $finisher failed"
slurm_wait "$finisher" 300 || fail "the M4B finishing job did not end"
[ "$(slurm_job_results "$finisher")" = "COMPLETED 0:0" ] ||
    fail "the M4B finishing job did not complete: $(slurm_job_results "$finisher")"
[ -s "$out/novel/novel.m4b" ] || fail "novel.m4b is missing or empty"
recorded=$(python3 -c 'import json,sys; print(" ".join(f["name"] for f in json.load(open(sys.argv[1]))["files"]))' \
    "$out/novel/.veltrano-manifest" 2>/dev/null)
[ "$recorded" = novel.m4b ] || fail "the manifest of the M4B book records [$recorded], not [novel.m4b]"
no_leftovers "$out/novel"
[ ! -e "$out/novel/.novel.pieces" ] || fail "the M4B book's pieces stayed after the book was made"
# The book plays as long as its pieces: decoded by FFmpeg, as players do.
seconds=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$out/novel/novel.m4b" 2>/dev/null)
python3 -c 'import sys; sys.exit(0 if float(sys.argv[1] or 0) > 60 else 1)' "${seconds:-0}" ||
    fail "novel.m4b plays ${seconds:-no} seconds"

if ((failures)); then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "cluster checks passed"
