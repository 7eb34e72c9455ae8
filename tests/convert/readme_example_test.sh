#!/bin/sh
# Runs the Makefile example of the README with the built converter: the
# export is made, the picture drawn, and the check passes until a glyph of
# the font changes.
# Usage: readme_example_test.sh SOURCE_DIR BUILD_DIR
src=$1
build=$2
. "$src/tests/convert/test_lib.sh"

# The first make block of the converter's section.
awk '/^## glimmerdot-convert/ { section = 1 }
     section && /^```make$/ { inside = 1; next }
     inside && /^```$/ { exit }
     inside { print }' "$src/README.md" >"$tmp/Makefile"
grep -q 'glimmerdot-convert check' "$tmp/Makefile" || fail "no Makefile example with a check in README.md"

cd "$tmp"
head -c 1024 /dev/zero >font.chr
PATH="$build:$PATH"
export PATH
make -s glyphs.inc font.c font.png check-font >make.log 2>&1 || fail "make failed: $(cat make.log)"
[ "$(wc -c <glyphs.inc)" -eq 6784 ] || fail "glyphs.inc is $(wc -c <glyphs.inc) bytes"
gcc -std=c99 -Wall -Wextra -pedantic -Werror -c font.c -o font.o || fail "font.c does not compile cleanly"
[ "$(identify -format '%m %wx%h' font.png)" = "PNG 1072x544" ] || fail "font.png is not the doubled sheet"

# The X11, Misaki and DejaVu fonts' glyphs come in; the preview is one line of 12 characters at scale 4.
make -s 5x7.chr misaki.chr mono.chr hello.png >fonts.log 2>&1 ||
  fail "make of the font and preview targets failed: $(cat fonts.log)"
for chr in 5x7.chr misaki.chr mono.chr; do
  [ "$(wc -c <$chr)" -eq 1024 ] || fail "$chr is $(wc -c <$chr) bytes"
done
grep -q 'DejaVuSansMono.ttf: clipped to the 8 x 8 cell' fonts.log || fail "no note of the glyphs cut: $(cat fonts.log)"
[ "$(identify -format '%m %wx%h' hello.png)" = "PNG 384x32" ] || fail "hello.png is not 12 glyphs at scale 4"

# Glyph 10 changes; the committed export is stale now.
printf 'x' | dd of=font.chr bs=1 seek=80 conv=notrunc 2>/dev/null
if make -s check-font >check.log 2>&1; then fail "check-font passed on a stale export"; fi
grep -qx '10 (0x0A)' check.log || fail "check-font did not name glyph 10: $(cat check.log)"
# The font's glyph 10 beside the export's: 'x' (0x78) is pixel column 0 with rows 3 to 6 on.
grep -qx 'font     | file' check.log || fail "no header above the pictures in: $(cat check.log)"
grep -qx '\.\.\.\.\.\.\.\. | \.\.\.\.\.\.\.\.' check.log || fail "no picture rows in: $(cat check.log)"
[ "$(grep -c '^#\.\.\.\.\.\.\. | \.\.\.\.\.\.\.\.$' check.log)" -eq 4 ] ||
  fail "glyph 10 is not drawn beside the export's: $(cat check.log)"
echo "readme example: export (dt and C), render, from-font (PCF, TrueType, clipped), render --text and check work; a stale export fails the check"
