#include "drawing/sketchwork/drawing.h"

#include "drawing/sketchwork/library_archive.h"
#include "drawing/sketchwork/localization.h"
#include "drawing/sketchwork/object_list.h"
#include "drawing/sketchwork/shaped_object.h"
#include "drawing/sketchwork/stroked_line.h"
#include "drawing/sketchwork/text_box.h"
#include "platform/appkit/services/undo_manager.h"

const CFStringRef ZBDrawingObjectsCodingKey = CFSTR("ZBDrawingObjectsCodingKey");
const CFStringRef ZBDrawingTimelineCodingKey = CFSTR("ZBDrawingTimelineCodingKey");
const CFStringRef ZBDrawingObjectsKey = CFSTR("ZBDrawingObjectsKey");
const CFStringRef ZBDrawingDidAddDrawingObjectNotification = CFSTR("ZBDrawingDidAddDrawingObjectNotification");
const CFStringRef ZBDrawingDidRemoveDrawingObjectNotification = CFSTR("ZBDrawingDidRemoveDrawingObjectNotification");
const double ZBDrawingDefaultPasteImagePositionX = 10.0;
const double ZBDrawingDefaultPasteImagePositionY = 10.0;
const CFStringRef ZBDrawingDidAddDrawingObjectsNotification = CFSTR("ZBDrawingDidAddDrawingObjectsNotification");
const CFStringRef ZBDrawingDidRemoveDrawingObjectsNotification = CFSTR("ZBDrawingDidRemoveDrawingObjectsNotification");
const CFStringRef ZBDocumentDidBecomeActiveNotification = CFSTR("ZBDocumentDidBecomeActiveNotification");
const CFStringRef ZBDocumentWillCloseNotification = CFSTR("ZBDocumentWillCloseNotification");
const CFStringRef ZBTimelineDraggingPasteboardType = CFSTR("ZBTimelineDraggingPasteboardType");
const CFStringRef ZBStreamingFilesDidChangeNotification = CFSTR("ZBStreamingFilesDidChangeNotification");

const NSKeyedArchiveClass kZBDrawingArchiveClass{"ZBDrawing", sketchwork::decodeNew<ZBDrawing>};

namespace {

constexpr CFTypeID kDrawingTypeID = 0x5A424457;   // 'ZBDW'

}  // namespace

ZBDrawing::ZBDrawing()
    : objects_(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks)),
      timeline_(CFRef<ZBManagingTimeline*>::adopt(new ZBManagingTimeline()))
{
    timeline_->setDrawing(this);
}

ZBDrawing::~ZBDrawing()
{
    for (CFIndex i = 0; i < CFArrayGetCount(objects_); ++i)
        if (auto* object = sketchwork::objectAt<ZBFramedObject>(objects_, i); object->container() == this) {
            object->setContainer(nullptr);
            object->setSortMaster(nullptr);
        }
    unsubscribeFromAppearanceChangeFromObjects(objects_);
    // Undo steps may keep the timeline alive after the drawing.
    timeline_->setDelegate(nullptr);
    timeline_->setDrawing(nullptr);
    CFRelease(objects_);
}

void ZBDrawing::setBoard(ZBDrawingHolder* board)
{
    board_ = board;
    timeline_->setDelegate(board);
    updateCurrentTime(board ? board->currentTimeInterval() : 0);
}

void ZBDrawing::updateCurrentTime(double seconds) { timeline_->updateCurrentTime(seconds); }

double ZBDrawing::currentTimeInterval() const { return board_ ? board_->currentTimeInterval() : 0; }

void ZBDrawing::setUndoManager(NSUndoManager* undoManager)
{
    ZBProtoObject::setUndoManager(undoManager);
    for (CFIndex i = 0; i < CFArrayGetCount(objects_); ++i)
        sketchwork::objectAt<ZBFramedObject>(objects_, i)->setUndoManager(undoManager);
    timeline_->setUndoManager(undoManager);
}

void ZBDrawing::addDrawingObjectsAndNotify(CFArrayRef objects)
{
    CFRef<CFArrayRef> added = sketchwork::copyOfList(objects);
    for (CFIndex i = 0; i < CFArrayGetCount(added); ++i) {
        auto* object = sketchwork::objectAt<ZBFramedObject>(added, i);
        object->setSortMaster(this);
        object->setUndoManager(undoManager());
    }
    for (CFIndex i = 0; i < CFArrayGetCount(added); ++i) {
        auto* object = sketchwork::objectAt<ZBFramedObject>(added, i);
        assignNextOrderIndexIfNecessaryForItem(object);
        CFArrayAppendValue(objects_, static_cast<const NSObject*>(object));
        object->setContainer(this);
    }
    updateSorting();
    tellBoard(added);
    subscribeToAppearanceChangeFromObjects(added);
    sketchwork::postNotification(ZBDrawingDidAddDrawingObjectNotification, this, ZBDrawingObjectsKey, added.get());
}

void ZBDrawing::removeDrawingObjectsAndNotify(CFArrayRef objects)
{
    CFRef<CFArrayRef> removed = sketchwork::copyOfList(objects);
    for (CFIndex i = 0; i < CFArrayGetCount(removed); ++i)
        sketchwork::objectAt<ZBFramedObject>(removed, i)->setContainer(nullptr);
    unsubscribeFromAppearanceChangeFromObjects(removed);
    for (CFIndex i = 0; i < CFArrayGetCount(removed); ++i)
        sketchwork::removeFromList(objects_, sketchwork::objectAt<NSObject>(removed, i));
    tellBoard(removed);
    sketchwork::postNotification(ZBDrawingDidRemoveDrawingObjectNotification, this, ZBDrawingObjectsKey, removed.get());
}

void ZBDrawing::timingAlteredForManagedObject(ZBFramedObject* object) { tellBoard(sketchwork::listOf(object)); }

void ZBDrawing::addUserNotTimedDrawingObjects(CFArrayRef objects) { timeline_->addUserNotTimedManagableObjects(objects); }

void ZBDrawing::removeUserDrawingObjects(CFArrayRef objects) { timeline_->removeUserEventsForManagedObjects(objects); }

void ZBDrawing::userDeleteObject(ZBFramedObject* object) { removeUserDrawingObjects(sketchwork::listOf(object)); }

void ZBDrawing::userPasteImage(CGImageRef image)
{
    CFRef<ZBImage*> picture = CFRef<ZBImage*>::adopt(ZBImage::imageWithImageObject(image));
    if (!picture)
        return;
    const CGRect frame{{ZBDrawingDefaultPasteImagePositionX, ZBDrawingDefaultPasteImagePositionY}, picture->size()};
    CFRef<ZBShapedObject*> shape = CFRef<ZBShapedObject*>::adopt(new ZBShapedObject(frame));
    shape->setShape(ZBShapeOfImage);
    shape->setUserFillImage(picture.get());
    shape->setUserFillType(ZBFillTypeImage);
    addUserNotTimedDrawingObjects(sketchwork::listOf(shape.get()));
    if (NSUndoManager* undo = undoManager())
        undo->setActionName(sketchwork::localizedString(CFSTR("Paste Image")));
}

CFRef<CFStringRef> ZBDrawing::addActionLocalizedName() { return sketchwork::localizedString(CFSTR("Add Drawing")); }

CFRef<CFStringRef> ZBDrawing::removeActionLocalizedName()
{
    return sketchwork::localizedString(CFSTR("Remove Drawing"));
}

void ZBDrawing::objectDidChangeFrame(ZBFramedObject* object) { tellBoard(sketchwork::listOf(object)); }

void ZBDrawing::objectsAppearanceDidChange() { tellBoard(nullptr); }

void ZBDrawing::subscribeToAppearanceChangeFromObjects(CFArrayRef objects)
{
    static const CFStringRef names[] = {ZBFillObjectDidChangeNotification,     ZBStrokeObjectDidChangeNotification,
                                        ZBShapeObjectDidChangeNotification,    ZBTextObjectDidChangeNotification,
                                        ZBLineEndingOriginChangedNotification, ZBLineEndingDestinationChangedNotification};
    NSNotificationCenter* centre = NSNotificationCenter::defaultCenter();
    for (CFIndex i = 0; i < CFArrayGetCount(objects); ++i) {
        const NSObject* object = sketchwork::objectAt<NSObject>(objects, i);
        std::vector<NSNotificationCenter::Token>& tokens = appearanceObservers_[object];
        for (CFStringRef name : names)
            tokens.push_back(centre->addObserver(name, object, [this](const NSNotification&) { objectsAppearanceDidChange(); }));
    }
}

void ZBDrawing::unsubscribeFromAppearanceChangeFromObjects(CFArrayRef objects)
{
    NSNotificationCenter* centre = NSNotificationCenter::defaultCenter();
    for (CFIndex i = 0; i < CFArrayGetCount(objects); ++i) {
        const auto found = appearanceObservers_.find(sketchwork::objectAt<NSObject>(objects, i));
        if (found == appearanceObservers_.end())
            continue;
        for (NSNotificationCenter::Token token : found->second)
            centre->removeObserver(token);
        appearanceObservers_.erase(found);
    }
}

void ZBDrawing::assignNextOrderIndexIfNecessaryForItem(ZBFramedObject* item)
{
    if (item->orderIndex() == 0)
        item->setOrderIndex(nextOrderIndex());
}

const char* ZBDrawing::classNameForKeyedArchiver() const { return "ZBDrawing"; }

void ZBDrawing::encodeWithCoder(NSCoder* coder) const
{
    coder->encodeObject_forKey(objects_, ZBDrawingObjectsCodingKey);
    coder->encodeObject_forKey(timeline_.get(), ZBDrawingTimelineCodingKey);
}

void ZBDrawing::initWithCoder(NSCoder* decoder)
{
    readObjects(decoder);
    readTimeline(decoder);
    restoreManagedObjectReferences();
}

void ZBDrawing::readObjects(NSCoder* decoder)
{
    CFArrayRef read = sketchwork::decodeObjectList(decoder, ZBDrawingObjectsCodingKey);
    CFRef<CFMutableArrayRef> taken = sketchwork::newList();
    for (CFIndex i = 0; read && i < CFArrayGetCount(read); ++i) {
        auto* object = sketchwork::objectAt<ZBFramedObject>(read, i);
        if (!object || object->container())
            continue;
        object->setContainer(this);
        object->setSortMaster(this);
        CFArrayAppendValue(objects_, static_cast<const NSObject*>(object));
        CFArrayAppendValue(taken.get(), static_cast<const NSObject*>(object));
    }
    subscribeToAppearanceChangeFromObjects(taken.get());
}

void ZBDrawing::readTimeline(NSCoder* decoder)
{
    if (!decoder->containsValueForKey(ZBDrawingTimelineCodingKey))
        return;
    auto* read = dynamic_cast<ZBManagingTimeline*>(
        decoder->decodeObjectOfClass_forKey(kZBManagingTimelineArchiveClass, ZBDrawingTimelineCodingKey));
    if (!read || read->drawing())
        return;
    timeline_->setDrawing(nullptr);
    timeline_ = CFRef<ZBManagingTimeline*>::retain(read);
    timeline_->setDrawing(this);
}

void ZBDrawing::restoreManagedObjectReferences()
{
    CFArrayRef events = timeline_->events();
    for (CFIndex i = 0; i < CFArrayGetCount(objects_); ++i) {
        auto* object = sketchwork::objectAt<ZBFramedObject>(objects_, i);
        for (CFIndex e = 0; e < CFArrayGetCount(events); ++e) {
            auto* event = sketchwork::objectAt<ZBManagingTimelineEvent>(events, e);
            if (event && !event->managedObject() && event->managedObjectStoredHash() == object->storedHash()) {
                event->setManagedObject(object);
                break;
            }
        }
    }
}

void ZBDrawing::tellBoard(CFArrayRef objects) const
{
    if (board_)
        board_->drawingObjectsDidChange(objects);
}

bool ZBDrawing::conformsToInterface(ZBInterfaceRef interface) const
{
    static const std::array<ZBInterfaceRef, 2> declared{&sketchwork::kZBFramedContainerInterface,
                                                        &sketchwork::kZBSortMasterInterface};
    return sketchwork::declares(declared, interface) || ZBProtoObject::conformsToInterface(interface);
}

CFTypeID ZBDrawing::typeID() const { return kDrawingTypeID; }
