# Installs the Debian packages named as arguments when any of them is missing: through
# apt-get as root, through sudo otherwise. Sourced by the other scripts.
need_packages() {
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing Debian packages: ${missing[*]}"
    local run=()
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1; then
            run=(sudo)
        else
            echo "These Debian packages are missing and neither root nor sudo is available to install them: ${missing[*]}" >&2
            exit 1
        fi
    fi
    # Standard input stays untouched: what the user types ahead is for the program, not for
    # the package scripts.
    "${run[@]}" apt-get update -qq </dev/null
    "${run[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
}

# The formatter, one version for every release, as versions format the same source differently:
# Debian 13 has clang-format 19, and so does Debian 12's own archive (19.1.7-3~deb12u1).
FORMAT_PACKAGES=(clang-format-19)
FORMATTER=clang-format-19
# The fuzz targets' compiler: the release's own clang and its libFuzzer run time, by the names
# that stand for the release's default version (14 on Debian 12, 19 on Debian 13).
FUZZ_PACKAGES=(clang libclang-rt-dev)
# What building the Windows program takes: the cross compiler and nlohmann/json, nothing else.
BUILD_PACKAGES=(cmake make g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 nlohmann-json3-dev)
# What running it under Wine from the scripts takes.
WINE_PACKAGES=(wine wine64 python3)
# Every name below is one that Debian 12 (bookworm) and Debian 13 (trixie) both have, so one
# list serves both releases.
#
# What the tests take on top: the host compiler, googletest, a console for the loop, the
# Python modules that read the .exe's resources and draw the screens, and the formatter.
TEST_PACKAGES=(g++ googletest tmux python3-pefile python3-rich "${FORMAT_PACKAGES[@]}")
# What bench/run takes on top of the tests' packages: the whole-process timer and Google
# Benchmark for the micro-benchmarks (strace, for --count-calls, it asks for only then).
BENCH_PACKAGES=(hyperfine libbenchmark-dev)
