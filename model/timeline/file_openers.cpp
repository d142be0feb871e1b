#include "file_openers.h"

namespace {

TimelineFileOpener sg_quietly = nullptr;
TimelineFileOpener sg_completely = nullptr;
TimelineWindowSaver sg_saver = nullptr;

SInt32 openWith(TimelineFileOpener opener, const FSRef& file, WindowRef& opened)
{
    opened = nullptr;
    return opener ? opener(file, opened) : -1;
}

}  // namespace

void registerTimelineFileOpeners(TimelineFileOpener quietly, TimelineFileOpener completely)
{
    sg_quietly = quietly;
    sg_completely = completely;
}

SInt32 openTimelineFileQuietly(const FSRef& file, WindowRef& opened)
{
    return openWith(sg_quietly, file, opened);
}

SInt32 openTimelineFileCompletely(const FSRef& file, WindowRef& opened)
{
    return openWith(sg_completely, file, opened);
}

void registerTimelineWindowSaver(TimelineWindowSaver saver)
{
    sg_saver = saver;
}

SInt32 saveTimelineWindowInPlistFormat(WindowRef window)
{
    return sg_saver ? sg_saver(window) : -1;
}
