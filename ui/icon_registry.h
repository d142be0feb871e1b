// Icons registered under a creator and a type code, as the toolbars fetch them. An icon file named
// with the ".icns" extension is found as the artwork of the same stem (SVG, then PNG) among the
// images of the resources. Main thread only.
#pragma once

#include "platform/appkit/image.h"
#include "platform/cf/types.h"

using IconRef = NSImage*;

// Registers the resource's image under the pair; the registered icon, or null for an empty name or
// a resource that is missing or not an image. Not owned by the caller.
IconRef GUI__RegisterIcon(OSType creator, OSType type, const char* fileName);
// Registers the resource under the pair, its image made when the icon is first asked for: false
// for an empty name or a missing resource (nothing registered then).
bool GUI__RegisterIconFile(OSType creator, OSType type, const char* fileName);
// The icon registered under the pair, made now when it was registered by its file; null when
// none or when its resource is not an image. Not owned by the caller.
IconRef GetIconRef(OSType creator, OSType type);
