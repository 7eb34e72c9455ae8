/* A stand-in for LVGL's text drawing, over lvgl_fmt_txt.c. Built with a
   font in C (FONT_NAME set) or given an lvgl-bin file, it reads code points
   (decimal, one a line) and prints how LVGL draws each as the only glyph of a line of text:

     U+0041 adv 6 box 5 7 at 0 2
     ......   (line_height rows of WIDTH pixels, '#' on; the glyph's box
     ..#...    starts at row (line_height - base_line) - box_h - ofs_y and
     ...       column PEN + ofs_x)

   The first argument is WIDTH or WIDTH:PEN, the pen's column on the line (0
   unless given). Or "U+0041 none" when the font has no glyph for it, and "outside" in place
   of the rows when the box leaves the line. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "lvgl.h"

#if LVGL_VERSION_MAJOR == 9
#define LOAD lv_binfont_create
#else
#define LOAD lv_font_load
#endif

#ifdef FONT_NAME
LV_FONT_DECLARE(FONT_NAME)
#endif

int main(int argc, char **argv) {
  if (argc < 2) return 2;
  int width = atoi(argv[1]);
  const char *colon = strchr(argv[1], ':');
  int pen = colon ? atoi(colon + 1) : 0;
#ifdef FONT_NAME
  const lv_font_t *drawn_font = &FONT_NAME;
#else
  if (argc < 3) return 2;
  const lv_font_t *drawn_font = LOAD(argv[2]);
  if (!drawn_font) return 2;
#endif
  unsigned long letter;
  static char row[1024];
  while (scanf("%lu", &letter) == 1) {
    lv_font_glyph_dsc_t g;
    memset(&g, 0, sizeof g);
    if (!drawn_font->get_glyph_dsc(drawn_font, &g, (uint32_t)letter, 0)) {
      printf("U+%04lX none\n", letter);
      continue;
    }
    printf("U+%04lX adv %d box %d %d at %d %d\n", letter, g.adv_w, g.box_w, g.box_h, g.ofs_x, g.ofs_y);
#if LVGL_VERSION_MAJOR == 9
    const uint8_t *bitmap = drawn_font->get_glyph_bitmap(&g, NULL);
#else
    const uint8_t *bitmap = drawn_font->get_glyph_bitmap(drawn_font, (uint32_t)letter);
#endif
    int top = (drawn_font->line_height - drawn_font->base_line) - g.box_h - g.ofs_y;
    if (g.box_w > 0 && (top < 0 || top + g.box_h > drawn_font->line_height || pen + g.ofs_x < 0 || pen + g.ofs_x + g.box_w > width)) {
      printf("outside\n");
      continue;
    }
    for (int y = 0; y < drawn_font->line_height; y++) {
      for (int x = 0; x < width; x++) {
        int bx = x - pen - g.ofs_x, by = y - top;
        int on = 0;
        if (bitmap && bx >= 0 && bx < g.box_w && by >= 0 && by < g.box_h) {
          int bit = by * g.box_w + bx;
          on = (bitmap[bit / 8] >> (7 - bit % 8)) & 1;
        }
        row[x] = on ? '#' : '.';
      }
      row[width] = 0;
      printf("%s\n", row);
    }
  }
  return 0;
}
