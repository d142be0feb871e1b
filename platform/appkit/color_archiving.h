// Non-keyed archives of colours, as settings store them: NSArchiver turns a colour into data and
// NSUnarchiver turns such data back into a colour. The data is the program's own fixed form: the
// four bytes "QmCl", a version byte 1 and the red, green, blue and alpha components as big-endian
// 64-bit reals (37 bytes). Only colours are archived; other data decodes to null. Any thread.
#pragma once

#include "platform/appkit/color.h"
#include "platform/cf/data.h"

class NSArchiver {
public:
    // The archive of the colour (autoreleased); null for a null object or one that is not a colour.
    static NSData* archivedDataWithRootObject(const NSObject* object);
};

class NSUnarchiver {
public:
    // The colour of the archive (autoreleased); null when the data is not a colour archive.
    static NSColor* unarchiveObjectWithData(CFDataRef data);
};
