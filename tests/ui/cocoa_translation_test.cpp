#include "ui/cocoa_translation.h"

#include "log_capture.h"
#include "platform/appkit/services/bindings.h"
#include "platform/appkit/views/container_views.h"
#include "platform/appkit/controls/controls.h"
#include "translation_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace translation_test;

// Adds the new view (whose reference the caller made) to the parent, which then holds it.
template <typename View>
View* add(NSView* parent, View* view)
{
    parent->addSubview(view);
    view->release();
    return view;
}

// A window in the interface files' English, with one control of each kind and a model object to
// bind texts to.
struct EnglishWindow {
    NSWindow* window = new NSWindow(500, 400);
    CFRef<NSView*> content = CFRef<NSView*>::adopt(new NSView(NSMakeRect(0, 0, 500, 400)));
    CFRef<NSView*> model = CFRef<NSView*>::adopt(new NSView(NSZeroRect));
    NSTextField* label = NSTextField::labelWithString(CFSTR("Notes"));
    NSTextField* boundField = add(content.get(), new NSTextField(NSMakeRect(0, 0, 80, 20)));
    NSButton* button = add(content.get(), new NSButton(NSMakeRect(0, 0, 60, 20)));
    NSBox* box = add(content.get(), new NSBox(NSMakeRect(0, 0, 200, 100)));
    NSButton* boxedButton = add(box, new NSButton(NSMakeRect(0, 0, 60, 20)));
    NSPopUpButton* popUp = add(content.get(), new NSPopUpButton(NSMakeRect(0, 0, 60, 20), false));
    NSMatrix* matrix = add(content.get(), new NSMatrix(NSMakeRect(0, 0, 60, 40), 2, 1));
    NSTableView* table = add(content.get(), new NSTableView(NSMakeRect(0, 0, 200, 100)));
    NSSegmentedControl* segments = add(content.get(), new NSSegmentedControl(NSZeroRect));
    NSTabView* tabs = add(content.get(), new NSTabView(NSMakeRect(0, 0, 200, 100)));
    NSTextField* tabLabel = NSTextField::labelWithString(CFSTR("Window"));

    EnglishWindow()
    {
        NSWindow_setContentView(window, content);
        window->setTitle(CFSTR("Edit"));
        content->addSubview(label);
        boundField->setStringValue(CFSTR("Cancel"));
        bind_toObject_withKeyPath_options(boundField, CFSTR("value"), model, CFSTR("selection.name"), nullptr);
        button->setTitle(CFSTR("OK"));
        button->setAlternateTitle(CFSTR("Cancel"));
        button->setToolTip(CFSTR("Help"));
        const auto buttonMenu = CFRef<NSMenu*>::adopt(new NSMenu(nullptr));
        buttonMenu->addItemWithTitle_action_keyEquivalent(CFSTR("Cut"), nullptr, nullptr);
        button->setMenu(buttonMenu);
        box->setTitle(CFSTR("File"));
        boxedButton->setTitle(CFSTR("Paste"));
        popUp->addItemWithTitle(CFSTR("Yes"));
        popUp->addItemWithTitle(CFSTR("No"));
        matrix->cellAtRow_column(0, 0)->setTitle(CFSTR("Undo"));
        matrix->cellAtRow_column(1, 0)->setTitle(CFSTR("Redo"));
        const auto column = CFRef<NSTableColumn*>::adopt(new NSTableColumn(CFSTR("notes")));
        column->headerCell()->setStringValue(CFSTR("Notes"));
        table->addTableColumn(column);
        segments->setSegmentCount(2);
        segments->setLabel_forSegment(CFSTR("Copy"), 0);
        segments->setLabel_forSegment(CFSTR("Paste"), 1);
        const auto tabView = CFRef<NSView*>::adopt(new NSView(NSMakeRect(0, 0, 200, 80)));
        tabView->addSubview(tabLabel);
        const auto item = CFRef<NSTabViewItem*>::adopt(new NSTabViewItem);
        item->setLabel(CFSTR("Movie"));
        item->setView(tabView);
        tabs->addTabViewItem(item);
    }
    ~EnglishWindow() { window->close(); }

    struct Text {
        const char* what;
        std::function<CFStringRef()> read;
        const char* translated;   // by Translate_XB
        const char* translated2;  // by XBTranslate2
    };
    std::vector<Text> texts() const
    {
        return {
            {"window title", [this] { return window->title(); }, "Bearbeiten", "Bearbeiten"},
            {"label", [this] { return label->stringValue(); }, "Notizen", "Notizen"},
            {"bound field", [this] { return boundField->stringValue(); }, "Cancel", "Cancel"},
            {"button title", [this] { return button->title(); }, "OK", "OK"},
            {"alternate title", [this] { return button->alternateTitle(); }, "Abbrechen", "Abbrechen"},
            {"tool tip", [this] { return button->toolTip(); }, "Hilfe", "Hilfe"},
            {"button menu", [this] { return button->menu()->itemAtIndex(0)->title(); }, "Ausschneiden", "Cut"},
            {"box title", [this] { return box->title(); }, "Ablage", "Ablage"},
            {"boxed button", [this] { return boxedButton->title(); }, "Einsetzen", "Einsetzen"},
            {"pop-up item", [this] { return popUp->menu()->itemAtIndex(1)->title(); }, "Nein", "Nein"},
            {"matrix cell", [this] { return matrix->cellAtRow_column(1, 0)->title(); }, "Wiederholen", "Wiederholen"},
            {"column header", [this] { return table->tableColumns()[0]->headerCell()->stringValue(); }, "Notizen", "Notizen"},
            {"segment", [this] { return segments->labelForSegment(0); }, "Copy", "Kopieren"},
            {"tab label", [this] { return tabs->tabViewItems()[0]->label(); }, "Movie", "Film"},
            {"label in a tab", [this] { return tabLabel->stringValue(); }, "Fenster", "Fenster"},
        };
    }
};

TEST(CocoaTranslation, GermanTableTranslatesAWindowsControls)
{
    BundleScope bundle(sourceResources());
    LanguageScope german(kLanguageGerman);
    {
        EnglishWindow english;
        LogCapture log;
        EXPECT_EQ(Translate_XB(english.window), 1);
        for (const EnglishWindow::Text& text : english.texts())
            EXPECT_EQ(utf8(text.read()), text.translated) << text.what;
        EXPECT_EQ(log.text(), "");
    }
    {
        EnglishWindow english;
        const NSSize labelBefore = english.label->frame().size;
        XBTranslate2(english.window, true, true);
        for (const EnglishWindow::Text& text : english.texts())
            EXPECT_EQ(utf8(text.read()), text.translated2) << text.what;
        EXPECT_GT(english.label->frame().size.width, labelBefore.width);   // "Notizen" is wider than "Notes"
        EXPECT_EQ(english.boundField->frame().size.width, 80);
    }
}

TEST(CocoaTranslation, WalksLeaveWhatTheyMustNotTranslate)
{
    BundleScope bundle(sourceResources());
    LanguageScope german(kLanguageGerman);
    {
        // A window titled by its represented file: the second walk leaves all of it alone.
        EnglishWindow english;
        bind_toObject_withKeyPath_options(english.window, CFSTR("representedFilename"), english.model, CFSTR("path"), nullptr);
        XBTranslate2(english.window, true, true);
        EXPECT_EQ(utf8(english.label->stringValue()), "Notes");
        Translate_XB(english.window);
        EXPECT_EQ(utf8(english.window->title()), "Edit");
        EXPECT_EQ(utf8(english.label->stringValue()), "Notizen");
    }
    {
        // Without recursion only the window's title.
        EnglishWindow english;
        XBTranslate2(english.window, false, false);
        EXPECT_EQ(utf8(english.window->title()), "Bearbeiten");
        EXPECT_EQ(utf8(english.label->stringValue()), "Notes");
        EXPECT_EQ(english.segments->frame().size.width, 0);   // not even visited
    }
    {
        EnglishWindow english;
        english.box->setTitle(CFSTR("NoRelayout_DONT_TRANSLATE_THIS"));
        Translate_XB(english.box);
        EXPECT_EQ(utf8(english.box->title()), "NoRelayout_DONT_TRANSLATE_THIS");
        EXPECT_EQ(utf8(english.boxedButton->title()), "Einsetzen");
    }
    {
        // A segmented control is sized to its labels even when the caller does not ask.
        EnglishWindow english;
        XBTranslate2(english.segments, false, false);
        EXPECT_EQ(utf8(english.segments->labelForSegment(1)), "Einsetzen");
        EXPECT_GT(english.segments->widthForSegment(1), english.segments->widthForSegment(0));
        EXPECT_EQ(english.segments->frame().size.width,
                  english.segments->widthForSegment(0) + english.segments->widthForSegment(1));
    }
}

TEST(CocoaTranslation, ObjectsWithoutTranslationAreReported)
{
    LogCapture log;
    EXPECT_EQ(Translate_XB(nullptr), 0);
    const auto item = CFRef<NSMenuItem*>::adopt(new NSMenuItem(CFSTR("Cut"), nullptr, nullptr));
    EXPECT_EQ(Translate_XB(item), 0);
    EXPECT_EQ(log.text(), "WARNING -- don't know how to translate object of class NSMenuItem\n");
    EXPECT_EQ(Translate_XB(const_cast<NSString*>(CFSTR("Cut"))), 1);
    EXPECT_EQ(utf8(CFSTR("Cut")), "Cut");
}

TEST(CocoaTranslation, ToolbarItemTranslatesItsFirstLabels)
{
    BundleScope bundle(sourceResources());
    LanguageScope german(kLanguageGerman);
    const auto item = CFRef<AutoTranslatingToolbarItem_XB*>::adopt(new AutoTranslatingToolbarItem_XB(CFSTR("notes")));
    item->setLabel(CFSTR("Notes"));
    item->setPaletteLabel(CFSTR("Movie"));
    EXPECT_EQ(utf8(item->label()), "Notizen");
    EXPECT_EQ(utf8(item->paletteLabel()), "Film");
    item->setLabel(CFSTR("Notes"));
    item->setPaletteLabel(CFSTR("Movie"));
    EXPECT_EQ(utf8(item->label()), "Notes");
    EXPECT_EQ(utf8(item->paletteLabel()), "Movie");
}

}  // namespace
