#!/usr/bin/env bash
# Installs every Debian package that building and testing the plug-in needs. Idempotent; run as
# root (or through sudo). Only packages that are missing are installed.
#
#   scripts/install-dependencies.sh            the Linux build and its tests
#   scripts/install-dependencies.sh --windows  also the MinGW-w64 cross toolchain and Wine
set -euo pipefail

# Compilers, build tools and test tools (openbox: the window manager of the test that keeps the
# save dialog in front of the host's window).
BUILD_PACKAGES="build-essential cmake ninja-build pkg-config git ca-certificates python3 clang libclang-rt-14-dev clang-format"
TEST_PACKAGES="libgtest-dev libbenchmark-dev xvfb xauth libxtst-dev openbox"
# Debian's JUCE and the system libraries it links instead of its bundled copies.
JUCE_PACKAGES="juce-modules-source libpng-dev libjpeg-dev zlib1g-dev libfreetype-dev libfontconfig1-dev \
 libx11-dev libxext-dev libxinerama-dev libxrandr-dev libxcursor-dev libxcomposite-dev libasound2-dev"
# The font JUCE falls back to when a typeface cannot be found.
FONT_PACKAGES="fonts-dejavu-core"
# Only for regenerating the committed fonts and images (scripts/make-fonts.sh also needs npm).
ASSET_PACKAGES="fonts-jetbrains-mono woff2 python3-fonttools python3-numpy python3-pil"
# Only with --windows: the MinGW-w64 cross compiler (posix threads), zlib for MinGW, GoogleTest
# sources for the cross-built tests, dpkg-dev for fetching libpng and libjpeg sources, and Wine.
WINDOWS_PACKAGES="g++-mingw-w64-x86-64-posix libz-mingw-w64-dev googletest dpkg-dev wine wine64"

wanted="$BUILD_PACKAGES $TEST_PACKAGES $JUCE_PACKAGES $FONT_PACKAGES $ASSET_PACKAGES"
for arg in "$@"; do
    case "$arg" in
        --windows) wanted="$wanted $WINDOWS_PACKAGES" ;;
        *) echo "install-dependencies: unknown option $arg" >&2; exit 2 ;;
    esac
done

missing=()
for package in $wanted; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    echo "install-dependencies: everything is installed"
    exit 0
fi

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
echo "install-dependencies: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
for attempt in 1 2 3; do
    if $SUDO apt-get update -q && $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"; then
        exit 0
    fi
    echo "install-dependencies: apt-get failed (attempt $attempt), retrying" >&2
    sleep $((attempt * 10))
done
echo "install-dependencies: could not install ${missing[*]}" >&2
exit 1
