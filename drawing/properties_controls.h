// The controls of the drawing inspector's sections, made in code in place of their interface
// descriptions, and the section base that routes the controls' actions by name.
// Main thread only.
#pragma once

#include "drawing/properties_mode.h"
#include "drawing/sketchwork/layer_object.h"
#include "platform/appkit/controls/color_well.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/controls/stepper.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/services/undo_manager.h"

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class ZBColor;

// A section whose controls send named actions to it.
class KQDrawingInspectorControlsSection : public KQDrawingInspectorSection {
public:
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;

protected:
    inline static constexpr CGFloat kWidth = 250;
    using Action = std::function<void(NSObject* sender)>;

    // A new empty section view of the height (autoreleased).
    static NSView* newSectionView(CGFloat height);
    // Makes the control answer to this section with the action, and adds it to the view.
    template <typename Control>
    Control* add(NSView* view, Control* control, const char* action = nullptr, Action perform = {})
    {
        view->addSubview(control);
        if (action) {
            control->setTarget(this);
            control->setAction(CFRef<CFStringRef>::adopt(CFStringCreateWithCString(kCFAllocatorDefault, action, kCFStringEncodingUTF8)).get());
            actions_[action] = std::move(perform);
        }
        return control;
    }
    NSTextField* addLabel(NSView* view, NSRect frame, CFStringRef title);
    NSTextField* addNumberField(NSView* view, NSRect frame, const char* action, Action perform);
    NSStepper* addStepper(NSView* view, NSRect frame, const char* action, Action perform);
    NSButton* addCheckBox(NSView* view, NSRect frame, CFStringRef title, const char* action, Action perform);
    NSPopUpButton* addPopUp(NSView* view, NSRect frame, const char* action, Action perform);
    // A colour well whose colour panel offers opacity while it is active.
    NSColorWell* addColorWell(NSView* view, NSRect frame, const char* action, Action perform);

private:
    std::unordered_map<std::string, Action> actions_;
};

// Clicks on a stepper's arrows that follow one another, for the same objects and with nothing else
// undoable between them, make one undo step: each click after the first takes back the step of the
// click before it and then makes its own, so that one undo returns to the value before the clicks.
class KQStepperUndoRun {
public:
    KQStepperUndoRun() = default;
    KQStepperUndoRun(const KQStepperUndoRun&) = delete;
    KQStepperUndoRun& operator=(const KQStepperUndoRun&) = delete;
    ~KQStepperUndoRun() { end(); }

    // Applies a change to the target's objects, whose undo steps go to the manager; a click on the
    // stepper continues the run, any other change (a typed value) ends it.
    void apply(NSUndoManager* manager, const void* target, bool fromStepper, const std::function<void()>& change);
    // Whether the newest undo step is the run's.
    bool isRunning() const { return manager_ != nullptr && running_; }

private:
    void observe(NSUndoManager* manager);
    void end();

    CFRef<NSUndoManager*> manager_;
    const void* target_ = nullptr;
    bool running_ = false;
    bool applying_ = false;
    bool opened_ = false;
    std::vector<NSNotificationCenter::Token> observers_;
};

// Pop-up menus whose items carry tags.
struct KQTaggedItem {
    CFStringRef title;
    NSInteger tag;
};
void KQSetTaggedItems(NSPopUpButton* popUp, const std::vector<KQTaggedItem>& items);
// The tag of the selected item, -1 when none is selected.
NSInteger KQSelectedTag(const NSPopUpButton* popUp);
// Selects the first item with the tag; nothing when none has it.
void KQSelectItemWithTag(NSPopUpButton* popUp, NSInteger tag);

// The platform colour of a library colour, the fallback when null.
NSColor* KQColorObjectOr(const ZBColor* color, NSColor* fallback);
// A library colour of the well's colour (autoreleased).
ZBColor* KQColorOfWell(const NSColorWell* well);

// Reads a value of an interface from a data source: the object itself, or through a group proxy
// the last member that implements it. None without a data source or an implementing object.
template <typename Interface, typename Result>
std::optional<std::decay_t<Result>> KQRead(ZBQueryableObject* source, Result (Interface::*read)() const)
{
    if (auto* group = dynamic_cast<ZBLayerObject*>(source))
        return group->forward(read);
    if (auto* object = dynamic_cast<Interface*>(source))
        return (object->*read)();
    return std::nullopt;
}

// Sends a change to the data source: to the object itself, or to each member of a group proxy
// that implements it.
template <typename Interface, typename... Parameters, typename... Arguments>
void KQWrite(ZBQueryableObject* source, void (Interface::*write)(Parameters...), Arguments&&... arguments)
{
    if (auto* group = dynamic_cast<ZBLayerObject*>(source))
        group->forward(write, arguments...);
    else if (auto* object = dynamic_cast<Interface*>(source))
        (object->*write)(arguments...);
}
