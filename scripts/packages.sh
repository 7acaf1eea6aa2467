# Debian packages the project needs, and a check that installs them.
# Sourced by start.sh and test.sh.

BUILD_PACKAGES="cmake ninja-build g++ pkg-config libncurses-dev"
TEST_PACKAGES="libgtest-dev libgmock-dev tmux mame-tools clang libclang-rt-14-dev libbenchmark-dev groff-base man-db mandoc"

# Installs the missing packages of the list given, through apt-get when run
# as root; otherwise prints the exact apt-get line and fails.
ensure_packages() {
    missing=""
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing="$missing $package"
        fi
    done
    [ -z "$missing" ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing:$missing"
        apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing >/dev/null
    else
        echo "These packages are missing. Install them with:" >&2
        echo "  sudo apt-get install -y$missing" >&2
        return 1
    fi
}
