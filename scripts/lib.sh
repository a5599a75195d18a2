# Shared by the scripts: configure and build one build folder.
OV_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
OV_JOBS="${OV_JOBS:-$(nproc)}"

ov_setup_if_needed() {
    if [ -z "${OV_SKIP_SETUP:-}" ]; then
        "$OV_ROOT/scripts/setup"
    fi
}

# ov_build DIR [cmake args...]
ov_build() {
    local dir="$1"; shift
    cmake -S "$OV_ROOT" -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir" -j "$OV_JOBS"
}
