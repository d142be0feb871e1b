#include "drawing/sketchwork/selection_controller.h"

#include "drawing/sketchwork/layer_object.h"
#include "drawing/sketchwork/object_list.h"

const CFStringRef ZBSelectionDidChangeNotification = CFSTR("ZBSelectionDidChangeNotification");
const CFStringRef ZBObjectsAddedToSelectionKey = CFSTR("ZBObjectsAddedToSelectionKey");
const CFStringRef ZBObjectsRemovedFromSelectionKey = CFSTR("ZBObjectsRemovedFromSelectionKey");

namespace {

constexpr CFTypeID kSelectionControllerTypeID = 0x5A425343;   // 'ZBSC'

void setSelectedFlag(const void* value, bool selected)
{
    auto* object = dynamic_cast<ZBQueryableObject*>(static_cast<NSObject*>(const_cast<void*>(value)));
    ZBQueryableObject* answer = object ? object->queryInterface(ZBSelectableObjectInterfaceRef()) : nullptr;
    if (auto* selectable = dynamic_cast<ZBSelectableObjectInterface*>(answer))
        selectable->setSelected(selected);
}

void setSelectedFlags(CFArrayRef objects, bool selected)
{
    for (CFIndex i = 0; i < CFArrayGetCount(objects); ++i)
        setSelectedFlag(CFArrayGetValueAtIndex(objects, i), selected);
}

}  // namespace

ZBSelectionController::ZBSelectionController() : selected_(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks)) {}

ZBSelectionController::~ZBSelectionController() { CFRelease(selected_); }

ZBSelectionController* ZBSelectionController::sharedController()
{
    static ZBSelectionController* const shared = new ZBSelectionController();
    return shared;
}

void ZBSelectionController::selectObject_byExtendingSelection(NSObject* object, bool extend)
{
    selectObjects_byExtendingSelection(sketchwork::listOf(object), extend);
}

void ZBSelectionController::selectObjects_byExtendingSelection(CFArrayRef objects, bool extend)
{
    CFRef<CFMutableArrayRef> added = sketchwork::newList();
    CFRef<CFMutableArrayRef> removed = sketchwork::newList();
    for (CFIndex i = 0; i < CFArrayGetCount(objects); ++i) {
        auto* object = static_cast<NSObject*>(const_cast<void*>(CFArrayGetValueAtIndex(objects, i)));
        if (sketchwork::listContains(selected_, object))
            continue;
        addObjectToSelection(object);
        CFArrayAppendValue(added.get(), object);
    }
    if (!extend) {
        for (CFIndex i = 0; i < CFArrayGetCount(selected_); ++i)
            if (const void* object = CFArrayGetValueAtIndex(selected_, i);
                !sketchwork::listContains(objects, static_cast<const NSObject*>(object)))
                CFArrayAppendValue(removed.get(), object);
        removeObjectsFromSelection(removed.get());
    }
    if (CFArrayGetCount(added.get()) || CFArrayGetCount(removed.get()))
        postSelectionDidChangeNotificationWithAddedObjects_removedObjects(added.get(), removed.get());
}

void ZBSelectionController::deselectObject(NSObject* object)
{
    if (!sketchwork::listContains(selected_, object))
        return;
    CFRef<CFArrayRef> removed = sketchwork::listOf(object);
    removeObjectsFromSelection(removed.get());
    postSelectionDidChangeNotificationWithAddedObjects_removedObjects(sketchwork::copyOfList(nullptr).get(),
                                                                     removed.get());
}

void ZBSelectionController::deselectObjects(CFArrayRef objects)
{
    if (CFArrayGetCount(objects) == 0)
        return;
    CFRef<CFArrayRef> removed = sketchwork::copyOfList(objects);
    removeObjectsFromSelection(removed.get());
    postSelectionDidChangeNotificationWithAddedObjects_removedObjects(sketchwork::copyOfList(nullptr).get(),
                                                                     removed.get());
}

void ZBSelectionController::deselectAll()
{
    CFRef<CFArrayRef> removed = sketchwork::copyOfList(selected_);
    removeAllObjectsFromSelection();
    postSelectionDidChangeNotificationWithAddedObjects_removedObjects(sketchwork::copyOfList(nullptr).get(),
                                                                     removed.get());
}

void ZBSelectionController::addObjectToSelection(NSObject* object)
{
    if (!object)
        return;
    CFArrayAppendValue(selected_, object);
    setSelectedFlag(object, true);
}

void ZBSelectionController::removeObjectsFromSelection(CFArrayRef objects)
{
    CFRef<CFArrayRef> list = sketchwork::copyOfList(objects);
    setSelectedFlags(list.get(), false);
    for (CFIndex i = 0; i < CFArrayGetCount(list.get()); ++i)
        sketchwork::removeFromList(selected_, static_cast<const NSObject*>(CFArrayGetValueAtIndex(list.get(), i)));
}

void ZBSelectionController::removeAllObjectsFromSelection()
{
    setSelectedFlags(selected_, false);
    CFArrayRemoveAllValues(selected_);
}

void ZBSelectionController::deselectObjectInArray(CFArrayRef objects) { setSelectedFlags(objects, false); }

void ZBSelectionController::postSelectionDidChangeNotificationWithAddedObjects_removedObjects(CFArrayRef added,
                                                                                              CFArrayRef removed)
{
    const void* keys[] = {ZBObjectsAddedToSelectionKey, ZBObjectsRemovedFromSelectionKey};
    const void* values[] = {added, removed};
    CFRef<CFDictionaryRef> info = CFRef<CFDictionaryRef>::adopt(
        CFDictionaryCreate(nullptr, keys, values, 2, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    NSNotificationCenter::defaultCenter()->postNotificationName(ZBSelectionDidChangeNotification, this, info.get());
}

CFArrayRef ZBSelectionController::copySelectedObjects() const { return CFArrayCreateCopy(nullptr, selected_); }

ZBLayerObject* ZBSelectionController::newSelectedObject() const { return new ZBLayerObject(selected_); }

CFTypeID ZBSelectionController::typeID() const { return kSelectionControllerTypeID; }
