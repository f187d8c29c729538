# SPDX-License-Identifier: GPL-3.0-or-later
# A single-node Slurm of its own, for the cluster test and bench/library.sh:
# munged with a test key, slurmctld and slurmd in the foreground with a
# generated slurm.conf, everything (ports, state, logs) in one folder.
#
#   source tests/cluster/slurm-env.sh
#   slurm_start DIR       # exports SLURM_CONF; returns 77 when Slurm cannot
#                         # run here for reasons outside the program
#   slurm_wait JOB SECS   # until no task of JOB is pending or running
#   slurm_logs            # the daemons' logs, for a failure
#   slurm_stop            # ends every daemon it started
#
# Needs Debian's slurm-wlm and munge (scripts/install-deps.sh installs them).

slurm_pids=()

slurm_free_port() {
    python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

slurm_logs() {
    local log
    for log in "$SLURM_DIR"/munged.log "$SLURM_DIR"/slurmctld.log "$SLURM_DIR"/slurmd.log \
        "$SLURM_DIR"/*.console; do
        [ -f "$log" ] || continue
        echo "----- $log" >&2
        tail -n 60 "$log" >&2
    done
}

slurm_stop() {
    local pid
    for pid in "${slurm_pids[@]}"; do
        kill -TERM "$pid" 2>/dev/null || true
    done
    for pid in "${slurm_pids[@]}"; do
        for _ in $(seq 50); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    slurm_pids=()
    return 0
}

# Waits until a command succeeds, at most SECS seconds.
slurm_until() {
    local seconds=$1
    shift
    local end=$((SECONDS + seconds))
    until "$@"; do
        ((SECONDS < end)) || return 1
        sleep 0.5
    done
}

slurm_start() {
    SLURM_DIR=$1
    local missing=()
    for tool in munged mungekey slurmctld slurmd sbatch squeue scontrol python3; do
        command -v "$tool" >/dev/null || missing+=("$tool")
    done
    if ((${#missing[@]})); then
        echo "SKIP: not installed: ${missing[*]} (scripts/install-deps.sh installs them)" >&2
        return 77
    fi
    mkdir -p "$SLURM_DIR"/munge "$SLURM_DIR"/state "$SLURM_DIR"/spool || return 1
    chmod 700 "$SLURM_DIR"/munge

    # munged: a key of its own, its own socket and state.
    local key=$SLURM_DIR/munge/munge.key socket=$SLURM_DIR/munge/munge.socket
    mungekey --create --keyfile="$key" >/dev/null 2>&1 ||
        dd if=/dev/urandom of="$key" bs=1024 count=1 status=none
    chmod 600 "$key"
    munged --foreground --force --key-file="$key" --socket="$socket" \
        --pid-file="$SLURM_DIR/munge/munged.pid" --seed-file="$SLURM_DIR/munge/seed" \
        --log-file="$SLURM_DIR/munged.log" >"$SLURM_DIR/munged.console" 2>&1 &
    slurm_pids+=($!)
    if ! slurm_until 20 test -S "$socket"; then
        if [ "$(id -u)" != 0 ]; then
            echo "SKIP: munged cannot start for this user (not root):" >&2
            cat "$SLURM_DIR/munged.console" >&2
            slurm_stop
            return 77
        fi
        echo "munged did not start" >&2
        slurm_logs
        slurm_stop
        return 1
    fi

    local node user ctld_port slurmd_port
    node=$(hostname -s)
    user=$(id -un)
    ctld_port=$(slurm_free_port)
    slurmd_port=$(slurm_free_port)
    while [ "$slurmd_port" = "$ctld_port" ]; do slurmd_port=$(slurm_free_port); done
    cat >"$SLURM_DIR/slurm.conf" <<CONF
ClusterName=veltranotest
SlurmctldHost=$node
SlurmUser=$user
SlurmdUser=root
SlurmctldPort=$ctld_port
SlurmdPort=$slurmd_port
AuthType=auth/munge
AuthInfo=socket=$socket
CredType=cred/munge
StateSaveLocation=$SLURM_DIR/state
SlurmdSpoolDir=$SLURM_DIR/spool
SlurmctldPidFile=$SLURM_DIR/slurmctld.pid
SlurmdPidFile=$SLURM_DIR/slurmd.pid
SlurmctldLogFile=$SLURM_DIR/slurmctld.log
SlurmdLogFile=$SLURM_DIR/slurmd.log
SlurmctldDebug=info
SlurmdDebug=info
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
SchedulerType=sched/backfill
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
MpiDefault=none
ReturnToService=2
MinJobAge=600
KillWait=20
SchedulerParameters=sched_interval=2
NodeName=$node NodeAddr=127.0.0.1 CPUs=2 State=UNKNOWN
PartitionName=test Nodes=$node Default=YES MaxTime=INFINITE State=UP
CONF
    export SLURM_CONF=$SLURM_DIR/slurm.conf

    slurmctld -D -i -f "$SLURM_CONF" >"$SLURM_DIR/slurmctld.console" 2>&1 &
    slurm_pids+=($!)
    slurmd -D -f "$SLURM_CONF" -N "$node" >"$SLURM_DIR/slurmd.console" 2>&1 &
    slurm_pids+=($!)
    if ! slurm_until 60 slurm_node_ready; then
        echo "the single-node Slurm did not come up" >&2
        sinfo -N -l >&2 2>&1
        slurm_logs
        slurm_stop
        return 1
    fi
}

slurm_node_ready() {
    local state
    state=$(sinfo -h -N -o '%T' 2>/dev/null | head -n 1)
    [ "$state" = idle ] || [ "$state" = mixed ] || [ "$state" = allocated ]
}

# True while a task of the job is pending, running or being requeued.
slurm_job_active() {
    [ -n "$(squeue -h -j "$1" -o '%i' 2>/dev/null)" ]
}

slurm_wait() {
    local job=$1 seconds=$2
    slurm_until "$seconds" eval "! slurm_job_active $job"
}

# "STATE EXITCODE" of each task of a job, one a line (from the controller's
# memory of finished jobs: MinJobAge).
slurm_job_results() {
    scontrol -o show job "$1" | sed -n 's/.*JobState=\([A-Z_]*\).* ExitCode=\([0-9:]*\).*/\1 \2/p'
}
