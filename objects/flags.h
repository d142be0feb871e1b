// Flags: named, coloured marks put on instances with one key press. A flag lives on an instance as
// a label without group whose text is the flag label prefix followed by the flag's name. A
// flaggable finds its instance again by window and unique id, so one whose instance or window has
// gone does nothing (logging why). Main thread only.
#pragma once

#include "objects/instance_data.h"
#include "platform/appkit/color.h"
#include "platform/cf/array.h"
#include "platform/cf/string.h"
#include "platform/toolbox/windows/window.h"

#include <string>
#include <vector>

class NSWindow;

class KQFlag : public NSObject {
public:
    // The creator holds one reference.
    static KQFlag* initWithName(CFStringRef name);
    CFTypeID typeID() const override;

    NSColor* color() const { return color_.get(); }
    void setColor(const NSColor* color);
    CFStringRef name() const { return name_.get(); }
    bool triggersLiveTranscription = false;
    bool sendToSorter = false;
    bool sendToOrganiser = false;

    // The translation of "<flag>".
    static CFStringRef labelPrefix();
    static CFRef<CFStringRef> labelNameFromFlagName(CFStringRef name);
    // Null when the label does not begin with the prefix.
    static CFRef<CFStringRef> flagNameFromLabelName(CFStringRef label);
    CFRef<CFStringRef> labelString() const;
    // "<clear>" or its translation, in any case.
    bool isClearFlag() const;

private:
    KQFlag() = default;
    CFRef<NSColor*> color_;
    CFRef<CFStringRef> name_;
};

class KQFlaggable : public NSObject {
public:
    virtual bool hasFlag(const KQFlag* flag) = 0;
    virtual void removeFlag(const KQFlag* flag) = 0;
    virtual void addFlag(const KQFlag* flag) = 0;
    virtual void clearAllFlags() = 0;
    virtual NSWindow* sourceWindow() const = 0;
    // Autoreleased; null when the instance has gone.
    virtual KQInstanceData* instanceData() const = 0;
    // A copy of the note (the caller releases it); null when none.
    virtual CFStringRef flaggingTranscription() const = 0;
    virtual void setFlaggingTranscription(CFStringRef text) = 0;
};

// An instance found again by its window and unique id (length-prefixed, copied whole).
class KQWindowInstanceFlaggable : public KQFlaggable {
public:
    NSWindow* sourceWindow() const override;

protected:
    KQWindowInstanceFlaggable(WindowRef window, ConstStr255Param id);
    WindowRef window_;
    Str255 instanceId_{};
};

// A timeline instance.
class KQFlaggableTimelineInstance : public KQWindowInstanceFlaggable {
public:
    // The creator holds one reference; the instance need not exist.
    static KQFlaggableTimelineInstance* initWithTimelineWindow_instanceId(WindowRef window, ConstStr255Param id);
    CFTypeID typeID() const override;
    bool hasFlag(const KQFlag* flag) override;
    void removeFlag(const KQFlag* flag) override;
    void addFlag(const KQFlag* flag) override;
    void clearAllFlags() override;
    KQInstanceData* instanceData() const override;
    CFStringRef flaggingTranscription() const override;
    void setFlaggingTranscription(CFStringRef text) override;

private:
    using KQWindowInstanceFlaggable::KQWindowInstanceFlaggable;
    class Time_Line__* find(SInt32& row, SInt32& instance) const;
    void dirty(Time_Line__* timeline, SInt32 row) const;
};

// A movie organiser clip.
class KQFlaggableMovieOrganiserInstance : public KQWindowInstanceFlaggable {
public:
    static KQFlaggableMovieOrganiserInstance* initWithMovieOrganiserWindow_instanceId(WindowRef window,
                                                                                      ConstStr255Param id);
    CFTypeID typeID() const override;
    bool hasFlag(const KQFlag* flag) override;
    void removeFlag(const KQFlag* flag) override;
    void addFlag(const KQFlag* flag) override;
    void clearAllFlags() override;
    KQInstanceData* instanceData() const override;
    CFStringRef flaggingTranscription() const override;
    void setFlaggingTranscription(CFStringRef text) override;

private:
    using KQWindowInstanceFlaggable::KQWindowInstanceFlaggable;
    class INSTANCE_class_Movie_Organiser* find(SInt32& row, SInt32& clip) const;
    void dirty(SInt32 row) const;
};

class KQPersistentSpreadsheetCell;
class KQSpreadsheetRowWrapper;

// A sorter row: its flags are lines of its flag cell, its note the text of its transcription cell.
class KQFlaggableSpreadsheetInstance : public KQFlaggable {
public:
    // The creator holds one reference; nil unless the window is a sheet with a cell of that id.
    static KQFlaggableSpreadsheetInstance* initWithSpreadsheetWindow_instanceId(WindowRef window, ConstStr255Param id);
    CFTypeID typeID() const override;
    bool hasFlag(const KQFlag* flag) override;
    void removeFlag(const KQFlag* flag) override;
    void addFlag(const KQFlag* flag) override;
    void clearAllFlags() override;
    NSWindow* sourceWindow() const override;
    KQInstanceData* instanceData() const override;
    CFStringRef flaggingTranscription() const override;
    void setFlaggingTranscription(CFStringRef text) override;

private:
    explicit KQFlaggableSpreadsheetInstance(KQPersistentSpreadsheetCell* cell);
    KQSpreadsheetRowWrapper* row() const;
    CFRef<KQPersistentSpreadsheetCell*> persistentCell_;
};

enum KQFlaggingAction : SInt32 {
    KQFlaggingActionAdded = 1,
    KQFlaggingActionRemoved = 2,
    KQFlaggingActionCleared = 3,
};

// Toggles the flag on the flaggable (the clear flag takes every flag off), sends the instance to a
// sorter or movie organiser when an added flag asks for it (never to its own window), opens live
// transcription when an added flag asks for it, and shows the notice over the window. The action
// taken.
KQFlaggingAction KQApplyFlag(const KQFlag* flag, KQFlaggable* flaggable, NSWindow* window);

// The lines under the notice: the names of the instance's flags in label order without the applied
// flag's name, at most five, then "..." when there were more.
std::vector<CFRef<CFStringRef>> KQFlagNoticeLines(const KQInstanceData* data, const KQFlag* flag);

// Opens a live transcription window, titled with the flag's name, whose text goes to every
// flaggable when it closes; pauses the front movie while such windows are open. Nothing for an
// empty list.
void KQLiveTranscribeFlaggables(const std::vector<CFRef<KQFlaggable*>>& flaggables, const KQFlag* flag);
// How many flag transcription windows are open.
unsigned KQFlagTranscriptionWindowCount();
