#!/usr/bin/env bash
# Start-up to the first shown main window, and idle memory, of Ombrevalte.
# usage: benchmarks/app/startup.sh [build-dir] [runs]
# Runs offscreen, under Xvfb with openbox when they are installed, and under each Wayland compositor
# installed: weston (its headless back end, the application on Qt's Wayland platform), GNOME's mutter
# (--headless) and KDE's kwin (--virtual), the application started there as those desktops' sessions
# start it (XDG_SESSION_TYPE=wayland, XDG_CURRENT_DESKTOP, QT_QPA_PLATFORM unset); at rest also at
# QT_SCALE_FACTOR=2, on a screen of 3840×2160 device pixels so that the window gets the same room at
# both scales. Memory is given as the resident size and as the proportional set size (Pss, from
# /proc/PID/smaps_rollup), in which a page mapped by n processes (a shared library, a window buffer the
# display server maps too) counts 1/n: the process's own cost. Never scans, never checks for updates.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-${OMBREVALTE_BUILD_DIR:-$root/build}}
runs=${2:-15}
probe=$build/benchmarks/app/ombrevalte_startup_probe
app=$build/src/app/ombrevalte
[ -x "$probe" ] || cmake --build "$build" --target ombrevalte_startup_probe ombrevalte >/dev/null

config=$(mktemp -d)
stop_all() {
    for pid in ${weston_pid:-} ${compositor_pid:-} ${bus_pid:-} ${wm_pid:-} ${xvfb_pid:-}; do
        kill "$pid" 2>/dev/null || true
    done
    rm -rf "$config"
}
trap stop_all EXIT
export XDG_CONFIG_HOME=$config

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }

measure() { # platform label
    local times=() cpus=() rss=() pss=()
    # One warm-up run fills the page cache.
    OMBREVALTE_PROBE_IDLE_MS=100 "$probe" --no-update-check >/dev/null 2>&1 || true
    for _ in $(seq "$runs"); do
        local start out
        start=$(date +%s%N)
        out=$(OMBREVALTE_PROBE_IDLE_MS=1500 "$probe" --no-update-check 2>/dev/null)
        local shown cpu kb
        shown=$(awk '/^SHOWN_REALTIME_NS/ {print $2}' <<<"$out")
        cpu=$(awk '/^SHOWN_CPU_US/ {print $2}' <<<"$out")
        cpus+=("$cpu")
        kb=$(awk '/^IDLE_RSS_KB/ {print $2}' <<<"$out")
        times+=($(( (shown - start) / 1000 )))
        rss+=("$kb")
        pss+=("$(awk '/^IDLE_PSS_KB/ {print $2}' <<<"$out")")
    done
    local t_med t_max c_med r_med p_med
    t_med=$(printf '%s\n' "${times[@]}" | median)
    c_med=$(printf '%s\n' "${cpus[@]}" | median)
    t_max=$(printf '%s\n' "${times[@]}" | sort -n | tail -1)
    r_med=$(printf '%s\n' "${rss[@]}" | median)
    p_med=$(printf '%s\n' "${pss[@]}" | median)
    printf '%-13s start-up to first shown window: median %.1f ms, worst %.1f ms, processor time %.1f ms (%d runs); idle (probe, 1.5 s): RSS %.1f MB, Pss %.1f MB\n' \
        "$1" "$(echo "$t_med/1000" | bc -l)" "$(echo "$t_max/1000" | bc -l)" "$(echo "$c_med/1000" | bc -l)" "$runs" \
        "$(echo "$r_med/1024" | bc -l)" "$(echo "$p_med/1024" | bc -l)"
}

# Idle resident memory of the real executable, read from outside after it has settled.
app_rss() {
    "$app" --no-update-check >/dev/null 2>&1 &
    local pid=$!
    sleep 3
    local kb pkb
    kb=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")
    pkb=$(awk '/^Pss:/ {print $2}' "/proc/$pid/smaps_rollup")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    printf '%-13s idle memory of ombrevalte after 3 s: RSS %.1f MB, Pss %.1f MB\n' "$1" "$(echo "$kb/1024" | bc -l)" \
        "$(echo "$pkb/1024" | bc -l)"
}

# Processor time and memory while the demonstration sits still on screen (animations running):
# 3 s to settle, then 10 s measured inside the process, with the grid alone and with a device's panel
# open over it; the median of three runs each. Goals: at most 2 % of one core under X and 3 % under a
# Wayland compositor at scale 1, 3 % and 4 % at scale 2; Pss under 80 MB at scale 1 and 130 MB at
# scale 2 under X, 100 MB and 150 MB under a Wayland compositor (frames on).
# A shared virtual machine's processor can run several times slower while its host is busy, and the
# processor time a process is charged then grows with it: each run goes on one processor, after a fixed
# piece of work on that same processor whose duration shows how fast it was (a few tens of ms when quiet).
speed_check() { # cpu
    local start
    start=$(date +%s%N)
    taskset -c "$1" awk 'BEGIN { for (i = 0; i < 2000000; i++) s += i % 7 }'
    echo $(( ($(date +%s%N) - start) / 1000000 ))
}

idle_cost() {
    local out cpu over kb
    local pin=$(( $(nproc) - 1 ))
    for view in grid panel; do
        local extra=() shares=() rss=() pss=() checks=()
        [ "$view" = panel ] && extra=(--select=192.168.1.24)
        for _ in 1 2 3; do
            local before
            before=$(speed_check "$pin")
            out=$(OMBREVALTE_PROBE_IDLE_MS=3000 OMBREVALTE_PROBE_CPU_MS=10000 taskset -c "$pin" "$probe" \
                --no-update-check --demo "${extra[@]}" 2>/dev/null)
            cpu=$(awk '/^IDLE_CPU_US/ {print $2}' <<<"$out")
            over=$(awk '/^IDLE_CPU_US/ {print $4}' <<<"$out")
            kb=$(awk '/^IDLE_RSS_KB/ {print $2}' <<<"$out")
            checks+=("$before/$(speed_check "$pin")")
            shares+=("$(echo "$cpu/($over*10)" | bc -l)")
            rss+=("$kb")
            pss+=("$(awk '/^IDLE_PSS_KB/ {print $2}' <<<"$out")")
        done
        printf '%-13s demonstration (%s) at rest, 3 × 10 s: median %.2f %% of one core (%s; speed checks before/after %s ms), RSS %.1f MB, Pss %.1f MB\n' \
            "$1" "$view" "$(printf '%s\n' "${shares[@]}" | median)" \
            "$(printf '%.2f ' "${shares[@]}" | sed 's/ $//')" "${checks[*]}" \
            "$(echo "$(printf '%s\n' "${rss[@]}" | median)/1024" | bc -l)" \
            "$(echo "$(printf '%s\n' "${pss[@]}" | median)/1024" | bc -l)"
    done
}

# Instructions executed until the window is shown: repeatable whatever else the machine is doing.
instructions() {
    command -v valgrind >/dev/null || return 0
    local out
    out=$(mktemp)
    OMBREVALTE_PROBE_IDLE_MS=10 valgrind --tool=callgrind --callgrind-out-file="$out" "$probe" --no-update-check \
        >/dev/null 2>&1 || true
    local ir
    ir=$(awk '/^summary:/ {print $2}' "$out")
    rm -f "$out"
    printf '%-13s instructions from process start to the shown window (and 10 ms more): %.1f million\n' "$1" \
        "$(echo "$ir/1000000" | bc -l)"
}

echo "Ombrevalte start-up benchmark (goals: < 300 ms to the first shown window; at rest, Pss < 80 MB (< 130 MB at scale 2) under X and < 100 MB (< 150 MB) under Wayland, at most 2 % of a core under X and 3 % under Wayland (3 % and 4 % at scale 2))"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
QT_QPA_PLATFORM=offscreen measure offscreen
QT_QPA_PLATFORM=offscreen app_rss offscreen
QT_QPA_PLATFORM=offscreen idle_cost offscreen
QT_QPA_PLATFORM=offscreen instructions offscreen
if command -v Xvfb >/dev/null; then
    # The server picks a free display number and writes it to descriptor 3: no clash with other servers.
    Xvfb -displayfd 3 -screen 0 3840x2160x24 -nolisten tcp 3>"$config/display" >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do [ -s "$config/display" ] && break; sleep 0.1; done
    display=:$(head -n 1 "$config/display")
    # A window manager, as on a desktop, when one is installed.
    if command -v openbox >/dev/null; then
        DISPLAY=$display HOME=$config openbox >/dev/null 2>&1 &
        wm_pid=$!
        sleep 0.5
    fi
    DISPLAY=$display QT_QPA_PLATFORM=xcb measure xcb
    DISPLAY=$display QT_QPA_PLATFORM=xcb app_rss xcb
    DISPLAY=$display QT_QPA_PLATFORM=xcb idle_cost xcb
    DISPLAY=$display QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=2 idle_cost xcb/scale2
fi
# weston with its headless back end, compositing with OpenGL as on a desktop (Mesa's software
# rasteriser where there is no graphics processor), or with pixman where OpenGL cannot start. Which one
# matters: pixman holds a window's last buffer until the next one comes, and Qt then copies the whole
# window into a fresh buffer before each repaint. WESTON_RENDERERS="pixman" measures with pixman alone.
start_weston() { # renderer option
    runtime=$config/runtime-${1#--use-}
    mkdir -m 700 "$runtime"
    XDG_RUNTIME_DIR=$runtime weston --config="$config/weston.ini" --backend=headless-backend.so "$1" \
        --width=3840 --height=2160 --socket=wayland-bench --idle-time=0 >"$config/weston.log" 2>&1 &
    weston_pid=$!
    for _ in $(seq 100); do
        kill -0 "$weston_pid" 2>/dev/null || return 1
        [ -S "$runtime/wayland-bench" ] && sleep 0.5 && kill -0 "$weston_pid" 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}
if command -v weston >/dev/null; then
    # No panel, and no blanking of an idle output, which would stop the frames.
    printf '[core]\nidle-time=0\n[shell]\npanel-position=none\n' >"$config/weston.ini"
    renderer=
    for name in ${WESTON_RENDERERS:-gl pixman}; do
        if start_weston "--use-$name"; then renderer=$name; break; fi
        kill "$weston_pid" 2>/dev/null || true
    done
    if [ -n "$renderer" ]; then
        export XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=wayland-bench
        QT_QPA_PLATFORM=wayland measure "weston/$renderer"
        QT_QPA_PLATFORM=wayland app_rss "weston/$renderer"
        QT_QPA_PLATFORM=wayland idle_cost "weston/$renderer"
        QT_QPA_PLATFORM=wayland QT_SCALE_FACTOR=2 idle_cost "weston/$renderer/2"
    else
        echo "weston did not start:" >&2
        tail -5 "$config/weston.log" >&2
    fi
fi

# GNOME's and KDE's compositors, each on a session bus of its own (they register names there; the
# application keeps the caller's), the application started as their sessions start it.
start_bus() { # name
    bus_socket=$config/bus-$1
    dbus-daemon --session --nofork --nopidfile --address="unix:path=$bus_socket" >/dev/null 2>&1 &
    bus_pid=$!
    for _ in $(seq 100); do [ -S "$bus_socket" ] && return 0; sleep 0.1; done
    return 1
}
wait_socket() { # pid runtime
    for _ in $(seq 150); do
        kill -0 "$1" 2>/dev/null || return 1
        [ -S "$2/wayland-bench" ] && sleep 0.5 && kill -0 "$1" 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}
stop_compositor() {
    for pid in ${compositor_pid:-} ${bus_pid:-}; do kill "$pid" 2>/dev/null || true; done
    compositor_pid= bus_pid=
}
start_desktop() { # mutter | kwin
    runtime=$config/runtime-$1
    mkdir -m 700 "$runtime"
    start_bus "$1" || return 1
    if [ "$1" = mutter ]; then
        XDG_RUNTIME_DIR=$runtime DBUS_SESSION_BUS_ADDRESS=unix:path=$bus_socket mutter --headless --wayland --no-x11 \
            --virtual-monitor 3840x2160 --wayland-display=wayland-bench >"$config/mutter.log" 2>&1 &
    else
        # The packaged kwin_wayland carries a file capability that a container may refuse: a copy runs
        # (kwin's own platform plugin starts only in a program of that name).
        local program
        program=$(command -v kwin_wayland)
        if ! "$program" --version >/dev/null 2>&1; then
            mkdir -p "$config/kwin" && cp "$program" "$config/kwin/kwin_wayland" && program=$config/kwin/kwin_wayland
        fi
        XDG_RUNTIME_DIR=$runtime DBUS_SESSION_BUS_ADDRESS=unix:path=$bus_socket "$program" --virtual --width 3840 \
            --height 2160 --socket wayland-bench --no-lockscreen --no-global-shortcuts >"$config/kwin.log" 2>&1 &
    fi
    compositor_pid=$!
    wait_socket "$compositor_pid" "$runtime"
}
# weston has had its turn: it would only take the processor from the next ones.
[ -n "${weston_pid:-}" ] && kill "$weston_pid" 2>/dev/null && weston_pid=
for desktop in mutter kwin; do
    program=$desktop
    [ "$desktop" = kwin ] && program=kwin_wayland
    command -v "$program" >/dev/null && command -v dbus-daemon >/dev/null || continue
    if start_desktop "$desktop"; then
        (
            unset QT_QPA_PLATFORM DISPLAY
            export XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=wayland-bench XDG_SESSION_TYPE=wayland
            if [ "$desktop" = mutter ]; then export XDG_CURRENT_DESKTOP=GNOME; else export XDG_CURRENT_DESKTOP=KDE; fi
            measure "$desktop"
            app_rss "$desktop"
            idle_cost "$desktop"
            QT_SCALE_FACTOR=2 idle_cost "$desktop/2"
        )
    else
        echo "$desktop did not start:" >&2
        tail -5 "$config/$desktop.log" >&2
    fi
    stop_compositor
done
