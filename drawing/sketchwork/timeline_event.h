// One row of a timeline: a named, coloured category whose instances are spans of movie time, kept
// sorted by start time. Adding, removing and merging instances come undoable (user…), plain, or
// provisional (begin, then rollback or commit: one undo step in the end). Every change of an
// instance goes to the timeline and out as the event's own notifications.
//
// The caption is a text object (text, font name and size, colour, other attributes), archived
// whole under the caption key. Reading an archive drops instances that are
// open or not positive in length, and instances already held by another event. Main thread only.
#pragma once

#include "drawing/sketchwork/color.h"
#include "drawing/sketchwork/fill.h"
#include "drawing/sketchwork/proto_object.h"
#include "drawing/sketchwork/text_object.h"
#include "drawing/sketchwork/timeline_instance.h"

#include <functional>

class ZBTimeline;

SKETCHWORK_EXPORT extern const CFStringRef ZBTimelineEventDidAddInstancesNotification;
SKETCHWORK_EXPORT extern const CFStringRef ZBTimelineEventDidRemoveInstancesNotification;
SKETCHWORK_EXPORT extern const CFStringRef ZBTimelineEventDidAlterInstancesNotification;
SKETCHWORK_EXPORT extern const CFStringRef ZBCodeNameDidChangeNotification;
SKETCHWORK_EXPORT extern const CFStringRef ZBCodeEventCaptionAttributesDidChangeNotification;

SKETCHWORK_EXPORT extern const CFStringRef ZBTimelineEventHashCodingKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBTimelineEventInstancesKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBTimelineEventCodeNameTextObjectKey;
SKETCHWORK_EXPORT extern const CFStringRef ZBTimelineEventFillColorKey;

SKETCHWORK_EXPORT extern const NSKeyedArchiveClass kZBTimelineEventArchiveClass;

class SKETCHWORK_EXPORT ZBTimelineEvent : public ZBProtoObject,
                                          public NSCoding,
                                          public ZBFillObjectInterface,
                                          public ZBSortableItemInterface {
public:
    // Caption "New Event", the default colour (hue 205/360, saturation 0.7, brightness 0.9), no instances.
    ZBTimelineEvent();
    ~ZBTimelineEvent() override;
    // A new event (the caller releases it).
    static ZBTimelineEvent* event();

    // The target receives the caption and the fill colour; not instances or order index.
    void setUpObjectWithSelf(ZBProtoObject* target) const override;

    // Instances. Lists hold ZBTimelineInstance objects.
    // Not owned by the caller.
    CFArrayRef instances() const { return instances_; }
    void updateSorting();
    // Plain: link, append, sort, then the timeline's event_didAddInstance. No undo, no notification.
    virtual void addInstance(ZBTimelineInstance* instance);
    // Plain: the timeline's event_didRemoveInstance, then out of the list. The instance keeps its link.
    virtual void removeInstance(ZBTimelineInstance* instance);
    void addUserInstances(CFArrayRef instances);
    void removeUserInstances(CFArrayRef instances);
    void addUserInstance(ZBTimelineInstance* instance);
    void removeUserInstance(ZBTimelineInstance* instance);
    void beginAddingInstance(ZBTimelineInstance* instance);
    void rollbackAddingInstance(ZBTimelineInstance* instance);
    void commitAddingInstance(ZBTimelineInstance* instance);
    // A new list of the event's instances that overlap the instance, in order (the caller releases it).
    CFArrayRef instancesOverlappingInstance(const ZBTimelineInstance* instance) const;
    // Each instance absorbs the instances it overlaps (their span and tags) and is added; one equal
    // to an instance of the event is skipped.
    void mergeUserInstances(CFArrayRef instances);
    void instanceDidChange(ZBTimelineInstance* instance);
    void instance_didAddTag(ZBTimelineInstance* instance, ZBTimelineInstanceTag* tag);
    void instance_didRemoveTag(ZBTimelineInstance* instance, ZBTimelineInstanceTag* tag);

    // Counting.
    CFIndex numberOfInstances() const { return CFArrayGetCount(instances_); }
    bool isOpen() const;
    CFIndex numOfClosedInstance() const;
    double totalTimeOfInstances() const;
    double timeSinceLastInstanceOpened() const;
    CFIndex numberOfPopupTags_isDistinct(const ZBTimelineInstanceTag* tag, bool distinct) const;

    // Holder of its instances.
    virtual bool canObjectBeRemoved(const ZBTimelineInstance* instance) const;
    void removeUserObject(ZBTimelineInstance* instance) { removeUserInstance(instance); }
    bool isEditable() const;
    bool isLocked() const { return false; }

    // Fill: a colour only.
    SInt32 fillType() const override { return ZBFillTypeColor; }
    void setUserFillType(SInt32) override {}
    ZBColor* color() const override { return fillColor_.get(); }
    void setColor(ZBColor* color) override { setFillColor(color); }
    // Undo step, new colour, ZBFillObjectDidChangeNotification; also for the same colour.
    void setUserColor(ZBColor* color) override;
    // The rest of the fill: none, and nothing to set.
    ZBColor* gradientEndcolor() const override { return nullptr; }
    void setGradientEndColor(ZBColor*) override {}
    void setUserGradientEndColor(ZBColor*) override {}
    double gradientAngle() const override { return 0; }
    void setGradientAngle(double) override {}
    void setUserGradientAngle(double) override {}
    ZBImage* fillImage() const override { return nullptr; }
    void setUserFillImage(ZBImage*) override {}
    SInt32 imageFillType() const override { return 0; }
    void setUserImageFillType(SInt32) override {}
    // A new list holding 1 (the caller releases it).
    CFArrayRef availableFillTypes() const override;
    CFArrayRef availableImageFillTypes() const override { return nullptr; }
    ZBColor* fillColor() const { return fillColor_.get(); }
    // Retained; null is ignored.
    virtual void setFillColor(ZBColor* color);

    // Caption. Plain accessors; texts are not owned by the caller.
    ZBTextObject* codeNameTextObject() const { return caption_.get(); }
    CFStringRef codeName() const { return caption_->text(); }
    void setCodeName(CFStringRef name) { caption_->setText(name); }
    CFStringRef codeNameFontName() const { return caption_->textFontName(); }
    void setCodeNameFontName(CFStringRef name) { caption_->setTextFontName(name); }
    double codeNameFontSize() const { return caption_->textFontSize(); }
    void setCodeNameFontSize(double size) { caption_->setTextFontSize(size); }
    ZBColor* codeNameColor() const { return caption_->textColor(); }
    void setCodeNameColor(ZBColor* color) { caption_->setTextColor(color); }
    CFDictionaryRef otherCodeNameAttributes() const { return caption_->otherTextAttributes(); }
    void setOtherCodeNameAttributes(CFDictionaryRef attributes) { caption_->setOtherTextAttributes(attributes); }
    CFStringRef codeNameDescription() const;
    // Undoable; each acts only on a different value.
    void setUserCodeName(CFStringRef name);
    void setUserCodeNameFontName(CFStringRef name);
    void setUserCodeNameFontSize(double size);
    void setUserCodeNameColor(ZBColor* color);
    void setUserOtherCodeNameAttributes(CFDictionaryRef attributes);

    // Sortable item of its timeline.
    UInt64 orderIndex() const override { return orderIndex_; }
    void setOrderIndex(UInt64 orderIndex) override { orderIndex_ = orderIndex; }
    ZBSortMasterInterface* sortMaster() const override;

    ZBTimeline* timeline() const { return timeline_; }
    virtual void setTimeline(ZBTimeline* timeline) { timeline_ = timeline; }
    UInt64 storedHash() const { return storedHash_; }
    UInt64 identityHash() const { return NSObject::hash(); }
    // "<code name> <identity hash>"; the caller releases it.
    CFStringRef copyUniqueId() const;

    void setUndoManager(NSUndoManager* undoManager) override;
    CFStringRef objectTitle() const override;
    NSString* copyDescription() const override;
    // The instance interface answers the instance, a proxy over several, or nothing.
    ZBQueryableObject* queryInterface(ZBInterfaceRef interface) override;
    bool conformsToInterface(ZBInterfaceRef interface) const override;

    const char* classNameForKeyedArchiver() const override;
    void encodeWithCoder(NSCoder* coder) const override;
    virtual void initWithCoder(NSCoder* decoder);
    CFTypeID typeID() const override;

protected:
    ZBProtoObject* newObject() const override;
    void post(CFStringRef name, CFStringRef key = nullptr, CFTypeRef value = nullptr);
    // Registers the action with the undo manager, if any, keeping the receiver alive meanwhile.
    void registerUndo(std::function<void(ZBTimelineEvent* self)> action);
    void setActionName(CFStringRef key);

private:
    UInt64 storedHash_ = 0;
    CFMutableArrayRef instances_;
    CFRef<ZBTextObject*> caption_;
    CFRef<ZBColor*> fillColor_;
    UInt64 orderIndex_ = 0;
    ZBTimeline* timeline_ = nullptr;
};
