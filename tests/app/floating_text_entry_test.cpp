// The floating text entry goes on until OK is pressed, Escape is held or the program quits, and
// goes away after the event in which its window closed.
#include "app/floating_text_entry.h"
#include "core/flags.h"
#include "platform/appkit/controls/controls.h"
#include "platform/toolbox/events.h"

#include <gtest/gtest.h>

namespace {

constexpr UInt16 kEscapeKeyCode = 53;

void escapeKey(bool down)
{
    OpaqueEventRef event;
    event.eventClass = kEventClassKeyboard;
    event.eventKind = down ? kEventRawKeyDown : kEventRawKeyUp;
    event.keyCode = kEscapeKeyCode;
    platform::recordInputEvent(event);
}

TEST(FloatingTextEntry, GoesOnUntilOKEscapeOrQuitting)
{
    const struct {
        const char* what;
        void (*end)(Floating_Text_Entry_&);
        void (*undo)();
    } cases[] = {
        {"OK", [](Floating_Text_Entry_& entry) { entry.tryToPerform_with(CFSTR("button_action__OK:"), nullptr); }, [] {}},
        {"Escape held", [](Floating_Text_Entry_&) { escapeKey(true); }, [] { escapeKey(false); }},
        {"quitting", [](Floating_Text_Entry_&) { g_Done_so_QUIT = 1; }, [] { g_Done_so_QUIT = 0; }},
    };
    for (const auto& c : cases) {
        NSAutoreleasePool pool;
        Floating_Text_Entry_* entry = Floating_Text_Entry_::init();
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(entry->window()->isVisible());
        entry->textField()->setStringValue(CFSTR("Corner"));
        EXPECT_TRUE(entry->keep_doing_()) << c.what;
        c.end(*entry);
        EXPECT_FALSE(entry->keep_doing_()) << c.what;
        c.undo();
        EXPECT_EQ(CFStringCompare(entry->textField()->stringValue(), CFSTR("Corner"), 0), kCFCompareEqualTo);
        entry->window()->close();   // lets the entry go when the pool drains
    }
}

}  // namespace
