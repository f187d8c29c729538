# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the test and benchmark scripts: a private set of XDG folders, a
# real PulseAudio daemon with a null sink, and an X server (Xvfb) for the
# end-to-end tests. Everything lives in one temporary folder that is removed
# on exit.
veltrano_env_root=$(mktemp -d /tmp/veltrano-test.XXXXXX)
export HOME="$veltrano_env_root/home"
export XDG_CONFIG_HOME="$veltrano_env_root/config"
export XDG_DATA_HOME="$veltrano_env_root/data"
export XDG_RUNTIME_DIR="$veltrano_env_root/runtime"
export XDG_CACHE_HOME="$veltrano_env_root/cache"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR" "$XDG_CACHE_HOME"
chmod 700 "$XDG_RUNTIME_DIR"
unset PULSE_SERVER

veltrano_env_cleanup() {
    # The daemon refuses "pactl exit" (--disallow-exit), so end it by its pid.
    if [ -f "$XDG_RUNTIME_DIR/pulse/pid" ]; then
        kill "$(cat "$XDG_RUNTIME_DIR/pulse/pid")" 2>/dev/null || true
    fi
    [ -n "${veltrano_xvfb_pid:-}" ] && kill "$veltrano_xvfb_pid" 2>/dev/null || true
    sleep 0.2
    rm -rf "$veltrano_env_root"
}
trap veltrano_env_cleanup EXIT

pulseaudio -n --daemonize=yes --exit-idle-time=-1 --disallow-exit \
    --load="module-native-protocol-unix" \
    --load="module-null-sink sink_name=veltrano_null rate=22050 channels=1" \
    --load="module-always-sink" >"$veltrano_env_root/pulse.log" 2>&1
for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl info >/dev/null 2>&1 || { echo "PulseAudio did not start:" >&2; cat "$veltrano_env_root/pulse.log" >&2; exit 1; }
pactl set-default-sink veltrano_null
export VELTRANO_TEST_SINK=veltrano_null

if [ -z "${DISPLAY:-}" ] || [ -n "${VELTRANO_OWN_DISPLAY:-}" ]; then
    for n in $(seq 90 199); do
        # A lock whose server has gone (a killed run) frees its display.
        if [ -e "/tmp/.X$n-lock" ]; then
            owner=$(tr -dc 0-9 <"/tmp/.X$n-lock" 2>/dev/null || true)
            if [ -n "$owner" ] && ! kill -0 "$owner" 2>/dev/null; then
                rm -f "/tmp/.X$n-lock" "/tmp/.X11-unix/X$n"
            fi
        fi
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
        Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$veltrano_env_root/xvfb.log" 2>&1 &
        veltrano_xvfb_pid=$!
        export DISPLAY=":$n"
        break
    done
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    xdpyinfo >/dev/null 2>&1 || { echo "Xvfb did not start on ${DISPLAY:-no free display}:" >&2; cat "$veltrano_env_root/xvfb.log" >&2 2>/dev/null; exit 1; }
fi
