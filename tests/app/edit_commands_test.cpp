// The Edit menu's Copy and Paste for the older windows: a copied button picture pasted into a legacy
// code window, and the frame of a source movie window copied as a picture.
#include "app/edit_commands.h"
#include "codewindow/legacy/code_input.h"
#include "codewindow/legacy/code_input_button_menu.h"
#include "codewindow/legacy/code_input_window.h"
#include "movie/movie_windows_fixture.h"
#include "platform/appkit/window.h"
#include "platform/cf/cf.h"
#include "support/environment.h"
#include "support/two_colour_png.h"
#include "ui/pasteboard_types.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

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
