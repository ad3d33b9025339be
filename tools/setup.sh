# Sets up the compiler and the libraries. Sourced by ./dev, which defines $root and $build.
# Every step looks for its own result first, so it costs nothing the second time.

libraries=$build/libraries
downloads=$build/downloads

stage() { printf '==> %s\n' "$*" >&2; }

fail() {
    printf 'dev: %s\n' "$*" >&2
    exit 1
}

# Runs a command and shows its output only when it fails.
quietly() {
    local log=$build/last-step.log
    mkdir -p "$build"
    "$@" >"$log" 2>&1 </dev/null && return
    cat "$log" >&2
    fail "this step failed: $*"
}

is_debian_12() { grep -qsx 'VERSION_CODENAME=bookworm' /etc/os-release; }

as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        quietly "$@"
    else
        command -v sudo >/dev/null || fail "sudo is missing; run this as root: $*"
        quietly sudo "$@"
    fi
}

install_packages() {
    local package missing=()
    for package; do
        [ "$(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null)" = installed ] ||
            missing+=("$package")
    done
    [ ${#missing[@]} -gt 0 ] || return 0
    is_debian_12 ||
        fail "the set-up needs Debian 12 (a container will do). Missing packages: ${missing[*]}"

    stage "Installing ${missing[*]}"
    [[ ${missing[*]} != *:i386* ]] || as_root dpkg --add-architecture i386
    as_root apt-get update
    as_root env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y --no-install-recommends "${missing[@]}"
}

debian_mirror() {
    apt-get indextargets --format '$(REPO_URI)' 'Codename: bookworm' 'Label: Debian' | sed -n 1p
}

# Runs apt-get in $downloads with one source of our own, leaving the machine's lists alone.
# Usage: fetch_with_apt deb|deb-src SUITE APT_GET_ARGUMENT...
fetch_with_apt() {
    local type=$1 suite=$2 state=$downloads/apt-$1-$2
    shift 2
    is_debian_12 || fail "the set-up needs Debian 12 (a container will do) to run: apt-get $*"
    [ -n "$(debian_mirror)" ] || as_root apt-get update
    [ -n "$(debian_mirror)" ] || fail 'apt knows no Debian 12 mirror'

    mkdir -p "$state/lists/partial" "$state/parts"
    printf '%s [arch=%s signed-by=%s] %s %s main\n' "$type" "$(dpkg --print-architecture)" \
        /usr/share/keyrings/debian-archive-keyring.gpg "$(debian_mirror)" "$suite" \
        >"$state/sources.list"
    local apt=(env -C "$downloads" apt-get -o Dir::Etc::SourceList="$state/sources.list"
        -o Dir::Etc::SourceParts="$state/parts" -o Dir::State::Lists="$state/lists"
        -o Dir::Cache="$state")
    quietly "${apt[@]}" update --error-on=any
    quietly "${apt[@]}" "$@"
}

# Leaves a Debian source package, verified and patched, in $downloads/NAME.
fetch_source() {
    rm -rf "${downloads:?}/$1" "$downloads/$1"_*
    fetch_with_apt deb-src bookworm source --download-only "$1"
    quietly dpkg-source -x "$downloads/$1"_*.dsc "$downloads/$1"
}

# Usage: configure_for_windows SOURCE_FOLDER BUILD_FOLDER [CMAKE_ARGUMENT...]
configure_for_windows() {
    cmake -G Ninja -S "$1" -B "$2" --toolchain "$root/cmake/mingw-i686.cmake" \
        -DCMAKE_FIND_ROOT_PATH="$libraries" -DCMAKE_PREFIX_PATH="$libraries" "${@:3}"
}

# Usage: install_library NAME SOURCE_FOLDER [CMAKE_ARGUMENT...]
install_library() {
    local objects=$downloads/$1-objects
    rm -rf "$objects"
    quietly configure_for_windows "$2" "$objects" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$libraries" "${@:3}"
    quietly cmake --build "$objects" --target install
    touch "$libraries/$1.done"
}

set_up_compiler() {
    # gcc, make and tcl generate SQLite's one-file form.
    install_packages g++-mingw-w64-i686-posix cmake ninja-build googletest \
        dpkg-dev gcc libc6-dev make tcl

    if [ ! -f "$libraries/sqlite.done" ]; then
        stage 'Fetching and building SQLite'
        fetch_source sqlite3
        quietly env -C "$downloads/sqlite3" sh -c 'sh ./configure && make sqlite3.c'
        install_library sqlite "$root/cmake/sqlite" -DSQLITE_SOURCE_DIR="$downloads/sqlite3"
    fi
    if [ ! -f "$libraries/pugixml.done" ]; then
        stage 'Fetching and building pugixml'
        fetch_source pugixml
        install_library pugixml "$downloads/pugixml" -DPUGIXML_NO_XPATH=ON -DPUGIXML_NO_STL=ON
    fi
    if [ ! -f "$libraries/googletest.done" ]; then
        stage 'Building GoogleTest'
        install_library googletest /usr/src/googletest
    fi
}
