// An ordered selection of objects (visual objects of a drawing, tool thumbnails): it sets and
// clears their selected flags through the selectable interface and announces each change with one
// ZBSelectionDidChangeNotification naming the objects added and removed. Objects are compared by
// identity; an object without the selectable interface stays in the list without a flag.
// Lists hold NSObject pointers. Main thread only.
#pragma once

#include "drawing/sketchwork/interfaces.h"

class ZBLayerObject;

SKETCHWORK_EXPORT extern const CFStringRef ZBSelectionDidChangeNotification;
SKETCHWORK_EXPORT extern const CFStringRef ZBObjectsAddedToSelectionKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBObjectsRemovedFromSelectionKey;

class SKETCHWORK_EXPORT ZBSelectionController : public NSObject {
public:
    ZBSelectionController();
    ~ZBSelectionController() override;
    // Made on first use; lives for the process.
    static ZBSelectionController* sharedController();

    void selectObject_byExtendingSelection(NSObject* object, bool extend);
    // Appends the objects not yet selected, in list order; without extending, drops the selected
    // objects not in the list. Posts once when something changed.
    void selectObjects_byExtendingSelection(CFArrayRef objects, bool extend);
    void deselectObject(NSObject* object);
    // Posts every listed object as removed, selected or not; an empty list does nothing.
    void deselectObjects(CFArrayRef objects);
    // Posts also when the selection was empty.
    void deselectAll();

    // Without notification.
    void addObjectToSelection(NSObject* object);
    void removeObjectsFromSelection(CFArrayRef objects);
    void removeAllObjectsFromSelection();
    // Clears the flags only.
    void deselectObjectInArray(CFArrayRef objects);
    void postSelectionDidChangeNotificationWithAddedObjects_removedObjects(CFArrayRef added, CFArrayRef removed);

    // A new immutable copy (the caller releases it).
    CFArrayRef copySelectedObjects() const;
    // A new group proxy over the selected objects (the caller releases it).
    ZBLayerObject* newSelectedObject() const;

    CFTypeID typeID() const override;

private:
    CFMutableArrayRef selected_;
};
