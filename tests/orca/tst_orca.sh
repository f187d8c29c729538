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

# The active window's title, empty when none is active.
active_title() { xdotool getactivewindow getwindowname 2>/dev/null || true; }
main_window_active() { [[ "$(active_title)" == Veltrano\ -\ Projecte\ Quelvo* ]]; }

# The line number and text of the first line after FROM that is not an
# announcement, once there is one.
first_spoken() {
    local from=$1
    named() { tail -n +"$((from + 1))" "$ORCA_SPEECH" | grep -nv '^notificació' | head -n1; }
    said_some() { [ -n "$(named)" ]; }
    orca_until "words after line $from" said_some
    local found
    found=$(named)
    echo "$((from + ${found%%:*})):${found#*:}"
}
# How many lines after FROM are exactly TEXT.
times_said() { tail -n +"$(($2 + 1))" "$ORCA_SPEECH" | grep -cxF -- "$1" || true; }
# The line number of the first line after FROM matching REGEX.
line_of() { tail -n +"$(($2 + 1))" "$ORCA_SPEECH" | grep -nE -- "$1" | head -n1 | cut -d: -f1; }

# The voice box's suggestions, in the interface's language: their number said
# as the list appears, each suggestion moved to said once, and the voice
# Enter takes said once the window has the keyboard back (after Orca has
# named the window, which would cut it short).
# Usage: walk_suggestions KEY LABEL LETTERS WORD_FOR_SUGGESTIONS
# The list is a window of its own beside the main one.
suggestions_shown() { (($(xdotool search --onlyvisible --class veltrano 2>/dev/null | wc -l) >= 2)); }
walk_suggestions() {
    local key=$1 label=$2 letters=$3 word=$4
    step "$key" "$label"
    # (Ctrl+A would switch to Catalan.)
    xdotool key End shift+Home BackSpace
    local from
    from=$(orca_mark)
    xdotool type --delay 20 "$letters"
    orca_until "the list of suggestions" suggestions_shown
    orca_wait_for "^notificació [0-9]+ ${word%s}s?\.?\$" "$from"
    echo "ok: $letters -> $(tail -n +"$((from + 1))" "$ORCA_SPEECH" | tr '\n' '|')"

    # Down twice: two suggestions, each holding the letters, each said once.
    from=$(orca_mark)
    xdotool key Down
    local first first_line
    first=$(first_spoken "$from")
    first_line=${first%%:*} first=${first#*:}
    [[ ${first,,} == *"${letters,,}"* ]] || orca_fail "Down said '$first', not a suggestion"
    xdotool key Down
    local second
    second=$(first_spoken "$first_line")
    second=${second#*:}
    [[ $second != "$first" ]] || orca_fail "the suggestion '$first' said twice"
    [[ ${second,,} == *"${letters,,}"* ]] || orca_fail "Down said '$second', not a suggestion"
    echo "ok: Down Down -> $first | $second"

    # Enter: the window named as it takes the keyboard back, then the voice.
    local enter
    enter=$(orca_mark)
    xdotool key Return
    orca_wait_for "^notificació $(printf '%s' "$second" | sed 's/[][().*+?^$|{}\\]/\\&/g')\.?\$" "$enter"
    orca_wait_for 'Veltrano - Projecte Quelvo 2007.*marc' "$enter"
    local title voice
    title=$(line_of 'Veltrano - Projecte Quelvo 2007.*marc' "$enter")
    voice=$(line_of "^notificació " "$enter")
    ((voice > title)) || orca_fail "the voice taken was said before the window's name, which cuts it short"
    # Everything Down brought is said by now: each suggestion once.
    (($(times_said "$first" "$from") == 1)) || orca_fail "'$first' said $(times_said "$first" "$from") times"
    (($(times_said "$second" "$from") == 1)) || orca_fail "'$second' said $(times_said "$second" "$from") times"
    echo "ok: Return -> $(tail -n +"$((enter + 1))" "$ORCA_SPEECH" | tr '\n' '|')"
    orca_until "the main window active after the suggestions" main_window_active
}

# The window comes up with its focus in the voice box, said with its label.
orca_wait_for 'Tria el motor de veu'
kill -0 "$veltrano_pid" || orca_fail "the program ended"
echo "ok: the window's first focus"

# Tab to Read: the button with its key.
step Tab 'Velocitat de lectura'
step Tab 'Nom dels fitxers de veu'
step Tab '^Text'
step Tab 'Obrir botó'
step Tab 'Llegir botó'
orca_wait_for '\(Alt\+L\)' "$(($(orca_mark) - 2))"

# Read: the focus goes to Stop, and to nothing else on its way.
from=$(orca_mark)
step space 'Parar botó'
never_said 'Crèdits' "$from"
# Stop: back to Read.
step space 'Llegir botó'

# F10 opens the first menu; the arrows go on to the next one, whose
# disabled items are said as unavailable, with their keys.
step F10 'Obrir'
step Right '^Llegir'
orca_wait_for 'Llegir \(F6\)' "$(($(orca_mark) - 2))"
step Down 'Pausa ombrejat'
step Down 'Parar ombrejat'
orca_wait_for 'Parar \(F8\)' "$(($(orca_mark) - 2))"
step Escape 'Lectura'
step Escape 'Llegir botó'
# A toggle that is off says so.
step F10 'Obrir'
step Left 'Només un únic fitxer wav o mp3 casella de selecció no verificat'
step Escape 'Opcions'
step Escape 'Llegir botó'

# The pronunciation rules: a named table, a new rule said, check boxes with
# their state, the language box with its column, Tab on to the buttons, and a
# question before a changed table is thrown away.
step F10 'Obrir'
step Left 'Només un únic fitxer'
step Up 'Sortida'
step Up 'Veu dels diàlegs'
step Up 'Pauses'
step Up 'Paraules a revisar'
step Up 'Pronunciació'
from=$(orca_mark)
step Return 'taula amb 0 files 5 columnes'
orca_wait_for '^Pronunciació\.$' "$from"
# What the dialog announces comes alone, without the dialog's name and
# description said again before it.
from=$(orca_mark)
step alt+a 'Regla nova 1 de 1: Text'
never_said 'Pronunciació diàleg' "$from"
xdotool type --delay 20 km
xdotool key Tab
xdotool type --delay 20 quilometres
step Return 'taula amb 1 fila 5 columnes'
step Right 'Paraula sencera marcat'
step Right 'Expressió regular no marcat'
from=$(orca_mark)
step space 'Expressió regular marcat'
never_said 'Pronunciació diàleg' "$from"
step Right 'Totes quadre combinat'
orca_wait_for '^Llengua\.$' "$(($(orca_mark) - 2))"
step Tab 'taula amb 1 fila'
step Tab 'Afegeix botó'
step Escape 'Vols descartar els canvis de les regles de pronunciació'
step Tab 'Sí botó'
step Return 'Llegir botó'

# A document in English: the voice chosen for it, shown in the status bar,
# is said; the window is active again once the open dialog is gone, although
# Return closed its list of suggestions.
document="$orca_root/short.html"
printf '<html lang="en"><head><title>Short</title></head><body><p>One sentence.</p></body></html>\n' \
    >"$document"
step ctrl+o 'Obrir - Ondasal diàleg'
# The keys reach the dialog in order: the name is whole before Return.
xdotool type --delay 20 "$document"
from=$(orca_mark)
step Return 'El document és en «en»: el llegeix la veu English'
# The window came back before, with its focus said.
orca_wait_for 'Veltrano - Projecte Quelvo 2007.*marc' "$from"
orca_until "the main window active after the open dialog" main_window_active
echo "ok: the main window is active again"

# The interface in English, said in English.
step ctrl+g 'English'
step F10 'Open'
step Right '^Read'
orca_wait_for 'Read \(F6\)' "$(($(orca_mark) - 2))"
step Down 'Pause'
step Escape 'Reading'
step Escape '.'
step shift+Tab 'Open botó'
orca_wait_for '\(Alt\+O\)' "$(($(orca_mark) - 2))"
walk_suggestions alt+v 'Choose the voice' engl suggestions

# And back to Catalan with its own key, once the list has closed and the
# main window has the keyboard again (a key sent before goes to the list).
step ctrl+a 'Català'
# The same in Catalan, coming to the voice box from the next control.
step Tab 'Velocitat de lectura'
walk_suggestions alt+t 'Tria el motor de veu' span suggeriments

echo "passed"
