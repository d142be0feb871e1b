// The Edit menu's Copy and Paste for the older windows: a copied button picture pasted into a legacy
// code window, and the frame of a source movie window copied as a picture.
#include "analysis/search_window.h"
#include "app/menus/document_commands.h"
#include "app/menus/edit_commands.h"
#include "codewindow/legacy/code_input.h"
#include "codewindow/legacy/code_input_button_menu.h"
#include "codewindow/legacy/code_input_window.h"
#include "movie/movie_windows_fixture.h"
#include "moviemaking/outputs/text_window.h"
#include "spreadsheet/find_text_window.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/cf.h"
#include "support/environment.h"
#include "support/two_colour_png.h"
#include "platform/appkit/first_responder.h"
#include "platform/appkit/views/view.h"
#include "ui/dialogs/floating_dialog.h"
#include "ui/pasteboard_types.h"
#include "ui/preferences/preferences_folder.h"
#include "ui/windows/window_registry.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

TEST(EditCommands, PasteIntoTheFrontLegacyCodeWindowAddsThePictureAsAButton)
{
    NSAutoreleasePool pool;
    Code_Input_class__* window = Create_New_Code_Input_Window(true);
    const SInt32 source = window->Add_New_Code_Object();
    window->button(source)->c_rect = {0, 0, 30, 40};
    window->button(source)->c_pic_H = testsupport::halfRedHalfWhitePNG(40, 30);
    NSWindow::fromWindowRef(window->c_window)->makeKeyAndOrderFront();
    ASSERT_EQ(Do_Copy_Image(*window, source), 0);
    DoMenu_Paste();
    ASSERT_EQ(window->Nu_Objects(), 2);
    EXPECT_EQ(window->button(2)->c_rect.right - window->button(2)->c_rect.left, 40);
    EXPECT_EQ(window->button(2)->c_old_button_flags, 0);
    window->c_window_modified = 0;
    NSWindow::fromWindowRef(window->c_window)->close();
}

namespace {

class EditCommandsOverMovies : public MovieWindowsTest {};

std::string scrapPicture()
{
    Handle handle = NewHandle(0);
    Size size = 0;
    std::string bytes;
    if (Get_Scrap_Data_Carbon(handle, kScrapFlavorTypePicture, &size) == noErr)
        bytes.assign(*handle, static_cast<std::size_t>(size));
    DisposeHandle(handle);
    return bytes;
}

}  // namespace

// Edit > Copy with a source movie window in front: the frame at the movie's time replaces what the
// clipboard held.
TEST_F(EditCommandsOverMovies, CopyInASourceMovieWindowPutsTheCurrentFrameAsAPicture)
{
    const CFRef<QTMovie*> movie = openMovie();
    NSWindow* window = showInSourceMovieWindow(movie.get(), CFSTR("match"));
    window->makeKeyAndOrderFront();
    Put_Scrap_Text(CFSTR("before"));
    setSeconds(movie.get(), 0.5);
    DoMenu_Copy();
    EXPECT_EQ(Can_Paste(kScrapFlavorTypeText), 0);
    const std::string early = scrapPicture();
    const std::unique_ptr<Picture, void (*)(PicHandle)> picture(NewPictureFromBytes(early), KillPicture);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->picFrame.right, 32);
    EXPECT_EQ(picture->picFrame.bottom, 32);
    setSeconds(movie.get(), 2.5);
    DoMenu_Copy();
    EXPECT_NE(scrapPicture(), early) << "the frame of the movie's time";
}

namespace {

// A view that takes the keyboard and records the actions it is offered.
class ActionRecordingView : public NSView {
public:
    using NSView::NSView;
    bool acceptsFirstResponder() const override { return true; }
    bool tryToPerform_with(CFStringRef action, NSObject*) override
    {
        actions.push_back(CFStringToUTF8(action));
        return true;
    }
    std::vector<std::string> actions;
};

}  // namespace

// Cut, Copy and Paste go to the key window's responder chain for a window that is none of the older
// windows and for a floating dialog other than the row-name editor; the movie display and the other
// older windows leave them to the Edit menu's dispatch by window type.
TEST(EditCommandRouting, TheResponderChainOrTheDispatchByWindowType)
{
    struct Case {
        const char* what;
        long type;           // registered full type, 0 for none
        bool carbon;         // made through the Carbon calls
        SInt32 variation;    // of a floating dialog object, -1 for no object
        bool responderChain;
    };
    const Case cases[] = {
        {"a window of its own", 0, false, -1, true},
        {"a registered window without an older object", 159, false, -1, true},
        {"a floating dialog", FLOATING_DIALOG_WINDOW, true, FLOATING_DIALOG_FIND_AND_REPLACE, true},
        {"the row-name editor", FLOATING_DIALOG_WINDOW, true, FLOATING_DIALOG_ROW_NAME_EDITOR, false},
        {"a floating dialog without its object", FLOATING_DIALOG_WINDOW, true, -1, false},
        {"an older window", 130, true, -1, false},
        {"the movie display", MOVIE_DISPLAY_WINDOW, false, -1, false},
    };
    EXPECT_FALSE(EVENTS_COCOA__do_CUT_COPY_PASTE_using_first_responser_for_this_Window(nullptr));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* window = new NSWindow(NSMakeRect(100, 100, 200, 100), NSWindowStyleMaskTitled);
        auto* view = new ActionRecordingView(NSMakeRect(0, 0, 200, 100));
        NSWindow_setContentView(window, view);
        view->release();
        Floating_Dialog_Class dialog;
        dialog.variation = c.variation;
        if (c.carbon)
            window->setCarbonClass(kDocumentWindowClass);
        if (c.type)
            WINDOW_LIST_PRV__Add_Window(window, c.type, c.variation >= 0 ? &dialog : nullptr, c.type);
        window->makeKeyAndOrderFront();
        ASSERT_TRUE(NSWindow_makeFirstResponder(window, view));
        ASSERT_EQ(NSWindow::keyWindow(), window);
        EXPECT_EQ(EVENTS_COCOA__do_CUT_COPY_PASTE_using_first_responser_for_this_Window(window), c.responderChain);
        EXPECT_EQ(KQPerformDocumentAction("kqCut:"), c.responderChain);
        EXPECT_EQ(KQPerformDocumentAction("kqCopy:"), c.responderChain);
        EXPECT_EQ(KQPerformDocumentAction("kqPaste:"), c.responderChain);
        EXPECT_FALSE(KQPerformDocumentAction("kqSelectAll:"));
        const std::vector<std::string> offered = {"cut:", "copy:", "paste:"};
        EXPECT_EQ(view->actions, c.responderChain ? offered : std::vector<std::string>());
        if (c.type)
            WINDOW_LIST_PRV__Remove_Window(window);
        window->close();
    }
}

// A floating dialog in front takes Copy, Cut and Paste of the menu dispatch itself.
TEST(EditCommandDispatch, AFloatingDialogInFrontDoesTheCommandItself)
{
    struct EditingDialog : Floating_Dialog_Class {
        void Do_Copy() override { done.push_back("copy"); }
        void Do_Cut() override { done.push_back("cut"); }
        void Do_Paste() override { done.push_back("paste"); }
        std::vector<std::string> done;
    } dialog;
    dialog.variation = FLOATING_DIALOG_ROW_NAME_EDITOR;
    auto* window = new NSWindow(NSMakeRect(100, 100, 200, 100), NSWindowStyleMaskTitled);
    window->setCarbonClass(kDocumentWindowClass);
    WINDOW_LIST_PRV__Add_Window(window, FLOATING_DIALOG_WINDOW, &dialog, FLOATING_DIALOG_WINDOW);
    window->makeKeyAndOrderFront();
    DoMenu_Copy();
    DoMenu_Cut();
    DoMenu_Paste();
    EXPECT_EQ(dialog.done, (std::vector<std::string>{"copy", "cut", "paste"}));
    WINDOW_LIST_PRV__Remove_Window(window);
    window->close();
}

// Copy, Cut and Paste in a styled-text window and in the text find window act on the selection of
// their text through the clipboard's text.
TEST(EditCommandDispatch, StyledTextAndTextFindWindowsCopyCutAndPasteTheirSelection)
{
    Create_new_Find_Text_Window();
    FIND_Text_class__* find = FIND_Text_class__::front();
    ASSERT_NE(find, nullptr);
    MLTE_Base_class__* text = MLTE_Base_class__::of(MLTE_Create_New_Simple_Text_Editor_fss(nullptr, 300, 200, CFSTR("Notes")));
    ASSERT_NE(text, nullptr);
    const struct {
        const char* what;
        NSWindow* window;
        NSTextView* view;
    } cases[] = {
        {"styled-text window", NSWindow::fromWindowRef(text->window()), text->textView()},
        {"text find window", find->NSWindowController::window(), find->query},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.window->makeKeyAndOrderFront();
        ASSERT_EQ(NSWindow::keyWindow(), c.window);
        c.view->setString(CFSTR("goal kick"));
        c.view->setSelectedRange(CFRangeMake(0, 4));
        Put_Scrap_Text(CFSTR("before"));
        DoMenu_Copy();
        EXPECT_EQ(CFStringToUTF8(Copy_Scrap_Text().get()), "goal");
        DoMenu_Cut();
        EXPECT_EQ(CFStringToUTF8(c.view->string()), " kick");
        c.view->setSelectedRange(CFRangeMake(5, 0));
        Put_Scrap_Text(CFSTR(" off"));
        DoMenu_Paste();
        EXPECT_EQ(CFStringToUTF8(c.view->string()), " kick off");
    }
    text->noteTextSaved();
    NSWindow::fromWindowRef(text->window())->performClose();
    find->NSWindowController::window()->performClose();
}

// In the find window they act on the row that has the keyboard.
TEST(EditCommandDispatch, TheFindWindowCopiesCutsAndPastesInItsActiveRow)
{
    const std::string saved = APPLICATION_PREFERENCES___Path_for_Name(CFSTR("Find window standard"));
    std::remove(saved.c_str());
    ASSERT_EQ(Create_new_SEARCH_Class_Window(), 1);
    Search_Window__* search = Search_Window__::open();
    ASSERT_NE(search, nullptr);
    ASSERT_GE(search->rows.size(), 2u);
    NSWindow* window = search->NSWindowController::window();
    window->makeKeyAndOrderFront();
    NSTextField* row = search->rows[1];
    ASSERT_TRUE(NSWindow_makeFirstResponder(window, row));
    row->setStringValue(CFSTR("Attack"));
    row->setSelectedRange(CFRangeMake(0, 3));
    Put_Scrap_Text(CFSTR("before"));
    DoMenu_Copy();
    EXPECT_EQ(CFStringToUTF8(Copy_Scrap_Text().get()), "Att");
    DoMenu_Cut();
    EXPECT_EQ(CFStringToUTF8(row->stringValue()), "ack");
    row->setSelectedRange(CFRangeMake(3, 0));
    Put_Scrap_Text(CFSTR("s"));
    DoMenu_Paste();
    EXPECT_EQ(CFStringToUTF8(row->stringValue()), "acks");
    EXPECT_EQ(CFStringToUTF8(search->rows[0]->stringValue()), "") << "the other rows stay";
    Dispose_SEARCH_Window();
    std::remove(saved.c_str());
}
