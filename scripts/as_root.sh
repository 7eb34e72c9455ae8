# Sourced by the scripts that install Debian packages: sets as_root to the
# words that run apt-get as root (nothing for root, sudo otherwise), or ends
# the script saying what is missing and why it cannot be installed. The caller
# sets missing_words to what is missing (". FILE ARGS" passes no arguments in
# every sh).
# sudo drops the environment: DEBIAN_FRONTEND goes through env.
export DEBIAN_FRONTEND=noninteractive
if [ "$(id -u)" -eq 0 ]; then
  as_root=""
else
  as_root="sudo env DEBIAN_FRONTEND=noninteractive"
  if ! command -v sudo >/dev/null 2>&1; then
    echo "$missing_words" >&2
    echo "Installing them needs root: sudo is not installed. Run this as root, or install" >&2
    echo "sudo and give your user the right to run apt-get with it." >&2
    exit 1
  fi
  if ! sudo -v; then
    echo "$missing_words" >&2
    echo "sudo refused: your user needs the right to run apt-get with sudo, or run this as root." >&2
    exit 1
  fi
fi
