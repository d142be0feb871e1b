// The root of the drawing library's model objects: the undo manager and the visual layer of an
// object, interface lookup, and copying. A copy is a default-initialised object of the receiver's
// class set up by setUpObjectWithSelf, which every class overrides, calling its base first.
// Main thread only.
#pragma once

#include "drawing/sketchwork/interfaces.h"

class NSUndoManager;

class SKETCHWORK_EXPORT ZBProtoObject : public ZBQueryableObject,
                                        public ZBProtoObjectInterface,
                                        public ZBDataContainer {
public:
    ZBProtoObject() = default;

    // A new object of the receiver's class with the receiver's state; the caller releases it.
    ZBProtoObject* copyWithZone() const;
    // Gives the target (a fresh object of the receiver's class) the receiver's state: here the
    // undo manager.
    virtual void setUpObjectWithSelf(ZBProtoObject* target) const;

    // The empty string; subclasses name themselves. Not owned by the caller.
    CFStringRef objectTitle() const override;
    ZBQueryableObject* visualObject() const override { return visualObject_; }
    void setVisualObject(ZBQueryableObject* visualObject) override { visualObject_ = visualObject; }
    // The receiver itself; setting is ignored.
    ZBQueryableObject* dataObject() override { return this; }
    void setDataObject(ZBQueryableObject*) override {}

    // Not owned: the document's, or null.
    NSUndoManager* undoManager() const { return undoManager_; }
    virtual void setUndoManager(NSUndoManager* undoManager) { undoManager_ = undoManager; }

    bool conformsToInterface(ZBInterfaceRef interface) const override;
    CFTypeID typeID() const override;

protected:
    // A default-initialised object of the receiver's class (one reference, the caller's).
    virtual ZBProtoObject* newObject() const;

private:
    NSUndoManager* undoManager_ = nullptr;
    ZBQueryableObject* visualObject_ = nullptr;
};
