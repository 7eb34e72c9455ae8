# Sourced by the converter's shell tests: a temporary folder removed at exit,
# and fail(), which ends the test with its message.
set -eu
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
