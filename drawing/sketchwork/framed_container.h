// A framed object that owns other framed objects: it keeps them sorted by order index, keeps the
// union of their frames, and adds and deletes them with undo and notifications. Lists given to and
// answered by a container hold framed objects (as NSObject pointers). Main thread only.
#pragma once

#include "drawing/sketchwork/framed_object.h"
#include "drawing/sketchwork/sort_master.h"

SKETCHWORK_EXPORT extern const CFStringRef ZBFramedContainerDidAddObjectsNotification;
SKETCHWORK_EXPORT extern const CFStringRef ZBFramedContainerDidRemoveObjectsNotification;
SKETCHWORK_EXPORT extern const CFStringRef ZBFramedContainerAffectedObjectsKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBFramedContainerObjectsCodingKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBContainerObjectsCodingKey;

SKETCHWORK_EXPORT extern const NSKeyedArchiveClass kZBFramedContainerArchiveClass;

class SKETCHWORK_EXPORT ZBFramedContainer : public ZBFramedObject,
                                            public ZBFramedContainerInterface,
                                            public ZBHolderInterface,
                                            public ZBSortMasterInterface {
public:
    explicit ZBFramedContainer(CGRect frame = CGRectZero);
    ~ZBFramedContainer() override;
    // A new container (the caller releases it).
    static ZBFramedContainer* containerWithFrame(CGRect frame);

    // Takes the object in: container link, undo manager, the next order index when it has none;
    // widens objectsFrame. Posts nothing.
    void addObject(ZBFramedObject* object);
    // addObject for each, then updateSorting, updateFrame and the did-add notification.
    void addObjects(CFArrayRef objects) override;
    // Registers userDeleteObjects with the list, then addObjects.
    void userAddObjects(CFArrayRef objects) override;
    void userAddObject(ZBFramedObject* object) override;
    // Takes the object out of the list only; it keeps its container link for undo.
    void deleteObject(ZBFramedObject* object) override;
    // deleteObject for each, then updateSorting, updateObjectsFrame, updateFrame. Posts nothing.
    void deleteObjects(CFArrayRef objects) override;
    // Registers userAddObjects with the list, deleteObjects, then the did-remove notification.
    void userDeleteObjects(CFArrayRef objects) override;
    void userDeleteObject(ZBFramedObject* object) override;
    bool canObjectBeRemoved(const ZBFramedObject* object) const override;
    void removeUserObject(ZBFramedObject* object) override;
    // Whether the object lies in the receiver, directly or in containers within it.
    bool containsObject(const ZBFramedObject* object) const;

    CGPoint validatePosition_forObject(CGPoint position, const ZBFramedObject* object) const override;
    CGRect validateFrame_forObject(CGRect frame, const ZBFramedObject* object) const override;
    void objectDidChangeFrame(ZBFramedObject* object) override;

    CFArrayRef objects() const override { return objects_; }
    CGRect objectsFrame() const override { return objectsFrame_; }
    // The union of the zero rectangle and every object's frame in the container.
    CGRect visibleObjectsFrame() const;
    void updateObjectsFrame();
    void setObjectsFrame(CGRect frame);
    // A hook for subclasses that follow their contents; nothing here.
    virtual void updateFrame() {}
    void assignNextOrderIndexIfNecessaryForItem(ZBFramedObject* item);
    // NO when the rectangle overlaps the inside of an object's frame.
    bool isPositionFree(CGRect rect) const;

    void setUndoManager(NSUndoManager* undoManager) override;
    void setUpObjectWithSelf(ZBProtoObject* target) const override;

    // Sort master over the objects.
    CFMutableArrayRef sortedItems() const override { return objects_; }
    NSUndoManager* sortMasterUndoManager() const override { return undoManager(); }

    CGPoint positionInContainer(const ZBFramedContainerInterface* container) const override;
    bool isNestedIn(const ZBFramedContainerInterface* container) const override;

    const char* classNameForKeyedArchiver() const override;
    void encodeWithCoder(NSCoder* coder) const override;
    void initWithCoder(NSCoder* decoder) override;
    bool conformsToInterface(ZBInterfaceRef interface) const override;
    CFTypeID typeID() const override;

protected:
    ZBProtoObject* newObject() const override;

private:
    void postObjectsChange(CFStringRef name, CFArrayRef objects);
    CFMutableArrayRef objects_;
    CGRect objectsFrame_{};
};
