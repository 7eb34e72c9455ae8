#!/bin/sh
# Builds the Debian packages from a copy of the source, so that the work tree
# gets none of the build's files; the packages, the .buildinfo and the .changes
# land in OUT_DIR. The build dependencies must be installed (make deb does it).
# Usage: build-deb.sh OUT_DIR
set -eu
out=${1:?usage: build-deb.sh OUT_DIR}
src=$(cd "$(dirname "$0")/.." && pwd)

mkdir -p "$out"
out=$(cd "$out" && pwd)
version=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)
copy=$out/glimmerdot-$version
rm -rf "$copy"
mkdir "$copy"
if git -C "$src" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  # The files git knows and the new ones it does not ignore, as they are now.
  (cd "$src" && git ls-files -z --cached --others --exclude-standard |
    xargs -0 sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh |
    tar --null -T - -cf -) | tar -xf - -C "$copy"
else
  # An unpacked source without git: all of it but the build folders.
  (cd "$src" && tar --exclude=./build --exclude='./build-*' --exclude='./obj-*' -cf - .) |
    tar -xf - -C "$copy"
fi

(cd "$copy" && dpkg-buildpackage -us -uc -b)
rm -rf "$copy"
ls "$out"/*.deb
