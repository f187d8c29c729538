#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A library on a Slurm cluster: one book per array task.
#
#   sbatch --array=1-N veltrano-array.sbatch LIST OUTPUT_DIR [OPTION...]
#
# LIST holds one book's path a line (N lines); each task converts the book of
# its line with the veltrano-convert found on PATH, into its own folder in
# OUTPUT_DIR (a folder every node sees). Further OPTIONs go to veltrano-convert
# (--wav, --voice ca, ...). Slurm's TERM before the time limit, a scancel or a
# requeue stops the conversion cleanly (whole files only); the task is
# requeued and its next run keeps what is done.
#SBATCH --job-name=veltrano
#SBATCH --ntasks=1
#SBATCH --cpus-per-task=1
#SBATCH --signal=B:TERM@60
#SBATCH --requeue
#SBATCH --open-mode=append
#SBATCH --output=veltrano-%A_%a.out

set -u
usage="usage: sbatch --array=1-N veltrano-array.sbatch LIST OUTPUT_DIR [OPTION...]"
list=${1:?$usage}
output=${2:?$usage}
shift 2
task=${SLURM_ARRAY_TASK_ID:?run it as an array job: $usage}

book=$(sed -n "${task}p" "$list")
if [ -z "$book" ]; then
    echo "veltrano-array: line $task of $list holds no book" >&2
    exit 1
fi
mkdir -p "$output" || exit 4

# The batch shell gets the signal (B:): it passes it on to the conversion and
# waits for it to leave whole files.
veltrano-convert --output-dir "$output" "$@" -- "$book" &
child=$!
trap 'kill -TERM "$child" 2>/dev/null' TERM INT HUP
wait "$child"
code=$?
# A trapped signal ends the first wait early: wait for the conversion itself.
while kill -0 "$child" 2>/dev/null; do
    wait "$child"
    code=$?
done
exit "$code"
