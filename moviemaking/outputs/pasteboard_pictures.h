// Pictures taken from the general pasteboard for the older drawing code (core/pictures.h). The
// caller disposes of a picture with KillPicture. Main thread only.
#pragma once

#include "core/pictures.h"
#include "ui/pasteboard_types.h"

// A picture of the image on the pasteboard (any image format the desktop offers); null when there
// is none or it cannot be decoded.
void PASTE_BOARD_NS__Copy_TIFF_in_Pasteboard_To_PicHandle(PicHandle& picture);
// A picture of the data of kPasteboardTypePICT, when it is an image the program reads (PNG); null
// otherwise.
void Copy_PICT_in_ClipBoard_to_Pic_Handle(PicHandle& picture);
