// Conversions that several windows share between the older types and the newer ones: a font number
// named, an image made see-through, as a whole or where it has one colour, and a file opened to
// every user within the creation mask. A failed expectation is
// reported and gives an empty result. Main thread only.
#pragma once

#include "core/pictures.h"
#include "platform/appkit/text/attributed_string.h"
#include "platform/appkit/bitmap_image_rep.h"
#include "platform/appkit/image.h"
#include "platform/cf/url.h"
#include "platform/toolbox/quickdraw.h"

// The name of the font that the older drawing code's font number draws with; null when the number
// has no name.
CFRef<CFStringRef> q_FONT_font_id_to_NSFont_name(SInt16 font);

// A new image of the same size (the caller releases it), cleared to transparent, on which the
// whole image is drawn at the opacity (0 to 1). A missing or empty image is a failed expectation
// and gives null.
CGImageRef q_IMAGE_transparent_image_from_image(CGImageRef image, CGFloat opacity);

// A new image of the same size (the caller releases it) in which every pixel whose red, green and
// blue are exactly the key's three bytes is fully transparent; every other pixel is as it was. A
// missing or empty image is a failed expectation and gives null.
CGImageRef q_IMAGE_chroma_key_exact(CGImageRef image, const UInt8 key[3]);

// A new bitmap of the image drawn at its own size (the caller releases it); null, with an error
// logged that names the image, when none can be made.
NSBitmapImageRep* q_IMAGE_bitmap_image_rep_from_image(const NSImage* image);

// A new image of the picture's stored pixels (the caller releases it). A missing picture is a
// failed expectation and gives null.
NSImage* q_IMAGE_NSImage_from_pict(PicHandle pict);

// A new attributed string (the caller releases it) of one text attachment whose cell shows the
// image; null for a null image.
NSAttributedString* q_IMAGE_attributed_string_from_image(NSImage* image);

// When the URL names a file or folder, gives it read and write (and for a folder, search)
// permission for everyone, as far as the creation mask allows; otherwise nothing.
void q_URL_make_writable_by_all(CFURLRef url);
