#include "drawing/sketchwork/library_archive.h"

#include "drawing/sketchwork/framed_container.h"

namespace sketchwork {

CFArrayRef decodeObjectList(NSCoder* decoder, CFStringRef key)
{
    if (!decoder->containsValueForKey(key))
        return nullptr;
    return static_cast<CFArrayRef>(decoder->decodeObjectOfClasses_forKey(
        {&kNSArrayArchiveClass, &kZBFramedObjectArchiveClass, &kZBFramedContainerArchiveClass}, key));
}

}  // namespace sketchwork
