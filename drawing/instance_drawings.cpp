#include "drawing/instance_drawings.h"

#include "drawing/kq_drawing.h"
#include "platform/cf/keyed_archive.h"

KQDrawing* KQDrawingFromInstanceData(CFDataRef data)
{
    if (!data || CFDataGetLength(data) == 0)
        return nullptr;
    auto* drawing =
        dynamic_cast<KQDrawing*>(NSKeyedUnarchiver::unarchivedObjectOfClasses({&KQDrawing::kArchiveClass}, data, nullptr));
    if (drawing)
        drawing->retain();
    return drawing;
}
