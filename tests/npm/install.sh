#!/bin/sh
# The npm packages the tests run (MicroPython), at the versions the lock
# file names, into BUILD/npm. Without npm there is nothing to install: the
# tests that need it say so and skip.
set -eu
source_dir=$1
target=$2/npm
command -v npm >/dev/null 2>&1 || { echo "npm is not installed: the MicroPython tests will skip"; exit 0; }
mkdir -p "$target"
if cmp -s "$source_dir/tests/npm/package-lock.json" "$target/package-lock.json" &&
   [ -f "$target/node_modules/@micropython/micropython-webassembly-pyscript/micropython.mjs" ]; then
  exit 0
fi
cp "$source_dir/tests/npm/package.json" "$source_dir/tests/npm/package-lock.json" "$target/"
cd "$target"
npm ci --no-audit --no-fund --loglevel=error
