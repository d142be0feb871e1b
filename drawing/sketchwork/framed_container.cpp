#include "drawing/sketchwork/framed_container.h"

#include "drawing/sketchwork/library_archive.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/services/undo_manager.h"


const CFStringRef ZBFramedContainerDidAddObjectsNotification = CFSTR("ZBFramedContainerDidAddObjectsNotification");
const CFStringRef ZBFramedContainerDidRemoveObjectsNotification = CFSTR("ZBFramedContainerDidRemoveObjectsNotification");
const CFStringRef ZBFramedContainerAffectedObjectsKey = CFSTR("ZBFramedContainerAffectedObjectsKey");
const CFStringRef ZBFramedContainerObjectsCodingKey = CFSTR("ZBFramedContainerObjectsCodingKey");
const CFStringRef ZBContainerObjectsCodingKey = CFSTR("ZBContainerObjectsCodingKey");

namespace {

constexpr CFTypeID kFramedContainerTypeID = 0x5A424643;   // 'ZBFC'

ZBFramedObject* framedAt(CFArrayRef objects, CFIndex index)
{
    return dynamic_cast<ZBFramedObject*>(static_cast<NSObject*>(const_cast<void*>(CFArrayGetValueAtIndex(objects, index))));
}

const void* listed(const ZBFramedObject* object) { return static_cast<const NSObject*>(object); }

CFRef<CFArrayRef> listOf(ZBFramedObject* object)
{
    const void* value = listed(object);
    return CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, &value, 1, &kCFTypeArrayCallBacks));
}

CFRef<CFArrayRef> copyOf(CFArrayRef objects) { return CFRef<CFArrayRef>::adopt(CFArrayCreateCopy(nullptr, objects)); }


}  // namespace

const NSKeyedArchiveClass kZBFramedContainerArchiveClass{"ZBFramedContainer", sketchwork::decodeNew<ZBFramedContainer>};

ZBFramedContainer::ZBFramedContainer(CGRect frame)
    : objects_(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks))
{
    setFrame(frame);
}

ZBFramedContainer::~ZBFramedContainer()
{
    for (CFIndex i = 0; i < CFArrayGetCount(objects_); ++i)
        if (ZBFramedObject* object = framedAt(objects_, i); object->container() == this)
            object->setContainer(nullptr);
    CFRelease(objects_);
}

ZBFramedContainer* ZBFramedContainer::containerWithFrame(CGRect frame) { return new ZBFramedContainer(frame); }

ZBProtoObject* ZBFramedContainer::newObject() const { return new ZBFramedContainer(); }

void ZBFramedContainer::addObject(ZBFramedObject* object)
{
    object->setContainer(this);
    object->setUndoManager(undoManager());
    assignNextOrderIndexIfNecessaryForItem(object);
    CFArrayAppendValue(objects_, listed(object));
    objectsFrame_ = CGRectSpanning(objectsFrame_, object->frameInContainer(this));
}

void ZBFramedContainer::addObjects(CFArrayRef objects)
{
    CFRef<CFArrayRef> added = copyOf(objects);
    for (CFIndex i = 0; i < CFArrayGetCount(added); ++i)
        addObject(framedAt(added, i));
    updateSorting();
    updateFrame();
    postObjectsChange(ZBFramedContainerDidAddObjectsNotification, added);
}

void ZBFramedContainer::userAddObjects(CFArrayRef objects)
{
    if (NSUndoManager* undo = undoManager()) {
        CFRef<ZBFramedContainer*> self = CFRef<ZBFramedContainer*>::retain(this);
        undo->registerUndoWithTarget_handler(this, [self, list = copyOf(objects)] { self->userDeleteObjects(list); });
    }
    addObjects(objects);
}

void ZBFramedContainer::userAddObject(ZBFramedObject* object) { userAddObjects(listOf(object)); }

void ZBFramedContainer::deleteObject(ZBFramedObject* object)
{
    const CFIndex index = CFArrayGetFirstIndexOfValue(objects_, CFRangeMake(0, CFArrayGetCount(objects_)), listed(object));
    if (index != kCFNotFound)
        CFArrayRemoveValueAtIndex(objects_, index);
}

void ZBFramedContainer::deleteObjects(CFArrayRef objects)
{
    CFRef<CFArrayRef> deleted = copyOf(objects);
    for (CFIndex i = 0; i < CFArrayGetCount(deleted); ++i)
        deleteObject(framedAt(deleted, i));
    updateSorting();
    updateObjectsFrame();
    updateFrame();
}

void ZBFramedContainer::userDeleteObjects(CFArrayRef objects)
{
    CFRef<CFArrayRef> deleted = copyOf(objects);
    if (NSUndoManager* undo = undoManager()) {
        CFRef<ZBFramedContainer*> self = CFRef<ZBFramedContainer*>::retain(this);
        undo->registerUndoWithTarget_handler(this, [self, deleted] { self->userAddObjects(deleted); });
    }
    deleteObjects(deleted);
    postObjectsChange(ZBFramedContainerDidRemoveObjectsNotification, deleted);
}

void ZBFramedContainer::userDeleteObject(ZBFramedObject* object) { userDeleteObjects(listOf(object)); }

bool ZBFramedContainer::canObjectBeRemoved(const ZBFramedObject* object) const
{
    return CFArrayContainsValue(objects_, CFRangeMake(0, CFArrayGetCount(objects_)), listed(object));
}

void ZBFramedContainer::removeUserObject(ZBFramedObject* object) { userDeleteObject(object); }

bool ZBFramedContainer::containsObject(const ZBFramedObject* object) const
{
    const ZBFramedContainerInterface* holder = object->container();
    if (!holder)
        return false;
    if (holder == this)
        return true;
    const auto* nested = dynamic_cast<const ZBFramedContainer*>(holder);
    return nested && containsObject(nested);
}

CGPoint ZBFramedContainer::validatePosition_forObject(CGPoint position, const ZBFramedObject*) const
{
    return position;
}

CGRect ZBFramedContainer::validateFrame_forObject(CGRect frame, const ZBFramedObject*) const { return frame; }

void ZBFramedContainer::objectDidChangeFrame(ZBFramedObject* object)
{
    if (object->container() == this)
        updateObjectsFrame();
}

CGRect ZBFramedContainer::visibleObjectsFrame() const
{
    CGRect frame = CGRectZero;
    for (CFIndex i = 0; i < CFArrayGetCount(objects_); ++i)
        frame = CGRectSpanning(frame, framedAt(objects_, i)->frameInContainer(this));
    return frame;
}

void ZBFramedContainer::updateObjectsFrame() { setObjectsFrame(visibleObjectsFrame()); }

void ZBFramedContainer::setObjectsFrame(CGRect frame)
{
    objectsFrame_ = frame;
    updateFrame();
}

void ZBFramedContainer::assignNextOrderIndexIfNecessaryForItem(ZBFramedObject* item)
{
    if (item->orderIndex() == 0)
        item->setOrderIndex(nextOrderIndex());
}

bool ZBFramedContainer::isPositionFree(CGRect rect) const
{
    for (CFIndex i = 0; i < CFArrayGetCount(objects_); ++i)
        if (CGRectIntersectsRect(framedAt(objects_, i)->frameInContainer(this), rect))
            return false;
    return true;
}

void ZBFramedContainer::setUndoManager(NSUndoManager* undoManager)
{
    ZBFramedObject::setUndoManager(undoManager);
    for (CFIndex i = 0; i < CFArrayGetCount(objects_); ++i)
        framedAt(objects_, i)->setUndoManager(undoManager);
}

void ZBFramedContainer::setUpObjectWithSelf(ZBProtoObject* target) const
{
    ZBFramedObject::setUpObjectWithSelf(target);
    NSUndoManager* undo = undoManager();
    if (undo)
        undo->disableUndoRegistration();
    static_cast<ZBFramedContainer*>(target)->userAddObjects(objects_);
    if (undo)
        undo->enableUndoRegistration();
}

CGPoint ZBFramedContainer::positionInContainer(const ZBFramedContainerInterface* container) const
{
    return ZBFramedObject::positionInContainer(container);
}

bool ZBFramedContainer::isNestedIn(const ZBFramedContainerInterface* container) const
{
    return ZBFramedObject::isNestedIn(container);
}

const char* ZBFramedContainer::classNameForKeyedArchiver() const { return "ZBFramedContainer"; }

void ZBFramedContainer::encodeWithCoder(NSCoder* coder) const
{
    coder->encodeObject_forKey(objects_, ZBFramedContainerObjectsCodingKey);
    ZBFramedObject::encodeWithCoder(coder);
}

void ZBFramedContainer::initWithCoder(NSCoder* decoder)
{
    ZBFramedObject::initWithCoder(decoder);
    CFArrayRef read = sketchwork::decodeObjectList(decoder, ZBFramedContainerObjectsCodingKey);
    if (!read)
        read = sketchwork::decodeObjectList(decoder, ZBContainerObjectsCodingKey);
    if (!read)
        return;
    for (CFIndex i = 0; i < CFArrayGetCount(read); ++i) {
        ZBFramedObject* object = framedAt(read, i);
        if (!object || object->container() || canObjectBeRemoved(object))
            continue;
        object->setContainer(this);
        CFArrayAppendValue(objects_, listed(object));
    }
    updateObjectsFrame();
}

void ZBFramedContainer::postObjectsChange(CFStringRef name, CFArrayRef objects)
{
    const void* key = ZBFramedContainerAffectedObjectsKey;
    const void* value = objects;
    CFRef<CFDictionaryRef> info = CFRef<CFDictionaryRef>::adopt(CFDictionaryCreate(
        nullptr, &key, &value, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    NSNotificationCenter::defaultCenter()->postNotificationName(name, static_cast<const NSObject*>(this), info);
}

bool ZBFramedContainer::conformsToInterface(ZBInterfaceRef interface) const
{
    static const std::array<ZBInterfaceRef, 2> declared{&sketchwork::kZBFramedContainerInterface,
                                                        &sketchwork::kZBSortMasterInterface};
    return sketchwork::declares(declared, interface) || ZBFramedObject::conformsToInterface(interface);
}

CFTypeID ZBFramedContainer::typeID() const { return kFramedContainerTypeID; }
