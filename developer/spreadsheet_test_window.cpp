#include "developer/spreadsheet_test_window.h"

#include "core/main_thread.h"
#include "core/time.h"
#include "platform/appkit/views/container_views.h"
#include "platform/appkit/responder.h"
#include "platform/appkit/views/view.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr OSStatus kEventNotHandled = -9874;
constexpr CGFloat kWindowWidth = 820;
constexpr CGFloat kWindowHeight = 480;
constexpr CGFloat kCommandStrip = 36;
constexpr NSRect kContentFrame{{-1, -1}, {10000, 40000}};
constexpr CGFloat kCellOrigin = 2;
constexpr CGFloat kLeastFieldHeight = 10;

// The grid's content view: top-down, as the window's own views are.
class TestWX_Content_View final : public NSView {
public:
    using NSView::NSView;
    bool isFlipped() const override { return true; }
};

// The window's Save and Duplicate buttons send their command to the record.
class TestWX_Command_Target final : public NSResponder {
public:
    explicit TestWX_Command_Target(TESTWX__View* record) : record_(record) {}
    CFTypeID typeID() const override { return 0x54575843; }   // 'TWXC'
    bool tryToPerform_with(CFStringRef action, NSObject*) override
    {
        if (CFEqual(action, CFSTR("saveCells:")))
            return mg_TestWX_EventHandler(record_, kTestWXCommandSave) == 0;
        if (CFEqual(action, CFSTR("duplicateCells:")))
            return mg_TestWX_EventHandler(record_, kTestWXCommandDuplicate) == 0;
        return false;
    }

private:
    TESTWX__View* record_;
};

NSView* gridOf(NSWindow* window)
{
    NSView* content = window ? NSWindow_contentView(window) : nullptr;
    if (!content)
        return nullptr;
    for (NSView* view : content->subviews())
        if (auto* scroll = dynamic_cast<NSScrollView*>(view))
            return scroll->documentView();
    return nullptr;
}

void addCommandButton(NSView* content, TestWX_Command_Target* target, CGFloat x, CFStringRef title, CFStringRef action)
{
    auto* button = new NSButton(NSMakeRect(x, kWindowHeight - kCommandStrip + 6, 100, 24));
    button->setTitle(title);
    button->setTarget(target);
    button->setAction(action);
    content->addSubview(button);
    button->release();
}

}  // namespace

TESTWX__View::~TESTWX__View()
{
    if (storage)
        CFRelease(storage);
}

Test_field_WX::Test_field_WX(NSRect frame) : NSTextField(frame)
{
    setEditable(true);
}

void Test_field_WX::textDidChange()
{
    const NSRect old = frame();
    sizeToFit();
    const CGFloat needed = frame().size.height;
    setFrame(old);
    std::fprintf(stderr, "frame %f %f %f %f\n", old.origin.x, old.origin.y, old.size.width, old.size.height);
    std::fprintf(stderr, "s frame %f %f %f %f\n", old.origin.x, old.origin.y, old.size.width, old.size.height);
    std::fprintf(stderr, "frame2 %f %f %f %f\n", old.origin.x, old.origin.y, old.size.width, needed);
    const CGFloat height = std::max(needed, kLeastFieldHeight);
    // The grid is top-down: the top edge stays while the field grows downwards.
    setFrame(NSMakeRect(old.origin.x, old.origin.y, old.size.width, height));
}

void TESTWX__window()
{
    if (!core::isMainThread()) {
        std::fputs("Function is not thread safe!\n", stderr);
        return;
    }
    auto* record = new TESTWX__View;
    TESTWX__window(record);
    record->release();
}

NSWindow* TESTWX__window(TESTWX__View* record)
{
    if (!core::isMainThread()) {
        std::fputs("Function is not thread safe!\n", stderr);
        return nullptr;
    }
    auto* window = new NSWindow(NSMakeRect(120, 120, kWindowWidth, kWindowHeight),
                                NSWindowStyleMaskTitled | NSWindowStyleMaskClosable | NSWindowStyleMaskResizable);
    window->setTitle(CFSTR("TestSpreadsheetWindow"));
    window->setReleasedWhenClosed(true);
    record->window = window;
    window->setAssociatedObject(record, record);
    auto* content = new NSView(NSMakeRect(0, 0, kWindowWidth, kWindowHeight));
    NSWindow_setContentView(window, content);
    content->release();
    auto* target = new TestWX_Command_Target(record);
    window->setAssociatedObject(target, target);
    addCommandButton(content, target, 10, CFSTR("Save"), CFSTR("saveCells:"));
    addCommandButton(content, target, 120, CFSTR("Duplicate"), CFSTR("duplicateCells:"));
    target->release();
    auto* scroll = new NSScrollView(NSMakeRect(0, 0, kWindowWidth, kWindowHeight - kCommandStrip));
    scroll->setHasHorizontalScroller(true);
    auto* grid = new TestWX_Content_View(kContentFrame);
    const double start = Secs();

    CFIndex next = -1;
    if (record->storage) {
        const CFIndex count = CFArrayGetCount(record->storage);
        next = count - 1;
        std::printf("storage_array_count %d %d\n", static_cast<int>(count - 1), static_cast<int>(count));
    }
    for (SInt32 column = 0; column < kTestWXColumns; ++column)
        for (SInt32 row = 0; row < kTestWXRows; ++row) {
            auto* field = new Test_field_WX(NSMakeRect(kCellOrigin + kTestWXCellWidth * column,
                                                       kCellOrigin + kTestWXCellHeight * row, kTestWXCellWidth,
                                                       kTestWXCellHeight));
            if (next >= 0) {
                if (const auto* text = static_cast<CFStringRef>(CFArrayGetValueAtIndex(record->storage, next)))
                    field->setStringValue(text);
                --next;
            }
            grid->addSubview(field);
            field->release();
        }
    std::printf("Created 400 cells in = %f seconds\n", Secs() - start);
    scroll->setDocumentView(grid);
    grid->release();
    content->addSubview(scroll);
    scroll->release();
    window->makeKeyAndOrderFront();
    return window;
}

std::vector<Test_field_WX*> TESTWX__Fields(NSWindow* window)
{
    std::vector<Test_field_WX*> fields;
    if (NSView* grid = gridOf(window))
        for (NSView* view : grid->subviews())
            if (auto* field = dynamic_cast<Test_field_WX*>(view))
                fields.push_back(field);
    return fields;
}

OSStatus mg_TestWX_EventHandler(TESTWX__View* record, UInt32 commandID)
{
    if (!record) {
        std::fputs("User Data for mg_TestWX_EventHandler handler is NULL\n", stderr);
        return kEventNotHandled;
    }
    if (!record->window || !NSWindow::isLive(record->window)) {
        std::fputs("Window is NULL in mg_TestWX_EventHandler handler\n", stderr);
        return kEventNotHandled;
    }
    if (commandID == kTestWXCommandDuplicate) {
        if (record->storage) {
            auto* copy = new TESTWX__View;
            copy->storage = record->storage;
            CFRetain(copy->storage);
            const auto count = static_cast<int>(CFArrayGetCount(record->storage));
            std::printf("storage_array_count %d\n", count);
            std::printf("new storage_array_count %d\n", count);
            TESTWX__window(copy);
            copy->release();
        }
        return 0;
    }
    if (commandID == kTestWXCommandSave) {
        if (record->storage)
            CFRelease(record->storage);
        record->storage = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
        // The topmost view (the last field made) first: a window made from the storage fills its
        // fields from the end, so each text returns to its own cell.
        const std::vector<Test_field_WX*> fields = TESTWX__Fields(record->window);
        for (auto field = fields.rbegin(); field != fields.rend(); ++field)
            CFArrayAppendValue(record->storage, (*field)->stringValue() ? (*field)->stringValue() : CFSTR(""));
        return 0;
    }
    return kEventNotHandled;
}
