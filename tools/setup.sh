#!/bin/sh
# Installs every Debian package the project needs. Idempotent and quiet when all is present.
set -e
PKGS="build-essential cmake pkg-config libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev zlib1g-dev libbox2d-dev libtinyxml2-dev librsvg2-bin \
nlohmann-json3-dev libglm-dev libstb-dev libimgui-dev libgtest-dev libgmock-dev googletest \
libbenchmark-dev xvfb xdotool fonts-dejavu-core python3 time clang libclang-rt-dev"
missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
echo "setup: installing$missing"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends $missing >/dev/null
