// The sheet canvas: a drawing area that shows its RGB backing image.
#pragma once

#include <gtk/gtk.h>

// Creates the canvas at (2, 2) in `fixed`, realizes it and hands its image to
// the sheet drawing code.
GtkWidget* CreateSheetCanvas(GtkFixed* fixed);

// Releases the backing image.
void ReleaseSheetCanvas();
