#include "file_openers.h"

#include "model/services.h"

namespace {

SInt32 openWith(SInt32 (*opener)(const FSRef&, WindowRef&), const FSRef& file, WindowRef& opened)
{
    opened = nullptr;
    return opener ? opener(file, opened) : -1;
}

}  // namespace

SInt32 openTimelineFileQuietly(const FSRef& file, WindowRef& opened)
{
    return openWith(modelServices().openTimelineFileQuietly, file, opened);
}

SInt32 openTimelineFileCompletely(const FSRef& file, WindowRef& opened)
{
    return openWith(modelServices().openTimelineFileCompletely, file, opened);
}

SInt32 saveTimelineWindowInPlistFormat(WindowRef window)
{
    SInt32 (*saver)(WindowRef) = modelServices().saveTimelineWindowInPlistFormat;
    return saver ? saver(window) : -1;
}
