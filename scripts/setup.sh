# Shared set-up for ./play and ./test: installs the Debian packages the build needs.
# Sourced, not run. Installs through apt-get (through sudo when not root); when it cannot,
# prints the exact command and stops.

RS_PACKAGES_BUILD=(cmake ninja-build g++ pkg-config libsdl2-dev libsqlite3-dev librecast-dev
                   libstb-dev zlib1g-dev libgl-dev libegl-dev libgl1-mesa-dri fonts-dejavu-core)
# scripts/install-test validates the desktop entry and the AppStream metainfo, and cpack works out
# the .deb's dependencies with dpkg-shlibdeps.
RS_PACKAGES_TEST=(libgtest-dev libgmock-dev libbenchmark-dev desktop-file-utils appstream dpkg-dev)
# scripts/kill-test checks the final store with SQLite's own command; scripts/bench reads the
# benchmarks' JSON answers with jq.
RS_PACKAGES_BENCH=(sqlite3 jq)

rs_missing_packages() {
    local p missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    echo "${missing[@]}"
}

rs_ensure_packages() {
    local missing
    missing=$(rs_missing_packages "$@")
    [ -z "$missing" ] && return 0
    echo "roadside: installing Debian packages: $missing"
    local apt=(apt-get install -y --no-install-recommends $missing)
    local env=(env DEBIAN_FRONTEND=noninteractive)
    if [ "$(id -u)" -eq 0 ]; then
        "${env[@]}" apt-get update -qq >/dev/null 2>&1 || true
        "${env[@]}" "${apt[@]}" || { echo "roadside: apt-get failed; run: ${apt[*]}" >&2; exit 1; }
    elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
        sudo "${env[@]}" apt-get update -qq >/dev/null 2>&1 || true
        sudo "${env[@]}" "${apt[@]}" || { echo "roadside: apt-get failed; run: sudo ${apt[*]}" >&2; exit 1; }
    else
        echo "roadside: these Debian packages are missing: $missing" >&2
        echo "roadside: install them with:  sudo apt-get install -y $missing" >&2
        exit 1
    fi
}

rs_generator() {
    if command -v ninja >/dev/null 2>&1; then echo "-G Ninja"; fi
}

# RS_JOBS overrides the job count (several builds sharing one machine).
rs_jobs() {
    if [[ -n "${RS_JOBS:-}" ]]; then echo "$RS_JOBS"; else nproc 2>/dev/null || echo 2; fi
}
