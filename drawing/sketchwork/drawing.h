// The document of the drawing library: drawing objects in z-order (ascending order index, the first
// at the bottom) and the managing timeline that says when each is shown. Objects enter and leave
// only through the timeline: its events call back into the drawing, which takes the objects in,
// tells its board and posts the add or remove notification; undo steps live in the timeline. The
// framed-container operations for adding and deleting are therefore inert on a drawing.
//
// Reading an archive keeps each framed object once (objects already held by a container are left
// to it) and links every object to the first event, in timeline order, that still has no object
// and carries its stored hash. Lists given to and answered by a drawing hold framed objects.
// Main thread only.
#pragma once

#include "drawing/sketchwork/managing_timeline.h"

#include <unordered_map>
#include <vector>

SKETCHWORK_EXPORT extern const CFStringRef ZBDrawingObjectsCodingKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBDrawingTimelineCodingKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBDrawingObjectsKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBDrawingDidAddDrawingObjectNotification;
SKETCHWORK_EXPORT extern const CFStringRef ZBDrawingDidRemoveDrawingObjectNotification;
SKETCHWORK_EXPORT extern const double ZBDrawingDefaultPasteImagePositionX;
SKETCHWORK_EXPORT extern const double ZBDrawingDefaultPasteImagePositionY;
// Exported names that nothing posts or reads.
SKETCHWORK_EXPORT extern const CFStringRef ZBDrawingDidAddDrawingObjectsNotification;
SKETCHWORK_EXPORT extern const CFStringRef ZBDrawingDidRemoveDrawingObjectsNotification;
SKETCHWORK_EXPORT extern const CFStringRef ZBDocumentDidBecomeActiveNotification;
SKETCHWORK_EXPORT extern const CFStringRef ZBDocumentWillCloseNotification;
SKETCHWORK_EXPORT extern const CFStringRef ZBTimelineDraggingPasteboardType;
SKETCHWORK_EXPORT extern const CFStringRef ZBStreamingFilesDidChangeNotification;

SKETCHWORK_EXPORT extern const NSKeyedArchiveClass kZBDrawingArchiveClass;

// What shows a drawing and owns its time; it is also the delegate of the drawing's timeline.
class SKETCHWORK_EXPORT ZBDrawingHolder : public ZBTimelineDelegate {
public:
    virtual double currentTimeInterval() const = 0;
    // The listed objects were added, removed, re-timed or re-framed; null: the look of some object
    // changed.
    virtual void drawingObjectsDidChange(CFArrayRef objects) = 0;
};

class SKETCHWORK_EXPORT ZBDrawing : public ZBProtoObject,
                                    public NSCoding,
                                    public ZBSortMasterInterface,
                                    public ZBFramedContainerInterface,
                                    public ZBHolderInterface,
                                    public ZBManagingTimelineDrawing {
public:
    // Empty, with a new managing timeline.
    ZBDrawing();
    ~ZBDrawing() override;

    // Not owned by the caller.
    CFArrayRef drawingObjects() const { return objects_; }
    ZBManagingTimeline* timeline() const { return timeline_.get(); }

    // Board and time. The board is not owned; null: no board, time 0.
    ZBDrawingHolder* board() const { return board_; }
    // Also the timeline's delegate; then updates the objects for the board's time.
    void setBoard(ZBDrawingHolder* board);
    void updateCurrentTime(double seconds);
    double currentTimeInterval() const;
    // The drawing's, every object's and the timeline's.
    void setUndoManager(NSUndoManager* undoManager) override;

    // From the timeline; neither registers undo. The notifications carry the list as given.
    void addDrawingObjectsAndNotify(CFArrayRef objects) override;
    void removeDrawingObjectsAndNotify(CFArrayRef objects) override;
    void timingAlteredForManagedObject(ZBFramedObject* object) override;

    // User operations, one undo step each through the timeline.
    void addUserNotTimedDrawingObjects(CFArrayRef objects);
    void removeUserDrawingObjects(CFArrayRef objects);
    void userDeleteObject(ZBFramedObject* object) override;
    void removeUserObject(ZBFramedObject* object) override { userDeleteObject(object); }
    bool canObjectBeRemoved(const ZBFramedObject*) const override { return true; }
    // The picture as an image-shaped object at the default paste position, with the picture's size;
    // nothing for a null picture.
    void userPasteImage(CGImageRef image);
    static CFRef<CFStringRef> addActionLocalizedName();
    static CFRef<CFStringRef> removeActionLocalizedName();

    // Relays to the board.
    void objectDidChangeFrame(ZBFramedObject* object) override;
    void objectsAppearanceDidChange();
    void subscribeToAppearanceChangeFromObjects(CFArrayRef objects);
    void unsubscribeFromAppearanceChangeFromObjects(CFArrayRef objects);

    // Sort master over the drawing objects.
    CFMutableArrayRef sortedItems() const override { return objects_; }
    NSUndoManager* sortMasterUndoManager() const override { return undoManager(); }
    void assignNextOrderIndexIfNecessaryForItem(ZBFramedObject* item);

    // The framed-container interface of a drawing: no frame, no container, and inert adding and
    // deleting.
    CFArrayRef objects() const override { return objects_; }
    CGRect objectsFrame() const override { return CGRectZero; }
    ZBFramedContainerInterface* container() const { return nullptr; }
    void setContainer(ZBFramedContainerInterface*) {}
    bool isNestedIn(const ZBFramedContainerInterface*) const override { return false; }
    CGPoint positionInContainer(const ZBFramedContainerInterface*) const override { return {0, 0}; }
    CGPoint validatePosition_forObject(CGPoint position, const ZBFramedObject*) const override { return position; }
    CGRect validateFrame_forObject(CGRect frame, const ZBFramedObject*) const override { return frame; }
    void addObjects(CFArrayRef) override {}
    void userAddObjects(CFArrayRef) override {}
    void userAddObject(ZBFramedObject*) override {}
    void userAppendObjectOnNextFreePosition(ZBFramedObject*) {}
    void deleteObjects(CFArrayRef) override {}
    void deleteObject(ZBFramedObject*) override {}
    void userDeleteObjects(CFArrayRef) override {}
    void willBeDeletedFromContainer() {}
    void hasBeenAddedToContainer() {}

    const char* classNameForKeyedArchiver() const override;
    void encodeWithCoder(NSCoder* coder) const override;
    void initWithCoder(NSCoder* decoder);
    bool conformsToInterface(ZBInterfaceRef interface) const override;
    CFTypeID typeID() const override;

private:
    void readObjects(NSCoder* decoder);
    void readTimeline(NSCoder* decoder);
    void restoreManagedObjectReferences();
    void tellBoard(CFArrayRef objects) const;

    CFMutableArrayRef objects_;
    CFRef<ZBManagingTimeline*> timeline_;
    ZBDrawingHolder* board_ = nullptr;
    std::unordered_map<const NSObject*, std::vector<NSNotificationCenter::Token>> appearanceObservers_;
};
