// The flag editor over the store's flag list, shown in a window: each flag's colour is a swatch
// in the table and its three switches are check boxes, Add starts editing the new flag's name, and
// Remove takes every selected flag except the one whose name is being edited.
#include "settings/flag_preferences.h"

#include "platform/appkit/color.h"
#include "platform/appkit/graphics.h"
#include "platform/appkit/image.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/number.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window.h"
#include "support/cf_text.h"
#include "support/environment.h"
#include "ui/preferences/preference_store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using testsupport::cfText;

std::string nameAt(CFArrayRef list, CFIndex row)
{
    const auto* flag = static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(list, row));
    return CFStringToUTF8(static_cast<CFStringRef>(CFDictionaryGetValue(flag, CFSTR("flag"))));
}

class FlagEditor : public testing::Test {
protected:
    FlagEditor()
    {
        CFArrayRemoveAllValues(list_);
        NSWindow_setContentView(window_, editor_.view());
        window_->makeKeyAndOrderFront();
    }
    ~FlagEditor() override
    {
        window_->close();
        CFArrayRemoveAllValues(list_);
        editor_.save_flag_hotkeys();
    }

    NSTableColumn* column(const char* identifier) const
    {
        for (const auto& each : table()->tableColumns())
            if (CFStringToUTF8(each->identifier()) == identifier)
                return each.get();
        ADD_FAILURE() << "no column " << identifier;
        return nullptr;
    }
    my_hotkey_table* table() const { return editor_.tableView(); }
    CFIndex storedCount() const
    {
        const CFTypeRef stored = NSUserDefaults::standardUserDefaults()->objectForKey(CFSTR("flag_hotkeys"));
        return stored && CFGetTypeID(stored) == CFArrayGetTypeID() ? CFArrayGetCount(static_cast<CFArrayRef>(stored)) : -1;
    }
    // How many pixels of the window's content have the colour (components 0-255).
    int pixelsOf(int red, int green, int blue) const
    {
        CGImageRef image = CGWindowListCreateImage(window_);
        if (!image) {
            ADD_FAILURE() << "no picture of the window";
            return 0;
        }
        const CFRef<CFDataRef> bytes = CFRef<CFDataRef>::adopt(platform::newPremultipliedRGBAOfImage(image));
        CGImageRelease(image);
        int count = 0;
        const UInt8* p = CFDataGetBytePtr(bytes.get());
        for (CFIndex i = 0; i + 3 < CFDataGetLength(bytes.get()); i += 4)
            if (std::abs(p[i] - red) <= 2 && std::abs(p[i + 1] - green) <= 2 && std::abs(p[i + 2] - blue) <= 2)
                ++count;
        return count;
    }

    CFMutableArrayRef list_ = Quillmatch_Preferences::sharedQuillmatch_Preferences()->flagging_array();
    pref_Flagging_controller editor_;
    NSWindow* window_ = new NSWindow(NSMakeRect(100, 100, 560, 320), NSWindowStyleMaskTitled);
};

TEST_F(FlagEditor, ColoursAreSwatchesAndTheSwitchesCheckBoxes)
{
    editor_.add_row();
    editor_.add_row();
    editor_.setColor_row(0);
    editor_.color_changed(1, 0, 0);
    table()->userEditedCell_(1, 4, kCFBooleanTrue);   // the sorter box of flag2 turned on

    const auto* swatch = dynamic_cast<const NSColor*>(
        static_cast<const NSObject*>(editor_.tableView_objectValueForTableColumn_row(table(), column("color"), 1)));
    ASSERT_NE(swatch, nullptr) << "the colour column shows a colour";
    EXPECT_NEAR(swatch->blueComponent(), 0.9, 1e-6);
    struct Case {
        NSInteger row;
        const char* column;
        CFBooleanRef shown;
    };
    for (const Case& c : {Case{0, "notes", kCFBooleanFalse}, Case{1, "sorter", kCFBooleanTrue}, Case{1, "organiser", kCFBooleanFalse}})
        EXPECT_EQ(editor_.tableView_objectValueForTableColumn_row(table(), column(c.column), c.row), c.shown)
            << c.column << " of row " << c.row;
    const auto* second = static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(list_, 1));
    EXPECT_EQ(CFDictionaryGetValue(second, CFSTR("sorter")), kCFBooleanTrue);
    EXPECT_EQ(storedCount(), 2);

    // On the screen: the red swatch of flag1 and the new flags' blue (0.2, 0.2, 0.9) of flag2,
    // each filling its cell inside a black frame.
    EXPECT_TRUE(testsupport::runUntil([&] { return pixelsOf(255, 0, 0) > 200; }));
    EXPECT_GT(pixelsOf(51, 51, 230), 200);
    EXPECT_GT(pixelsOf(0, 0, 0), 100);
}

TEST_F(FlagEditor, AddNamesTheFlagByTheCountAndStartsEditingItsName)
{
    editor_.add_row();
    EXPECT_EQ(table()->selectedRowIndexes(), std::vector<NSInteger>{0});
    EXPECT_EQ(table()->editedRow(), 0);
    EXPECT_EQ(table()->editedColumn(), 0) << "the name column";
    editor_.add_row();
    EXPECT_EQ(table()->editedRow(), 1);
    EXPECT_EQ(nameAt(list_, 1), "flag2");

    // The number is the count plus one, not a running number.
    table()->selectRow(0);
    editor_.remove_row();
    editor_.add_row();
    ASSERT_EQ(CFArrayGetCount(list_), 2);
    EXPECT_EQ(nameAt(list_, 1), "flag2");
}

TEST_F(FlagEditor, RemoveTakesEverySelectedFlagButTheOneBeingEdited)
{
    for (int i = 0; i < 5; ++i)
        editor_.add_row();
    table()->selectRowIndexes({4, 0, 2, 3});
    EXPECT_EQ(table()->selectedRowIndexes(), (std::vector<NSInteger>{0, 2, 3, 4}));
    EXPECT_EQ(table()->selectedRow(), 3) << "the row selected last";
    table()->editColumn_row(0, 2);
    ASSERT_EQ(table()->editedRow(), 2);
    editor_.remove_row();
    ASSERT_EQ(CFArrayGetCount(list_), 2);
    EXPECT_EQ(nameAt(list_, 0), "flag2");
    EXPECT_EQ(nameAt(list_, 1), "flag3") << "the flag being edited stays";
    EXPECT_TRUE(table()->selectedRowIndexes().empty());
    EXPECT_EQ(storedCount(), 2);
}

}  // namespace
