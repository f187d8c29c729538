#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window as a blind user meets it: the real Orca, in Catalan, speaking
# through speech-dispatcher into a file, the window driven by keys alone
# (xdotool). Each step waits for what Orca says, with an upper bound that
# fails the test with everything that was said.
# Usage: tst_orca.sh PATH/TO/veltrano   (inside scripts/test-env.sh)
set -euo pipefail
veltrano=${1:?the veltrano program}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/orca-session.sh"

# The program in the language Orca speaks, with settings of its own.
LANG=$orca_lang LC_ALL=$orca_lang "$veltrano" >"$orca_root/veltrano.log" 2>&1 &
orca_pids+=($!)
veltrano_pid=$!

# Says the keys, then waits for the words.
step() {
    local keys=$1 expected=$2
    local from
    from=$(orca_mark)
    # shellcheck disable=SC2086
    xdotool key --clearmodifiers $keys
    orca_wait_for "$expected" "$from"
    echo "ok: $keys -> $(tail -n +"$((from + 1))" "$ORCA_SPEECH" | tr '\n' '|')"
}
# No line after FROM matches.
never_said() {
    if orca_said_after "$1" "$2"; then
        orca_fail "said '$1' after line $2"
    fi
}

# The window comes up with its focus in the voice box, said with its label.
orca_wait_for 'Tria el motor de veu'
kill -0 "$veltrano_pid" || orca_fail "the program ended"
echo "ok: the window's first focus"

echo "passed"
