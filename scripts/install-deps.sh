#!/bin/sh
# Installs the Debian packages that building, running and testing need, and
# nothing when all of them are there.
set -eu

packages="
  cmake g++ make pkg-config
  libgtk2.0-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth openbox xdotool x11-utils x11-apps libx11-dev libxtst-dev imagemagick
  gputils desktop-file-utils groff-base
  gpsim binutils-avr gcc-avr avr-libc avra cc65 pasmo z80asm sdcc
"

missing=""
for p in $packages; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = installed ] || missing="$missing $p"
done
[ -z "$missing" ] && exit 0

echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
# shellcheck disable=SC2086
$sudo apt-get install -y -qq $missing
