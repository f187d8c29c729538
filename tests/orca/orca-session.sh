# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the screen-reader test: a desktop of its own in which Orca speaks
# into a file. Everything lives in one temporary folder, removed on exit:
#   an X server (Xvfb) and a window manager whose own keys are off (openbox),
#   a private session bus, on which the accessibility bus (at-spi2-core) starts,
#   speech-dispatcher with a module that appends what it is told to say to
#   $ORCA_SPEECH, one line a message,
#   Orca, in the language of $ORCA_LANG (a locale made with localedef when the
#   system has none).
# Afterwards: orca_wait_for REGEX [FROM_LINE] waits until a spoken line after
# FROM_LINE matches, orca_mark prints the line count now.

orca_root=$(mktemp -d /tmp/veltrano-orca.XXXXXX)
orca_pids=()
orca_cleanup() {
    local pid
    for ((i = ${#orca_pids[@]} - 1; i >= 0; i--)); do
        pid=${orca_pids[i]}
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${orca_pids[@]}"; do
        # Each was started here; wait for its end so the folder can go.
        while kill -0 "$pid" 2>/dev/null; do sleep 0.05; done
    done
    if [ -n "${ORCA_KEEP_LOGS:-}" ]; then
        echo "Logs kept in $orca_root" >&2
    else
        rm -rf "$orca_root"
    fi
}
trap orca_cleanup EXIT

orca_fail() {
    echo "FAIL: $*" >&2
    for log in "$orca_root"/*.log; do
        echo "--- $log (last lines)" >&2
        tail -n 30 "$log" >&2
    done
    echo "--- spoken:" >&2
    cat "$ORCA_SPEECH" >&2 2>/dev/null
    exit 1
}

# How long any one state may take to come: generous, since a busy machine with
# two processors is slow to start Orca; a step that never comes fails loudly.
orca_limit=${ORCA_WAIT_LIMIT:-90}

# Waits until `test` (a command) succeeds, at most orca_limit seconds.
orca_until() {
    local what=$1
    shift
    local deadline=$((SECONDS + orca_limit))
    until "$@"; do
        ((SECONDS < deadline)) || orca_fail "no $what within ${orca_limit}s"
        sleep 0.05
    done
}

# The speech module hands its (silent) sound to the sound server of
# scripts/test-env.sh, whose runtime folder stays.
pactl info >/dev/null 2>&1 || orca_fail "no sound server: source scripts/test-env.sh first"
export HOME="$orca_root/home" XDG_CONFIG_HOME="$orca_root/config" XDG_DATA_HOME="$orca_root/data"
export XDG_CACHE_HOME="$orca_root/cache"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
unset SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS SPEECHD_ADDRESS

# The locale Orca speaks in.
orca_lang=${ORCA_LANG:-ca_ES.UTF-8}
if ! locale -a | grep -qix "$(echo "$orca_lang" | sed 's/UTF-8/utf8/I')"; then
    localedef -i "${orca_lang%%.*}" -f UTF-8 "$orca_lang" ||
        orca_fail "cannot make the locale $orca_lang (run as root, or make it once by hand)"
fi

# The X server.
for n in $(seq 140 180); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$orca_root/xvfb.log" 2>&1 &
    orca_pids+=($!)
    export DISPLAY=":$n"
    break
done
orca_until "X server" xdpyinfo >/dev/null 2>&1
xdpyinfo >/dev/null 2>&1 || orca_fail "Xvfb did not start"

# The session bus; the accessibility bus starts on it when asked.
dbus-daemon --session --fork --print-address=3 --print-pid=4 \
    3>"$orca_root/bus.address" 4>"$orca_root/bus.pid" || orca_fail "no session bus"
orca_pids+=("$(cat "$orca_root/bus.pid")")
DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$orca_root/bus.address")
export DBUS_SESSION_BUS_ADDRESS
export GTK_A11Y=atspi NO_AT_BRIDGE=0 QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
gsettings set org.gnome.desktop.interface toolkit-accessibility true 2>/dev/null || true

# The window manager, with no key bindings of its own.
mkdir -p "$XDG_CONFIG_HOME/openbox"
cat >"$XDG_CONFIG_HOME/openbox/rc.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <keyboard></keyboard>
  <mouse></mouse>
</openbox_config>
XML
openbox --config-file "$XDG_CONFIG_HOME/openbox/rc.xml" >"$orca_root/openbox.log" 2>&1 &
orca_pids+=($!)

# Speech: what Orca says is written, one message a line, to a file.
export ORCA_SPEECH="$orca_root/spoken.txt"
: >"$ORCA_SPEECH"
mkdir -p "$orca_root/speechd/modules"
cat >"$orca_root/speechd/speechd.conf" <<CONF
CommunicationMethod "unix_socket"
SocketPath "$orca_root/speechd.sock"
Timeout 0
LogLevel 3
LogDir "$orca_root"
DefaultModule "file"
AudioOutputMethod "pulse"
AddModule "file" "sd_generic" "file.conf"
DefaultLanguage "${orca_lang%%_*}"
CONF
cat >"$orca_root/speechd/modules/file.conf" <<CONF
GenericExecuteSynth "printf '%s\\\\n' \\'\$DATA\\' >> '$ORCA_SPEECH'"
GenericLanguage "ca" "ca" "utf-8"
GenericLanguage "en" "en" "utf-8"
GenericLanguage "es" "es" "utf-8"
AddVoice "ca" "MALE1" "ca"
AddVoice "en" "MALE1" "en"
AddVoice "es" "MALE1" "es"
DefaultVoice "ca"
CONF
export SPEECHD_ADDRESS="unix_socket:$orca_root/speechd.sock"
speech-dispatcher -s -t 0 -C "$orca_root/speechd" -m /usr/lib/speech-dispatcher-modules \
    -c unix_socket -S "$orca_root/speechd.sock" -P "$orca_root/speechd.pid" \
    >"$orca_root/speechd.log" 2>&1 &
orca_pids+=($!)
orca_until "speech-dispatcher socket" test -S "$orca_root/speechd.sock"

orca_mark() { wc -l <"$ORCA_SPEECH"; }

# The first spoken line after line FROM (0: from the start) that matches the
# extended regular expression.
orca_said_after() { tail -n +"$(($2 + 1))" "$ORCA_SPEECH" | grep -Eq -- "$1"; }
orca_wait_for() {
    local from=${2:-0}
    orca_until "speech matching '$1'" orca_said_after "$1" "$from"
}

# Orca, speaking through the dispatcher above; its settings keep it from
# asking its first-start questions.
mkdir -p "$XDG_DATA_HOME/orca"
cat >"$XDG_DATA_HOME/orca/user-settings.conf" <<'JSON'
{
  "general": {
    "speechServerFactory": "orca.speechdispatcherfactory",
    "enableSpeech": true,
    "enableBraille": false,
    "enableTutorialMessages": false,
    "speakProgressBarUpdates": false,
    "onlySpeakDisplayedText": false,
    "verbalizePunctuationStyle": 3,
    "enableEchoByKey": false,
    "enableKeyEcho": false,
    "enablePrintableKeys": false,
    "enableModifierKeys": false,
    "enableFunctionKeys": false,
    "enableActionKeys": false,
    "enableNavigationKeys": false,
    "enableDiacriticalKeys": false,
    "enableEchoByWord": false,
    "enableEchoBySentence": false,
    "firstStart": false
  },
  "pronunciations": {},
  "keybindings": {},
  "profiles": {
    "default": {
      "profile": ["Default", "default"],
      "pronunciations": {},
      "keybindings": {}
    }
  }
}
JSON
# ORCA_DEBUG=1 keeps Orca's own account of the events it heard, in orca-debug.out
# (with ORCA_KEEP_LOGS).
orca_debug=()
[ -n "${ORCA_DEBUG:-}" ] && orca_debug=(--debug-file "$orca_root/orca-debug.out")
LANG=$orca_lang LANGUAGE=${orca_lang%%.*} LC_ALL=$orca_lang \
    orca --replace --disable=braille --disable=braille-monitor "${orca_debug[@]}" \
    >"$orca_root/orca.log" 2>&1 &
orca_pids+=($!)
# Orca greets the user once it runs ("Lector de pantalla activat" and the like).
orca_until "first words from Orca" test -s "$ORCA_SPEECH"
