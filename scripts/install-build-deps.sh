#!/bin/sh
# Installs the build dependencies that debian/control declares, with the
# compiler and dpkg-dev, so that the Debian packages can be built; nothing
# when all of them are there.
set -eu
cd "$(dirname "$0")/.."
if command -v dpkg-checkbuilddeps >/dev/null && dpkg-checkbuilddeps 2>/dev/null; then
  exit 0
fi

echo "Installing the build dependencies of debian/control"
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get build-dep -y -qq --no-install-recommends ./
