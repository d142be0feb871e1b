#include "app/quitting.h"

SInt32 g_Done_so_QUIT = 0;
