// The main window: toolbar on top, the sheet canvas below.
#pragma once

#include <gtk/gtk.h>

// Builds the hidden, fixed-size window with its toolbar and canvas.
GtkWidget* CreateMainWindow();

// Fits the window's height to toolbar + canvas strip; the window stays hidden.
void FitMainWindow(GtkWidget* window);
