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
missing_words="The build dependencies of debian/control are not all installed."
. ./scripts/as_root.sh
$as_root apt-get update -qq
$as_root apt-get build-dep -y -qq --no-install-recommends ./
