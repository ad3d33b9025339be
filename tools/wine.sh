# Runs 32-bit Windows programs in a Wine prefix and on a display of our own, and ends both when
# the script does. Sourced by ./dev after setup.sh.

wine_home=$build/wine
wine_loader=/usr/lib/wine/wine
wine_server=/usr/lib/wine/wineserver64
display_pid=

windows_path() {
    local path
    path=$(realpath -- "$1")
    printf 'Z:%s\n' "${path//\//\\}"
}

# For kernels that run no 32-bit code. Wine starts every child process through the file "wine"
# beside its own executable, so it runs from a private tree in which that file calls qemu.
use_emulator() {
    local tree=$wine_home/emulator
    wine_loader=$tree/lib/wine/wine
    [ ! -x "$wine_loader" ] || return 0

    # Debian 12's own qemu takes 40 seconds to start a process and crashes at random.
    stage 'This kernel runs no 32-bit code: fetching qemu-user from the backports'
    rm -rf "$tree" "$downloads"/qemu-user*
    fetch_with_apt deb bookworm-backports download qemu-user/bookworm-backports
    quietly dpkg -x "$downloads"/qemu-user_*.deb "$downloads/qemu-user"

    mkdir -p "$tree/lib/wine" "$tree/share"
    mv "$downloads/qemu-user/usr/bin/qemu-i386" "$tree/lib/wine/"
    rm -rf "$downloads"/qemu-user*
    cp /usr/lib/wine/wine "$tree/lib/wine/loader"
    ln -s "$wine_server" "$tree/lib/wine/wineserver"
    ln -s /usr/lib/i386-linux-gnu "$tree/lib/i386-linux-gnu"
    ln -s /usr/share/wine "$tree/share/wine"
    cat >"$wine_loader" <<'SCRIPT'
#!/bin/sh
WINELOADERNOEXEC=1 exec "${0%/*}/qemu-i386" -0 "$0" "${0%/*}/loader" "$@"
SCRIPT
    chmod +x "$wine_loader"
}

start_display() {
    local number cookie ready=$wine_home/display-ready
    cookie=$(mcookie)
    export XAUTHORITY=$wine_home/Xauthority
    rm -f "$XAUTHORITY" "$ready"
    # The server takes the cookie under any display number; the clients need the real one.
    quietly xauth add :0 . "$cookie"
    mkfifo "$ready"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset -auth "$XAUTHORITY" \
        3>"$ready" >"$wine_home/display.log" 2>&1 &
    display_pid=$!
    read -r -t 60 number <"$ready" || fail "the display did not start; see $wine_home/display.log"
    export DISPLAY=:$number
    quietly xauth add "$DISPLAY" . "$cookie"
}

stop_wine() {
    "$wine_server" -k 2>/dev/null || true
    "$wine_server" -w || true
    if [ -n "$display_pid" ]; then
        kill "$display_pid" 2>/dev/null || true
        wait "$display_pid" || true
    fi
}

start_wine() {
    install_packages wine wine64 wine32:i386 fonts-wine xvfb xauth
    mkdir -p "$wine_home/home"
    exec {wine_lock}>"$wine_home/lock"
    flock -n "$wine_lock" || { stage 'Waiting for another ./dev to finish' && flock "$wine_lock"; }
    "$wine_loader" --version >/dev/null 2>&1 || use_emulator

    # Wine links the prefix to folders of $HOME and writes caches there.
    export HOME=$wine_home/home WINEPREFIX=$wine_home/prefix WINEARCH=win32
    unset XDG_CACHE_HOME XDG_CONFIG_HOME XDG_DATA_HOME
    export LC_ALL=C.UTF-8 WINEDEBUG=${WINEDEBUG:--all}
    # The device hosts are not needed and crash under emulation; the rest would open dialogs.
    export WINEDLLOVERRIDES='mscoree,mshtml,winemenubuilder.exe,winedevice.exe,plugplay.exe,winedbg.exe='
    ulimit -c 0

    stop_wine # of a run that was killed
    trap stop_wine EXIT
    # Without the lock, which a process that outlived us would otherwise hold for ever.
    start_display {wine_lock}>&-
    boot_prefix {wine_lock}>&-
}

boot_prefix() {
    if [ ! -f "$wine_home/prefix.done" ]; then
        stage 'Creating the Wine prefix'
        rm -rf "$WINEPREFIX"
        quietly timeout --foreground 600 "$wine_loader" wineboot -i
        quietly timeout --foreground 600 "$wine_server" -w
        touch "$wine_home/prefix.done"
    fi
    # Started apart from the program, Wine's own processes don't keep its output pipe open.
    quietly "$wine_server" -p
    quietly timeout --foreground 600 "$wine_loader" wineboot
}

# Usage: run_under_wine SECONDS PROGRAM [ARGUMENT...]
run_under_wine() {
    timeout --foreground --kill-after=10 "$1" "$wine_loader" "${@:2}" </dev/null {wine_lock}>&-
}
