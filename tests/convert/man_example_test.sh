#!/bin/sh
# Runs the Makefile example of the converter's manual page with the built
# converter: the check passes on a fresh export and fails once the font has
# changed, because the example makes nothing before checking.
# Usage: man_example_test.sh SOURCE_DIR BUILD_DIR
src=$1
build=$2
. "$src/tests/convert/test_lib.sh"

# The first no-fill block of EXAMPLES, with the roff escapes undone.
awk '/^\.SH EXAMPLES/ { section = 1 }
     section && /^\.nf/ { inside = 1; next }
     inside && /^\.fi/ { exit }
     inside && /^\.(RS|RE)/ { next }
     inside { gsub(/\\-/, "-"); gsub(/\\&/, ""); print }' "$src/data/glimmerdot-convert.1" >"$tmp/Makefile"
grep -q 'glimmerdot-convert check' "$tmp/Makefile" || fail "no Makefile example with a check in the manual page"

cd "$tmp"
head -c 1024 /dev/zero >font.chr
PATH="$build:$PATH"
export PATH
make -s glyphs.inc check-font >make.log 2>&1 || fail "make failed: $(cat make.log)"

# Glyph 10 changes; the committed export is stale now, and make must not remake it.
printf 'x' | dd of=font.chr bs=1 seek=80 conv=notrunc 2>/dev/null
touch -d '+1 second' font.chr
if make -s check-font >check.log 2>&1; then fail "check-font passed on a stale export"; fi
grep -qw 10 check.log || fail "check-font did not name glyph 10: $(cat check.log)"
echo "manual page example: the check passes on a fresh export and fails on a stale one"
