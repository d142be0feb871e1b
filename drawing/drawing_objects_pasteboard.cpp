#include "drawing/drawing_objects_pasteboard.h"

#include "core/cocoa_support.h"
#include "drawing/sketchwork/library_archive.h"

namespace {

constexpr CFTypeID kContainerTypeID = 0x4B515042;   // 'KQPB'
constexpr NSUInteger kReadingAsKeyedArchive = 4;
const CFStringRef kDrawingObjectsKey = CFSTR("drawingObjects");
const CFStringRef kIdentifierKey = CFSTR("identifier");

SInt32 gContainerCount = 0;

CFArrayRef newEmptyObjectList() { return CFArrayCreate(kCFAllocatorDefault, nullptr, 0, &kCFTypeArrayCallBacks); }

bool isContainerType(CFStringRef type)
{
    if (type && CFEqual(type, KQDrawingObjectsPasteboardContainerUTI))
        return true;
    core::cocoa::assertionFailed("[type isEqualToString:KQDrawingObjectsPasteboardContainerUTI]");
    return false;
}

CFArrayRef containerTypes()
{
    static const CFArrayRef types = [] {
        const void* values[] = {KQDrawingObjectsPasteboardContainerUTI};
        return CFArrayCreate(kCFAllocatorDefault, values, 1, &kCFTypeArrayCallBacks);
    }();
    return types;
}

}  // namespace

const CFStringRef KQDrawingObjectsPasteboardContainerUTI = CFSTR("com.larkfield.drawingObjectPasteboardContainer");
const NSKeyedArchiveClass KQDrawingObjectsPasteboardContainer::kArchiveClass{"KQDrawingObjectsPasteboardContainer",
                                                                             &KQDrawingObjectsPasteboardContainer::decode};

KQDrawingObjectsPasteboardContainer::KQDrawingObjectsPasteboardContainer()
    : KQDrawingObjectsPasteboardContainer(++gContainerCount)
{
}

KQDrawingObjectsPasteboardContainer::KQDrawingObjectsPasteboardContainer(SInt32 identifier)
    : drawingObjects_(CFRef<CFArrayRef>::adopt(newEmptyObjectList())), identifier_(identifier)
{
}

void KQDrawingObjectsPasteboardContainer::setDrawingObjects(CFArrayRef objects)
{
    drawingObjects_ = CFRef<CFArrayRef>::adopt(objects ? CFArrayCreateCopy(kCFAllocatorDefault, objects) : newEmptyObjectList());
}

CFArrayRef KQDrawingObjectsPasteboardContainer::writableTypesForPasteboard(const NSPasteboard*) const
{
    return containerTypes();
}

CFArrayRef KQDrawingObjectsPasteboardContainer::readableTypesForPasteboard(const NSPasteboard*)
{
    return containerTypes();
}

CFDataRef KQDrawingObjectsPasteboardContainer::newPasteboardPropertyListForType(CFStringRef type) const
{
    if (!isContainerType(type))
        return nullptr;
    return NSKeyedArchiver::archivedDataWithRootObject(this, nullptr);
}

NSUInteger KQDrawingObjectsPasteboardContainer::readingOptionsForType_pasteboard(CFStringRef type, const NSPasteboard*)
{
    isContainerType(type);
    return kReadingAsKeyedArchive;
}

bool KQDrawingObjectsPasteboardContainer::writeToPasteboard(NSPasteboard* pasteboard) const
{
    const auto data = CFRef<CFDataRef>::adopt(newPasteboardPropertyListForType(KQDrawingObjectsPasteboardContainerUTI));
    if (!data)
        return false;
    pasteboard->declareTypes_owner(containerTypes(), nullptr);
    return pasteboard->setData_forType(data.get(), KQDrawingObjectsPasteboardContainerUTI);
}

KQDrawingObjectsPasteboardContainer* KQDrawingObjectsPasteboardContainer::readFromPasteboard(const NSPasteboard* pasteboard)
{
    const auto data = CFRef<CFDataRef>::adopt(pasteboard->copyDataForType(KQDrawingObjectsPasteboardContainerUTI));
    return data ? containerWithArchive(data.get()) : nullptr;
}

KQDrawingObjectsPasteboardContainer* KQDrawingObjectsPasteboardContainer::containerWithArchive(CFDataRef data)
{
    return dynamic_cast<KQDrawingObjectsPasteboardContainer*>(
        NSKeyedUnarchiver::unarchivedObjectOfClasses({&kArchiveClass}, data, nullptr));
}

void KQDrawingObjectsPasteboardContainer::encodeWithCoder(NSCoder* coder) const
{
    if (CFArrayGetCount(drawingObjects_.get()) > 0)
        coder->encodeObject_forKey(drawingObjects_.get(), kDrawingObjectsKey);
    coder->encodeInt64_forKey(identifier_, kIdentifierKey);
}

NSObject* KQDrawingObjectsPasteboardContainer::decode(NSCoder* decoder)
{
    auto* container = new KQDrawingObjectsPasteboardContainer(static_cast<SInt32>(decoder->decodeInt64ForKey(kIdentifierKey)));
    container->setDrawingObjects(sketchwork::decodeObjectList(decoder, kDrawingObjectsKey));
    return container;
}

CFTypeID KQDrawingObjectsPasteboardContainer::typeID() const { return kContainerTypeID; }
