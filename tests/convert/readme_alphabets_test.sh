#!/bin/sh
# Runs the worked example of the README's "Fonts beyond ASCII" with the built
# converter: the C array of 256 glyphs compiles and holds both sheets, the
# preview is the pangram's 42 letters, and kbd reads the console font's table.
# Usage: readme_alphabets_test.sh SOURCE_DIR BUILD_DIR
src=$1
build=$2
. "$src/tests/convert/test_lib.sh"

# The first sh block of that section.
awk '/^### Fonts beyond ASCII/ { section = 1 }
     section && /^```sh$/ { inside = 1; next }
     inside && /^```$/ { exit }
     inside { print }' "$src/README.md" >"$tmp/example.sh"
grep -q 'to-psf' "$tmp/example.sh" || fail "no worked example with to-psf in README.md"

cd "$tmp"
PATH="$build:$PATH"
export PATH
sh -e example.sh >example.log 2>&1 || fail "the example failed: $(cat example.log)"
[ "$(wc -c <koi.chr)" -eq 1024 ] && [ "$(wc -c <koi-up.chr)" -eq 1024 ] || fail "the sheets are not 1024 bytes each"
grep -q "^#define KOI_COUNT 256$" koi.c || fail "koi.c does not hold 256 glyphs"
grep -q "/\* 0xC1 'а' \*/$" koi.c || fail "koi.c does not name 0xC1 as 'а'"
cat >main.c <<'C'
#include <stdint.h>
#include <stdio.h>
extern const uint8_t koi[256][8];
int main(void) { fwrite(koi, 1, sizeof koi, stdout); return 0; }
C
gcc -std=c99 -Wall -Wextra -pedantic -Werror main.c koi.c -o dump || fail "koi.c does not compile cleanly"
./dump >dumped.bin
cat koi.chr koi-up.chr | cmp -s - dumped.bin || fail "the compiled array is not the two sheets"
[ "$(identify -format '%m %wx%h' pangram.png)" = "PNG 672x16" ] || fail "pangram.png is not 42 glyphs at scale 2"
gzip -dc koi.psf.gz >koi.psf || fail "koi.psf.gz is not gzip"
psfgettable koi.psf - | grep -q "^0x0f6	U+0416$" || fail "psfgettable does not find 'Ж' (U+0416) at 0xF6"
echo "readme alphabets example: C array of both sheets, the pangram preview and the console font's table"
