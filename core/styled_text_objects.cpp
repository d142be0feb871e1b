#include "core/styled_text_objects.h"

SInt32 TXN_Copy_Objects(TXNObject source, TXNObject destination, long start, long end)
{
    if (!source || !destination)
        return 0;
    const long length = TXNDataSize(source) / 2;
    if (start < 0 || end < 0)
        start = 0;
    if (end == 0 || end >= length)
        end = length;
    TXNAppendStyledRange(destination, source, start, end);
    return 0;
}

SInt32 TXN_Copy_Objects(TXNObject source, TXNObject destination)
{
    return TXN_Copy_Objects(source, destination, 0, 0);
}
