// Conversions that several windows share between the older types and the newer ones: an image made
// see-through, and a file opened to every user within the creation mask. A failed expectation is
// reported and gives an empty result. Main thread only.
#pragma once

#include "platform/appkit/image.h"
#include "platform/cf/url.h"

// A new image of the same size (the caller releases it), cleared to transparent, on which the
// whole image is drawn at the opacity (0 to 1). A missing or empty image is a failed expectation
// and gives null.
CGImageRef q_IMAGE_transparent_image_from_image(CGImageRef image, CGFloat opacity);

// When the URL names a file or folder, gives it read and write (and for a folder, search)
// permission for everyone, as far as the creation mask allows; otherwise nothing.
void q_URL_make_writable_by_all(CFURLRef url);
