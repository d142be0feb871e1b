#include "drawing/properties_controls.h"

#include "core/cocoa_support.h"
#include "drawing/drawing_fields.h"
#include "drawing/sketchwork/color.h"
#include "platform/appkit/controls/menu.h"

bool KQDrawingInspectorControlsSection::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    const auto found = actions_.find(CFStringToUTF8(action));
    if (found == actions_.end() || !found->second)
        return KQDrawingInspectorSection::tryToPerform_with(action, sender);
    found->second(sender);
    return true;
}

NSView* KQDrawingInspectorControlsSection::newSectionView(CGFloat height)
{
    return core::cocoa::autoreleased(new NSView(NSMakeRect(0, 0, kWidth, height)));
}

NSTextField* KQDrawingInspectorControlsSection::addLabel(NSView* view, NSRect frame, CFStringRef title)
{
    NSTextField* label = NSTextField::labelWithString(title);
    label->setFrame(frame);
    return add(view, label);
}

NSTextField* KQDrawingInspectorControlsSection::addNumberField(NSView* view, NSRect frame, const char* action, Action perform)
{
    return add(view, core::cocoa::autoreleased(new NSTextField(frame)), action, std::move(perform));
}

NSStepper* KQDrawingInspectorControlsSection::addStepper(NSView* view, NSRect frame, const char* action, Action perform)
{
    auto* stepper = core::cocoa::autoreleased(new NSStepper(frame));
    stepper->setMaxValue(100000);
    return add(view, stepper, action, std::move(perform));
}

NSButton* KQDrawingInspectorControlsSection::addCheckBox(NSView* view, NSRect frame, CFStringRef title, const char* action,
                                                         Action perform)
{
    auto* box = core::cocoa::autoreleased(new NSButton(frame));
    box->setButtonType(NSButtonTypeSwitch);
    box->setTitle(title);
    return add(view, box, action, std::move(perform));
}

NSPopUpButton* KQDrawingInspectorControlsSection::addPopUp(NSView* view, NSRect frame, const char* action, Action perform)
{
    return add(view, core::cocoa::autoreleased(new NSPopUpButton(frame, false)), action, std::move(perform));
}

NSColorWell* KQDrawingInspectorControlsSection::addColorWell(NSView* view, NSRect frame, const char* action, Action perform)
{
    return add(view, core::cocoa::autoreleased(new KQAlphaColorWell(frame)), action, std::move(perform));
}

void KQSetTaggedItems(NSPopUpButton* popUp, const std::vector<KQTaggedItem>& items)
{
    popUp->removeAllItems();
    for (const KQTaggedItem& item : items) {
        popUp->addItemWithTitle(item.title);
        popUp->menu()->itemAtIndex(popUp->numberOfItems() - 1)->setTag(item.tag);
    }
}

NSInteger KQSelectedTag(const NSPopUpButton* popUp)
{
    const NSMenuItem* item = popUp->menu()->itemAtIndex(popUp->indexOfSelectedItem());
    return item ? item->tag() : -1;
}

void KQSelectItemWithTag(NSPopUpButton* popUp, NSInteger tag)
{
    for (NSInteger i = 0; i < popUp->numberOfItems(); ++i)
        if (popUp->menu()->itemAtIndex(i)->tag() == tag) {
            popUp->selectItemAtIndex(i);
            return;
        }
}

NSColor* KQColorObjectOr(const ZBColor* color, NSColor* fallback)
{
    return color && color->colorObject() ? color->colorObject() : fallback;
}

ZBColor* KQColorOfWell(const NSColorWell* well)
{
    return core::cocoa::autoreleased(ZBColor::colorWithColorObject(well->color()));
}

void KQStepperUndoRun::observe(NSUndoManager* manager)
{
    manager_ = CFRef<NSUndoManager*>::retain(manager);
    NSNotificationCenter* centre = NSNotificationCenter::defaultCenter();
    const auto* sender = static_cast<const NSObject*>(manager);
    // A group opened by another change, or an undo or redo asked for elsewhere, ends the run.
    observers_.push_back(centre->addObserver(NSUndoManagerDidOpenUndoGroupNotification, sender, [this](const NSNotification&) {
        if (applying_)
            opened_ = true;
        else
            end();
    }));
    for (CFStringRef name : {NSUndoManagerDidUndoChangeNotification, NSUndoManagerDidRedoChangeNotification})
        observers_.push_back(centre->addObserver(name, sender, [this](const NSNotification&) {
            if (!applying_)
                end();
        }));
}

void KQStepperUndoRun::end()
{
    for (NSNotificationCenter::Token token : observers_)
        NSNotificationCenter::defaultCenter()->removeObserver(token);
    observers_.clear();
    manager_ = {};
    target_ = nullptr;
    running_ = false;
}

void KQStepperUndoRun::apply(NSUndoManager* manager, const void* target, bool fromStepper, const std::function<void()>& change)
{
    if (!fromStepper || !manager || manager != manager_.get() || target != target_)
        end();
    const bool continuing = isRunning() && manager->canUndo();
    if (!manager_ && manager && fromStepper)
        observe(manager);
    applying_ = true;
    if (continuing)
        manager->undo();
    opened_ = false;
    change();
    applying_ = false;
    // Only a step of its own, in a group that this change opened, can be taken back later.
    if (fromStepper && manager_ && opened_) {
        target_ = target;
        running_ = true;
    } else
        end();
}
