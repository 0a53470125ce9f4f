# Installs the Debian packages a command needs. Sourced by run.sh and test.sh.
# As root, missing packages are installed with apt-get; otherwise the one
# apt-get line to run is printed and the script stops.

KORVANIX_BUILD_PACKAGES="cmake make g++ pkg-config qt6-base-dev libgl-dev libjpeg-dev libxcb1-dev"
KORVANIX_TEST_PACKAGES="git ccache llvm mandoc librsvg2-bin clang-format clang libclang-rt-14-dev libgtest-dev libgmock-dev libbenchmark-dev \
xvfb xauth xdotool x11-apps x11-utils openbox imagemagick python3-pil python3-gi gir1.2-gdkpixbuf-2.0 \
libgdk-pixbuf2.0-bin desktop-file-utils dpkg-dev file lintian appstream dbus at-spi2-core python3-pyatspi \
weston qt6-wayland hyperfine bindfs fuse3 python3-fusepy \
orca speech-dispatcher speech-dispatcher-espeak-ng speech-dispatcher-audio-plugins espeak-ng libao4 procps"

ensure_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq || true
        apt-get install -y -qq --no-install-recommends "${missing[@]}"
    else
        echo "Missing packages. Run as root:" >&2
        echo "  apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
}
