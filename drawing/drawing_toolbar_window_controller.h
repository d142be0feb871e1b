// The controller of the drawing tool palette, as far as the window framework tells it apart from
// other window controllers (the front-window rules skip its window). The palette fills in the rest.
#pragma once

#include "ui/window_bases.h"

class KQDrawingToolbarWindowController : public KQWindowController {};
