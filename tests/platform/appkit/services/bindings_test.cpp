#include "platform/appkit/services/bindings.h"

#include "tests/platform/appkit/key_value_models.h"
#include "platform/appkit/services/array_controller.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/first_responder.h"
#include "platform/appkit/input_injection.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window.h"
#include "platform/appkit/services/value_transformer.h"
#include "platform/cf/array.h"
#include "platform/cf/number.h"
#include "support/cf_text.h"

#include <QApplication>

#include <gtest/gtest.h>

using kvotest::Button;
using kvotest::makeButton;
using kvotest::Recorder;
using kvotest::text;

namespace {

CFRef<CFDictionaryRef> options(std::initializer_list<std::pair<CFStringRef, CFTypeRef>> entries)
{
    auto dictionary = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    for (const auto& [key, value] : entries)
        CFDictionarySetValue(dictionary, key, value);
    return CFRef<CFDictionaryRef>::retain(dictionary.get());
}

// A transformer of the test: "<text>!" one way, and back without the mark.
class Exclaim final : public NSValueTransformer {
public:
    bool allowsReverseTransformation() const override { return true; }
    CFRef<CFTypeRef> transformedValue(CFTypeRef value) const override
    {
        return CFRef<CFTypeRef>::adopt(CFStringCreateWithUTF8(text(value) + "!"));
    }
    CFRef<CFTypeRef> reverseTransformedValue(CFTypeRef value) const override
    {
        std::string t = text(value);
        if (!t.empty() && t.back() == '!')
            t.pop_back();
        return CFRef<CFTypeRef>::adopt(CFStringCreateWithUTF8(t));
    }
};

// The user's edit of a field as the control reports it: its one path of user changes.
void userEdits(NSTextField* field, CFStringRef text)
{
    field->setStringValue(text);
    field->setAction(CFSTR("edited:"));
    field->performClick();
}

}  // namespace

TEST(Bindings, ControlStatesFollowTheModelThroughTransformers)
{
    const auto model = makeButton(10, CFSTR("Go"));
    const auto field = CFRef<NSTextField*>::adopt(new NSTextField(NSZeroRect));

    struct Case {
        CFStringRef binding;
        const char* keyPath;
        CFStringRef transformer;   // by name; null for none
        bool (*state)(NSTextField*);
        bool whenOff;   // the state with the model's "enabled" off
        bool whenOn;
    };
    const Case cases[] = {
        {NSEnabledBinding, "enabled", nullptr, [](NSTextField* f) { return f->isEnabled(); }, false, true},
        {NSHiddenBinding, "enabled", NSNegateBooleanTransformerName, [](NSTextField* f) { return f->isHidden(); }, true, false},
        {NSEnabledBinding, "enabled", NSNegateBooleanTransformerName, [](NSTextField* f) { return f->isEnabled(); }, true, false},
    };
    for (const Case& c : cases) {
        setValue_forKey(model, kCFBooleanFalse, CFSTR("enabled"));
        const auto keyPath = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(c.keyPath));
        const auto opts = c.transformer ? options({{NSValueTransformerNameBindingOption, c.transformer}}) : CFRef<CFDictionaryRef>();
        bind_toObject_withKeyPath_options(field, c.binding, model, keyPath, opts);
        EXPECT_EQ(c.state(field), c.whenOff) << CFStringToUTF8(c.binding);
        setValue_forKey(model, kCFBooleanTrue, CFSTR("enabled"));
        EXPECT_EQ(c.state(field), c.whenOn) << CFStringToUTF8(c.binding);
        unbind(field, c.binding);
        setValue_forKey(model, kCFBooleanFalse, CFSTR("enabled"));
        EXPECT_EQ(c.state(field), c.whenOn) << "unbound " << CFStringToUTF8(c.binding);
        EXPECT_EQ(infoForBinding(field, c.binding), nullptr);
    }
}

TEST(Bindings, NilTransformersAndNullPlaceholder)
{
    const auto holder = CFRef<kvotest::Holder*>::adopt(new kvotest::Holder);
    const auto field = CFRef<NSTextField*>::adopt(new NSTextField(NSZeroRect));
    bind_toObject_withKeyPath_options(field, NSEnabledBinding, holder, CFSTR("fromButton"),
                                      options({{NSValueTransformerNameBindingOption, NSIsNotNilTransformerName}}));
    bind_toObject_withKeyPath_options(field, NSHiddenBinding, holder, CFSTR("fromButton"),
                                      options({{NSValueTransformerNameBindingOption, NSIsNilTransformerName}}));
    bind_toObject_withKeyPath_options(field, NSValueBinding, holder, CFSTR("fromButton.title"),
                                      options({{NSNullPlaceholderBindingOption, CFSTR("No Title")}}));
    EXPECT_FALSE(field->isEnabled());
    EXPECT_TRUE(field->isHidden());
    EXPECT_EQ(text(field->stringValue()), "No Title");

    const auto progress = CFRef<NSProgressIndicator*>::adopt(new NSProgressIndicator(NSZeroRect));
    bind_toObject_withKeyPath_options(progress, NSValueBinding, holder, CFSTR("fromButton.p_width"), nullptr);
    EXPECT_EQ(progress->doubleValue(), 0);

    const auto button = makeButton(5, CFSTR("Play"));
    holder->setFromButton(button);
    EXPECT_EQ(progress->doubleValue(), 5);
    EXPECT_TRUE(field->isEnabled());
    EXPECT_FALSE(field->isHidden());
    EXPECT_EQ(text(field->stringValue()), "Play");
    // A one-way transformer never writes back.
    propagateValue_forBinding(field, kCFBooleanFalse, NSEnabledBinding);
    EXPECT_EQ(holder->fromButton(), button.get());
}

TEST(Bindings, UserEditsReachTheModelAndModelChangesReachTheControl)
{
    const auto model = makeButton(10, CFSTR("Go"));
    const auto field = CFRef<NSTextField*>::adopt(new NSTextField(NSZeroRect));
    const auto exclaim = CFRef<Exclaim*>::adopt(new Exclaim);
    NSValueTransformer::setValueTransformer_forName(exclaim, CFSTR("Exclaim"));
    EXPECT_EQ(NSValueTransformer::valueTransformerForName(CFSTR("Exclaim")), exclaim.get());
    bind_toObject_withKeyPath_options(field, NSValueBinding, model, CFSTR("title"),
                                      options({{NSValueTransformerNameBindingOption, CFSTR("Exclaim")}}));
    EXPECT_EQ(text(field->stringValue()), "Go!");

    Recorder recorder;
    addObserver_forKeyPath_options_context(model, &recorder, CFSTR("title"), NSKeyValueObservingOptionNew, nullptr);
    userEdits(field, CFSTR("Stop!"));
    EXPECT_EQ(text(model->title()), "Stop");
    EXPECT_EQ(recorder.notices, (std::vector<std::string>{"title new=Stop"}));
    EXPECT_EQ(text(field->stringValue()), "Stop!");

    model->setTitle(CFSTR("Wait"));
    EXPECT_EQ(text(field->stringValue()), "Wait!");
    removeObserver_forKeyPath(model, &recorder, CFSTR("title"));
    NSValueTransformer::setValueTransformer_forName(nullptr, CFSTR("Exclaim"));
    EXPECT_EQ(NSValueTransformer::valueTransformerForName(CFSTR("Exclaim")), nullptr);
}

TEST(Bindings, PreferenceStyleKeyPathsThroughDictionaries)
{
    const auto pane = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    CFDictionarySetValue(pane, CFSTR("total_labels"), kCFBooleanTrue);
    const auto group = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    CFDictionarySetValue(group, CFSTR("Matrix"), pane.get());
    const auto box = CFRef<NSButton*>::adopt(new NSButton(NSZeroRect));
    bind_toObject_withKeyPath_options(box, NSEnabledBinding, group, CFSTR("self.Matrix.total_labels"), nullptr);
    EXPECT_TRUE(box->isEnabled());
    setValue_forKeyPath(group, kCFBooleanFalse, CFSTR("self.Matrix.total_labels"));
    EXPECT_FALSE(box->isEnabled());
    propagateValue_forBinding(box, kCFBooleanTrue, NSEnabledBinding);
    EXPECT_EQ(CFDictionaryGetValue(pane, CFSTR("total_labels")), kCFBooleanTrue);
}

TEST(Bindings, EndWithEitherSide)
{
    auto* model = new Button;
    model->setTitle(CFSTR("One"));
    auto* field = new NSTextField(NSZeroRect);
    bind_toObject_withKeyPath_options(field, NSValueBinding, model, CFSTR("title"), nullptr);
    model->release();   // the observed object goes first
    EXPECT_EQ(infoForBinding(field, NSValueBinding), nullptr);
    userEdits(field, CFSTR("Two"));   // nothing to write to
    field->release();

    const auto survivor = makeButton(1, CFSTR("Two"));
    auto* doomed = new NSTextField(NSZeroRect);
    bind_toObject_withKeyPath_options(doomed, NSValueBinding, survivor, CFSTR("title"), nullptr);
    doomed->release();   // the bound control goes first
    survivor->setTitle(CFSTR("Three"));
    EXPECT_EQ(text(survivor->title()), "Three");
}

TEST(Bindings, RefusesObjectsThatCannotBind)
{
    const auto model = makeButton(1, CFSTR("A"));
    const auto other = makeButton(1, CFSTR("B"));
    bind_toObject_withKeyPath_options(other, CFSTR("title"), model, CFSTR("title"), nullptr);
    EXPECT_EQ(infoForBinding(other, CFSTR("title")), nullptr);
    EXPECT_EQ(text(other->title()), "B");
}

TEST(NSArrayController, SelectionAnswersCommonValuesOrMarkers)
{
    const auto a = makeButton(10, CFSTR("Same"));
    const auto b = makeButton(20, CFSTR("Same"));
    const auto c = makeButton(30, nullptr);
    const auto controller = CFRef<NSArrayController*>::adopt(new NSArrayController);
    const auto content = testsupport::cfArray({a.get(), b.get(), c.get()});
    controller->setContent(content);
    EXPECT_EQ(controller->arrangedObjects(), content.get());
    EXPECT_EQ(controller->selectionIndex(), 0u);   // avoids an empty selection

    struct Case {
        std::vector<NSUInteger> selection;
        const char* keyPath;
        CFTypeRef expectedMarker;   // null: expectedText
        const char* expectedText;
    };
    const Case cases[] = {
        {{0}, "selection.title", nullptr, "Same"},
        {{0, 1}, "selection.title", nullptr, "Same"},
        {{0, 1}, "selection.p_width", NSMultipleValuesMarker(), nullptr},
        {{1, 2}, "selection.title", NSMultipleValuesMarker(), nullptr},
        {{2}, "selection.title", nullptr, "nil"},
        {{0}, "selection.colour", NSNotApplicableMarker(), nullptr},
        {{0, 2, 7}, "selectedObjects.p_width", nullptr, "object"},
    };
    for (const Case& k : cases) {
        const auto set = CFRef<NSIndexSet*>::adopt(new NSIndexSet(k.selection));
        controller->setSelectionIndexes(set);
        const auto keyPath = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(k.keyPath));
        const auto value = valueForKeyPath(controller, keyPath);
        if (k.expectedMarker)
            EXPECT_EQ(value.get(), k.expectedMarker) << k.keyPath;
        else
            EXPECT_EQ(text(value), k.expectedText) << k.keyPath;
    }
    EXPECT_EQ(controller->selectionIndexes()->count(), 2u);   // index 7 dropped

    controller->setAvoidsEmptySelection(false);
    const auto none = CFRef<NSIndexSet*>::adopt(new NSIndexSet);
    controller->setSelectionIndexes(none);
    EXPECT_EQ(valueForKeyPath(controller, CFSTR("selection.title")).get(), NSNoSelectionMarker());
    EXPECT_EQ(controller->selectionIndex(), NSNotFound);
    EXPECT_FALSE(controller->canRemove());
}

TEST(NSArrayController, ObserversAndBindingsFollowTheSelection)
{
    const auto a = makeButton(10, CFSTR("Alpha"));
    const auto b = makeButton(20, CFSTR("Beta"));
    const auto controller = CFRef<NSArrayController*>::adopt(new NSArrayController);
    controller->setContent(testsupport::cfArray({a.get(), b.get()}));
    Recorder recorder;
    addObserver_forKeyPath_options_context(controller, &recorder, CFSTR("selection.title"), NSKeyValueObservingOptionNew,
                                           nullptr);
    const auto field = CFRef<NSTextField*>::adopt(new NSTextField(NSZeroRect));
    bind_toObject_withKeyPath_options(field, NSValueBinding, controller, CFSTR("selection.title"),
                                      options({{NSMultipleValuesPlaceholderBindingOption, CFSTR("Multiple")}}));
    EXPECT_EQ(text(field->stringValue()), "Alpha");

    a->setTitle(CFSTR("Alef"));   // a selected object changes
    EXPECT_EQ(text(field->stringValue()), "Alef");
    controller->setSelectionIndex(1);
    EXPECT_EQ(text(field->stringValue()), "Beta");
    a->setTitle(CFSTR("Aleph"));   // no longer selected
    const auto both = CFRef<NSIndexSet*>::adopt(new NSIndexSet({0, 1}));
    controller->setSelectionIndexes(both);
    EXPECT_EQ(text(field->stringValue()), "Multiple");

    // An edit of the field goes to every selected object.
    userEdits(field, CFSTR("Both"));
    EXPECT_EQ(text(a->title()), "Both");
    EXPECT_EQ(text(b->title()), "Both");
    EXPECT_EQ(text(field->stringValue()), "Both");
    EXPECT_EQ(recorder.notices, (std::vector<std::string>{"selection.title new=Alef", "selection.title new=Beta",
                                                          "selection.title new=multiple", "selection.title new=Both"}));
    removeObserver_forKeyPath(controller, &recorder, CFSTR("selection.title"));

    // A path through a value made anew on every read (the selected objects) holds it while it lasts.
    recorder.notices.clear();
    addObserver_forKeyPath_options_context(controller, &recorder, CFSTR("selectedObjects.title"), 0, nullptr);
    controller->setSelectionIndex(0);
    EXPECT_EQ(recorder.notices, (std::vector<std::string>{"selectedObjects.title"}));
    removeObserver_forKeyPath(controller, &recorder, CFSTR("selectedObjects.title"));
}

TEST(NSArrayController, ContentBindingEditsTheModelBothWays)
{
    // The model: a holder of an array under the key "content" of a mutable dictionary.
    const auto model = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    const auto a = makeButton(1, CFSTR("A"));
    const auto b = makeButton(2, CFSTR("B"));
    CFDictionarySetValue(model, CFSTR("buttons"), testsupport::cfArray({a.get()}).get());
    const auto controller = CFRef<NSArrayController*>::adopt(new NSArrayController);
    bind_toObject_withKeyPath_options(controller, NSContentArrayBinding, model, CFSTR("buttons"), nullptr);
    EXPECT_EQ(CFArrayGetCount(controller->arrangedObjects()), 1);

    controller->addObject(b.get());
    const auto* stored = static_cast<CFArrayRef>(CFDictionaryGetValue(model, CFSTR("buttons")));
    ASSERT_EQ(CFArrayGetCount(stored), 2);
    EXPECT_EQ(controller->selectionIndex(), 1u);   // the added object is selected

    setValue_forKey(model, testsupport::cfArray({b.get()}), CFSTR("buttons"));
    EXPECT_EQ(CFArrayGetCount(controller->arrangedObjects()), 1);
    EXPECT_EQ(controller->selectionIndex(), 0u);   // b kept its selection at its new index

    controller->removeObjectAtArrangedObjectIndex(0);
    EXPECT_EQ(CFArrayGetCount(static_cast<CFArrayRef>(CFDictionaryGetValue(model, CFSTR("buttons")))), 0);
    EXPECT_EQ(controller->selectionIndex(), NSNotFound);
}

namespace {

constexpr UInt16 kKeyA = 0;
constexpr UInt16 kKeyB = 11;
constexpr UInt16 kKeyReturn = 36;

// The global point (y down) of a point of a view shown in the window.
Point globalPoint(const NSWindow* window, const NSView* view, NSPoint local)
{
    const NSPoint base = view->convertPoint_toView(local, nullptr);
    const NSRect content = window->contentRectForFrameRect(window->frame());
    return Point{static_cast<SInt16>(platform::mainScreenHeight() - (content.origin.y + base.y)),
                 static_cast<SInt16>(content.origin.x + base.x)};
}

}  // namespace

TEST(Bindings, UserEditsOfRealControlsReachTheModel)
{
    const auto model = makeButton(10, CFSTR("Go"));
    NSWindow* window = new NSWindow(NSMakeRect(100, 100, 300, 120), NSWindowStyleMaskTitled);
    struct Closing {
        NSWindow* window;
        ~Closing() { window->close(); }
    } closing{window};
    const auto content = CFRef<NSView*>::adopt(new NSView(NSZeroRect));
    NSWindow_setContentView(window, content);
    const auto check = CFRef<NSButton*>::adopt(new NSButton(NSMakeRect(10, 70, 120, 24)));
    check->setButtonType(NSButtonTypeSwitch);
    const auto field = CFRef<NSTextField*>::adopt(new NSTextField(NSMakeRect(10, 20, 150, 24)));
    content->addSubview(check);
    content->addSubview(field);
    bind_toObject_withKeyPath_options(check, NSValueBinding, model, CFSTR("enabled"), nullptr);
    bind_toObject_withKeyPath_options(field, NSValueBinding, model, CFSTR("title"), nullptr);
    bind_toObject_withKeyPath_options(field, NSEnabledBinding, model, CFSTR("enabled"), nullptr);
    EXPECT_EQ(check->state(), NSControlStateValueOff);
    EXPECT_EQ(text(field->stringValue()), "Go");
    EXPECT_FALSE(field->isEnabled());
    window->makeKeyAndOrderFront();
    QApplication::processEvents();

    ASSERT_TRUE(platform::injectMouseClick(globalPoint(window, check, NSMakePoint(8, 12)), 0));   // the box
    EXPECT_EQ(check->state(), NSControlStateValueOn);
    EXPECT_TRUE(model->enabled());
    EXPECT_TRUE(field->isEnabled());   // follows the model the click changed

    field->setStringValue(nullptr);
    ASSERT_TRUE(NSWindow_makeFirstResponder(window, field));
    QApplication::processEvents();
    for (UInt16 key : {kKeyA, kKeyB, kKeyReturn})
        ASSERT_TRUE(platform::injectKeyStroke(key, 0));
    EXPECT_EQ(text(model->title()), "ab");

    model->setTitle(CFSTR("From the model"));
    EXPECT_EQ(text(field->stringValue()), "From the model");
}
