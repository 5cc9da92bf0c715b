# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by scripts/run, scripts/test, scripts/bench and scripts/fuzz.
# Installs the Debian packages that are missing, and only those.

qve_root() { cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd; }

qve_need_packages() {
    local missing=()
    local p
    for p in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$p")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing missing Debian packages: ${missing[*]}"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1; then
            sudo="sudo"
        else
            echo "These packages are missing and this is not root: ${missing[*]}" >&2
            return 1
        fi
    fi
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# What building and running the editor needs.
QVE_BUILD_PACKAGES=(g++ cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
    qt6-translations-l10n fonts-ipafont-gothic qt6-qpa-plugins)
# What the tests need on top: an X server for the smoke tests, tools to find and
# drive its windows, a window manager that closes a window as a user does, the
# tools that set and show ACLs and extended attributes for the file-boundary
# tests, man to read the manual pages, clang-format to keep the sources in the
# project's format, reuse to check that every file names its licence, and a
# D-Bus session with the AT-SPI bus and its Python client to read the window
# as a screen reader does, and ImageMagick to compare a window with its
# screenshot and read a saved picture.
QVE_TEST_PACKAGES=(xvfb xauth x11-utils xdotool openbox wmctrl libbenchmark-dev acl attr man-db
    clang-format reuse at-spi2-core dbus-x11 python3-pyatspi imagemagick)

# What building and checking the Debian package needs: CPack's dpkg-shlibdeps,
# lintian, and the validators of the desktop entry and the metainfo.
QVE_PACKAGE_PACKAGES=(dpkg-dev file fakeroot lintian desktop-file-utils appstream shared-mime-info)

# A C locale with a decimal comma, for the test that proves the number
# conversions ignore the desktop's locale.
qve_need_comma_locale() {
    if locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
        return 0
    fi
    qve_need_packages locales
    echo "Generating the de_DE.UTF-8 locale for the locale test"
    localedef -i de_DE -f UTF-8 de_DE.UTF-8 2>/dev/null || echo "could not generate de_DE.UTF-8; the locale test switches only the C++ locale"
}
