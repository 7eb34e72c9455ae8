#!/bin/sh
# Runs the command examples of the README (its sh blocks) and of the
# converter's manual page (every no-fill block of EXAMPLES but the Makefile,
# which man_example_test.sh runs) with the built converter, each line as a
# user would type it, and checks that every file they name with -o is made.
# The README's Makefile and its code for displays have tests of their own
# (readme_example_test.sh, readme_code_test.cpp).
# Usage: doc_examples_test.sh SOURCE_DIR BUILD_DIR
src=$1
build=$2
. "$src/tests/convert/test_lib.sh"
export tmp

awk '/^```sh$/ { inside = 1; n++; next }
     inside && /^```$/ { inside = 0; next }
     inside { print > (dir "/readme-" n ".sh") }' dir="$tmp" "$src/README.md"
# The manual's blocks with the roff escapes undone: \- and \e, \(aq, \& and
# the characters written \[uXXXX].
perl -ne '
  $section = 1 if /^\.SH EXAMPLES/;
  $section = 0 if /^\.SH SEE ALSO/;
  next unless $section;
  if (/^\.nf/) { $n++; $inside = 1; open(OUT, ">:utf8", "$ENV{tmp}/man-$n.sh") or die; next }
  if (/^\.fi/) { $inside = 0; close OUT; next }
  next if !$inside || /^\.(RS|RE)/;
  s/\\-/-/g; s/\\e/\\/g; s/\\\(aq/\x27/g; s/\\&//g; s/\\\[u([0-9A-F]{4})\]/chr(hex($1))/ge;
  print OUT;
' "$src/data/glimmerdot-convert.1"
rm -f "$tmp/man-1.sh"  # the Makefile
ls "$tmp"/readme-*.sh >/dev/null 2>&1 || fail "no sh example in README.md"
[ "$(ls "$tmp"/man-*.sh | wc -l)" -ge 3 ] || fail "too few examples found in the manual page"

PATH="$build:$PATH"
export PATH
cd "$tmp"
count=0
for example in readme-*.sh man-*.sh; do
  # Each starts from a random font, and a touched-up sheet of it.
  head -c 1024 /dev/urandom >font.chr
  glimmerdot-convert render font.chr -o edited.png
  if ! sh -e "$example" >"$example.log" 2>&1; then
    fail "$example failed: $(cat "$example.log")
$(cat "$example")"
  fi
  for made in $(sed -n 's/.* -o \([^ ]*\).*/\1/p' "$example"); do
    [ -s "$made" ] || fail "$example made no $made"
  done
  count=$((count + 1))
done
echo "doc examples: $count blocks of the README and the manual page ran"
