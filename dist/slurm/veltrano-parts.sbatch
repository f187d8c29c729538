#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# One long book over many Slurm tasks: each array task speaks one slice of its
# pieces (veltrano-convert --part K/N) into the book's folder; the same script
# run without an array, once the tasks have ended, finishes the book
# (--finish: playlist, track totals, the one file).
#
#   job=$(sbatch --parsable --array=1-N veltrano-parts.sbatch BOOK OUTPUT_DIR [OPTION...])
#   sbatch --dependency=afterok:$job veltrano-parts.sbatch BOOK OUTPUT_DIR [OPTION...]
#
# Give both the same OPTIONs. A task stopped by Slurm keeps its whole files and
# resumes when requeued. The tasks log into veltrano-parts-JOB_K.out, the
# finishing job into veltrano-parts-JOB_finish.out (JOB: the array's job id).
#SBATCH --job-name=veltrano-parts
#SBATCH --ntasks=1
#SBATCH --cpus-per-task=1
#SBATCH --signal=B:TERM@60
#SBATCH --requeue
#SBATCH --open-mode=append
#SBATCH --output=veltrano-parts-%A_%a.out

set -u
usage="usage: sbatch --array=1-N veltrano-parts.sbatch BOOK OUTPUT_DIR [OPTION...]"
book=${1:?$usage}
output=${2:?$usage}
shift 2
mkdir -p "$output" || exit 4

if [ -n "${SLURM_ARRAY_TASK_ID:-}" ]; then
    count=${SLURM_ARRAY_TASK_COUNT:-$((SLURM_ARRAY_TASK_MAX - SLURM_ARRAY_TASK_MIN + 1))}
    part=$((SLURM_ARRAY_TASK_ID - ${SLURM_ARRAY_TASK_MIN:-1} + 1))
    set -- --part "$part/$count" "$@"
else
    # Slurm's %a of a job without an array is 4294967294: the finishing job's
    # log goes beside its parts' logs, under the array's job id (the job it
    # depends on), else its own.
    log=$(readlink "/proc/$$/fd/1" 2>/dev/null)
    case $log in
    */veltrano-parts-*_4294967294.out)
        parts_job=${SLURM_JOB_DEPENDENCY:-}
        parts_job=${parts_job#*:}
        parts_job=${parts_job%%[!0-9]*}
        finish_log=${log%/*}/veltrano-parts-${parts_job:-${SLURM_JOB_ID:-0}}_finish.out
        if exec >>"$finish_log" 2>&1; then
            rm -f -- "$log"
        fi
        ;;
    esac
    set -- --finish "$@"
fi

veltrano-convert --output-dir "$output" "$@" -- "$book" &
child=$!
trap 'kill -TERM "$child" 2>/dev/null' TERM INT HUP
wait "$child"
code=$?
while kill -0 "$child" 2>/dev/null; do
    wait "$child"
    code=$?
done
exit "$code"
