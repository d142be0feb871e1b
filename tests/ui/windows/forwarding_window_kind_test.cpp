// A forwarding kind hands each member on to the member of the window's object that T has, with the
// same answer as the kinds written out by hand; members T lacks keep the default kind's answer.
#include "ui/windows/forwarding_window_kind.h"

#include "platform/appkit/views/view.h"
#include "platform/toolbox/events.h"
#include "tests/ui/fake_windows.h"

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_calls;

void called(const std::string& call) { g_calls.push_back(call); }

std::string pointText(Point where) { return std::to_string(where.h) + "," + std::to_string(where.v); }

// Every member of its known name, with the longest forms.
struct Full {
    void Handle_Click_In_Content(Point where, UInt32 modifiers, UInt32 clicks)
    {
        called("click " + pointText(where) + " " + std::to_string(modifiers) + " " + std::to_string(clicks));
    }
    void Do_Key_Down(UInt8 character, UInt16 keyCode, UInt32 modifiers)
    {
        called("key " + std::to_string(character) + " " + std::to_string(keyCode) + " " + std::to_string(modifiers));
    }
    void Select_All() { called("select all"); }
    void Update_window() { called("update"); }
    MovieViewWindowObject* movieViewObject() const { return reinterpret_cast<MovieViewWindowObject*>(0x10); }
    INDEX_class buttons;
    RGBColor ribbon_colour{1, 2, 3};
};

// The shorter forms, and the window colour as the ribbon's.
struct Shorter {
    void Handle_Click_In_Content(Point where, UInt16 modifiers) { called("click " + pointText(where) + " " + std::to_string(modifiers)); }
    void Do_Key_Down(UInt8 character) { called("key " + std::to_string(character)); }
    RGBColor window_colour{4, 5, 6};
};

// The shortest forms; a key handler of another form and members of other types are not forwarded.
struct Shortest {
    void Handle_Click_In_Content(Point where) { called("click " + pointText(where)); }
    void Do_Key_Down() { called("key"); }
    void Do_Key_Down(long, long) { called("other key"); }
    int buttons = 0;
    int ribbon_colour = 0;
};

struct Bare {};

// The content view of the test window, which shows when the views redisplayed.
NSView* g_content = nullptr;

template <class T>
T* g_object = nullptr;

template <class T>
T* objectOfTest(WindowRef) { return g_object<T>; }

// Runs each forwarded member once on a window with or without an object and lists the calls
// reaching the object, each answer and each default that ran.
template <class T>
std::vector<std::string> exercise(WindowRef window, bool withObject)
{
    T object;
    g_object<T> = withObject ? &object : nullptr;
    g_calls.clear();
    ForwardingWindowKind<T, objectOfTest<T>> kind;
    SInt32 defaults = WINDOW__Default_Kind_Runs();
    const auto ran = [&](const char* member) {
        if (WINDOW__Default_Kind_Runs() != defaults)
            called(std::string(member) + " default");
        defaults = WINDOW__Default_Kind_Runs();
    };
    const Point origin = WINDOW__Local_Click(window, {0, 0}, 0).where;   // the global origin, made local
    const Point global{static_cast<SInt16>(40 - origin.v), static_cast<SInt16>(30 - origin.h)};
    called(std::string("contentClick ") + (kind.contentClick(window, global, shiftKey) ? "true" : "false"));
    ran("contentClick");
    kind.keyDown(window, 'a', 7, optionKey);
    ran("keyDown");
    kind.selectAll(window);
    ran("selectAll");
    g_content->setNeedsDisplay(true);
    kind.updateWindow(window);
    if (!g_content->needsDisplay())
        called("views redisplay");
    ran("updateWindow");
    const INDEX_class* own = nullptr;
    if constexpr (forwarding_window_kind::HasButtons<T>)
        own = &object.buttons;
    const INDEX_class* buttons = kind.ribbonButtons(window);
    called(std::string("ribbonButtons ") + (!buttons ? "null" : buttons == own ? "the object's" : "another"));
    ran("ribbonButtons");
    RGBColor colour{9, 9, 9};
    const bool coloured = kind.ribbonColour(window, colour);
    called(std::string("ribbonColour ") + (coloured ? "true " : "false ") + std::to_string(colour.red));
    ran("ribbonColour");
    called(std::string("movieViewObject ") + (kind.movieViewObject(NSWindow::fromWindowRef(window)) ? "forwarded" : "null"));
    ran("movieViewObject");
    g_object<T> = nullptr;
    return g_calls;
}

class ForwardingWindowKindTest : public FakeWindows {
protected:
    ForwardingWindowKindTest()
    {
        NSWindow* host = shown(1);
        g_content = new NSView(NSMakeRect(0, 0, 300, 200));
        NSWindow_setContentView(host, g_content);
        g_content->release();
        window_ = host->windowRef_();
        // The click being handled: a double click of the secondary button.
        OpaqueEventRef press;
        press.eventClass = kEventClassMouse;
        press.eventKind = kEventMouseDown;
        press.mouseButton = kSecondaryButtonNumber;
        press.clickCount = 2;
        platform::recordInputEvent(press);
    }
    ~ForwardingWindowKindTest() override
    {
        platform::releaseAllInput();
        g_content = nullptr;
    }

    WindowRef window_ = nullptr;
};

}  // namespace

TEST_F(ForwardingWindowKindTest, EachMemberForwardsWhenTheObjectHasItAndAnswersAsBeforeWithoutObject)
{
    const std::string pressed = std::to_string(shiftKey | controlKey);   // the control key of the secondary button added
    const std::string option = std::to_string(optionKey);
    struct Case {
        const char* kind;
        bool withObject;
        std::vector<std::string> (*run)(WindowRef, bool);
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {
        {"full", true, exercise<Full>,
         {"click 30,40 " + pressed + " 2", "contentClick true", "key 97 7 " + option, "select all", "update",
          "ribbonButtons the object's", "ribbonColour true 1", "movieViewObject forwarded"}},
        {"full", false, exercise<Full>,
         {"contentClick true", "ribbonButtons null", "ribbonColour false 9", "movieViewObject null"}},
        {"shorter", true, exercise<Shorter>,
         {"click 30,40 " + pressed, "contentClick true", "key 97", "selectAll default", "views redisplay",
          "ribbonButtons null", "ribbonButtons default", "ribbonColour true 4", "movieViewObject null"}},
        {"shorter", false, exercise<Shorter>,
         {"contentClick true", "selectAll default", "views redisplay", "ribbonButtons null",
          "ribbonButtons default", "ribbonColour false 9", "movieViewObject null"}},
        {"shortest", true, exercise<Shortest>,
         {"click 30,40", "contentClick true", "key", "selectAll default", "views redisplay", "ribbonButtons null",
          "ribbonButtons default", "ribbonColour false 9", "ribbonColour default", "movieViewObject null"}},
        {"shortest", false, exercise<Shortest>,
         {"contentClick true", "selectAll default", "views redisplay", "ribbonButtons null", "ribbonButtons default",
          "ribbonColour false 9", "ribbonColour default", "movieViewObject null"}},
        {"bare", true, exercise<Bare>,
         {"contentClick false", "contentClick default", "keyDown default", "selectAll default", "views redisplay",
          "ribbonButtons null", "ribbonButtons default", "ribbonColour false 9", "ribbonColour default",
          "movieViewObject null"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.run(window_, c.withObject), c.calls) << c.kind << (c.withObject ? " with" : " without") << " an object";
}
