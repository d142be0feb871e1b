#include "simple_text_movie.h"

#include "core/text/translation.h"
#include "text_movie.h"
#include "movie/media_info.h"
#include "movie/movie_box.h"
#include "movie/movie_display_state.h"
#include "movie/movie_control.h"
#include "movie/track_geometry.h"
#include "movie/track_queries.h"
#include "platform/cf/string.h"
#include "platform/cf/url.h"
#include "platform/toolbox/files.h"
#include "platform/media/still_movie.h"
#include "ui/dialogs/alerts.h"
#include "ui/windows/window_drawing.h"
#include "ui/dialogs/put_file_dialog.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

using platform::media::FrameColour;
using platform::media::FrameText;
using platform::media::StillFrame;

namespace {

constexpr TimeValue kSampleDuration = 100;
constexpr FrameColour kBackground{0, 0, 39};      // (0, 0, 10000)
constexpr FrameColour kTextColour{195, 195, 195}; // grey 50000
constexpr FrameColour kFrameColour{78, 78, 78};   // grey 20000
constexpr SInt16 kFrameInset = 5;
constexpr OSType kMotionJpegA = 0x6D6A7061;       // 'mjpa'
constexpr SInt16 kCascadeStep = 20;               // a new window on the front one's place moves this far

void tell(CFStringRef english)
{
    Msg_cf(KQTranslate(english, nullptr));
}

// The length-prefixed form of the translated text.
void pascalOf(CFStringRef english, const char* suffix, Str255 out)
{
    const auto text = CFRef<CFMutableStringRef>::adopt(CFStringCreateMutableCopy(nullptr, 0, KQTranslate(english, nullptr)));
    CFStringAppendCString(text.get(), suffix, kCFStringEncodingUTF8);
    if (!CFStringGetPascalString(text.get(), out, 256, CFStringGetSystemEncoding()))
        out[0] = 0;
}

// Asks for the movie file; a name without extension gets ".mov". False when cancelled.
bool askForFile(std::string& path)
{
    Str255 name{}, title{}, message{};
    pascalOf(CFSTR("Text movie"), "", name);
    pascalOf(CFSTR("Save text movie"), "", title);
    pascalOf(CFSTR("Save text movie"), " ...", message);
    SInt32 chosen = 0;
    if (NAVIGATION_SERVICES__Generic_Save_As_File__DEP(name, title, message, nullptr, &chosen, &path) != 0 || !chosen)
        return false;
    if (std::filesystem::path(path).extension().empty())
        path += ".mov";
    return true;
}

std::u16string utf16(const std::string& text)
{
    auto string = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
    std::u16string units(static_cast<std::size_t>(CFStringGetLength(string.get())), u'\0');
    CFStringGetCharacters(string.get(), CFRangeMake(0, CFStringGetLength(string.get())), reinterpret_cast<UniChar*>(units.data()));
    return units;
}

// Creates the empty movie file unless one is there (it is replaced when written): noErr, or the
// file system's error.
OSErr createMovieFile(const std::string& path)
{
    std::error_code error;
    if (std::filesystem::exists(path, error))
        return noErr;
    const std::filesystem::path file(path);
    const auto folder = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(
        nullptr, CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(file.parent_path().string())).get(),
        kCFURLPOSIXPathStyle, true));
    FSRef parent{};
    if (!folder || !CFURLGetFSRef(folder.get(), &parent))
        return fnfErr;
    const std::u16string name = utf16(file.filename().string());
    return FSCreateFileUnicode(&parent, name.size(), reinterpret_cast<const UniChar*>(name.data()), kFSCatInfoNone,
                               nullptr, nullptr, nullptr);
}

// The message shown while the movie is made, over the window; the caller disposes of it.
WindowRef showCreatingMessage(WindowRef window)
{
    Str255 text{};
    pascalOf(CFSTR("Creating text movie..."), "", text);
    return Auto_dispose_message(text, window);
}

std::string fourCharacters(OSType type)
{
    std::string code;
    for (int shift = 24; shift >= 0; shift -= 8)
        code += static_cast<char>((type >> shift) & 0xFF);
    return code;
}

// A window that would cover the front window exactly moves right and down by one step.
void placeOffFront(WindowRef made, WindowRef front)
{
    Rect madeBounds{}, frontBounds{};
    std::ignore = GetWindowBounds(made, kWindowContentRgn, &madeBounds);
    std::ignore = GetWindowBounds(front, kWindowContentRgn, &frontBounds);
    if (madeBounds.left == frontBounds.left && madeBounds.top == frontBounds.top)
        MoveWindow(made, static_cast<SInt16>(madeBounds.left + kCascadeStep),
                   static_cast<SInt16>(madeBounds.top + kCascadeStep), false);
}

// The made movie takes the front movie's box, its small wide pictures at half height, and its
// window is sized to it and kept off the front window's place.
void showLikeFront(WindowRef made, WindowRef front, const Rect& frontBox)
{
    Movie_Display_State* display = Movie_Display_State_of_Window(made);
    if (!display || !display->q_Movie_MD)
        return;
    Scale_Vertial_Video_Tracks_by_2_for_small_and_wide_movies(display->q_Movie_MD);
    SetMovieBox_(display->q_Movie_MD, &frontBox);
    placeOffFront(made, front);
    display->Force_Zoom_to_Movie_Size();
}

}  // namespace

StillFrame SimpleTextMovie_Draw_Frame(const std::string& text, SInt32 width, SInt32 height)
{
    StillFrame frame(width, height);
    frame.fill(kBackground);
    FrameText style;
    style.pixelSize = std::max(1, height / 15);
    style.stretch = height > 0 && double(width) / height > 2 ? 2.0 : 1.0;
    const double textWidth = platform::media::ShippedFontLineWidth(utf16(text), style.pixelSize) * style.stretch;
    const double dashWidth = platform::media::ShippedFontLineWidth(u"-", style.pixelSize) * style.stretch;
    const auto left = static_cast<SInt16>(std::max((width - textWidth) / 2, dashWidth));
    const auto top = static_cast<SInt16>(height / 2 - style.pixelSize);
    // One line, running off the right edge when too long.
    frame.drawText(text, Rect{top, left, static_cast<SInt16>(height), static_cast<SInt16>(32000)}, style, kTextColour);
    const Rect inset{kFrameInset, kFrameInset, static_cast<SInt16>(height - kFrameInset), static_cast<SInt16>(width - kFrameInset)};
    frame.frameRect(inset, kFrameColour);
    return frame;
}

SInt32 SimpleTextMovie_Sample_Count(TimeScale mediaScale, double seconds)
{
    return std::max<SInt32>(1, static_cast<SInt32>(std::floor((mediaScale / kSampleDuration) * seconds)));
}

SInt32 Create_SIMPLE_Text_Movie(const std::string& text, double seconds)
{
    WindowRef window = nullptr;
    Movie front = nullptr;
    if (!Get_Front_Movie_Window_and_Movie(window, front) || !front) {
        tell(CFSTR("Please open a movie so that its format can be used to create this text movie."));
        return -1;
    }
    Str255 codecName{};
    OSType vendor = 0, codec = 0;
    GetMovie_Codec_Name_Number_Type(front, codecName, &vendor, &codec, false);
    Rect bounds{};
    GetMovieNaturalBoundsRect(front, &bounds);
    Rect frontBox{};
    GetMovieBox_(front, &frontBox);
    SInt32 width = (bounds.right - bounds.left) / 2 * 2;
    const SInt32 height = (bounds.bottom - bounds.top) / 2 * 2;
    if (codec == kMotionJpegA && width == 320 && height == 240)
        width = 640;

    std::string path;
    if (!askForFile(path))
        return 1;

    if (Does__GetMaxCompressionSize__produce_an_error_for_this_codec(codec) != noErr) {
        std::string message = CFStringToUTF8(KQTranslate(CFSTR("Cannot compress with codec '**1**'."), nullptr));
        if (const auto at = message.find("**1**"); at != std::string::npos)
            message.replace(at, 5, fourCharacters(codec));
        Msg_cf(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(message)).get());
        return -1;
    }
    WindowRef message = showCreatingMessage(window);
    const auto closeMessage = [&message] {
        if (message)
            DisposeWindow(message);
        message = nullptr;
    };
    if (const OSErr error = createMovieFile(path)) {
        closeMessage();
        tell(error == wPrErr ? CFSTR("Cannot create a movie on this disk because it is write protected.")
                             : CFSTR("Cannot create movie file."));
        return -1;
    }
    const TimeScale scale = std::max<TimeScale>(kSampleDuration, Get_Media_Time_Scale_for_first_non_zero_video_track_in_Movie(front));
    const StillFrame picture = SimpleTextMovie_Draw_Frame(text, width, height);
    const platform::media::StillPicture still{&picture, SimpleTextMovie_Sample_Count(scale, seconds),
                                              static_cast<SInt32>(kSampleDuration)};
    const bool written = platform::media::WriteStillMovie(path, {still}, scale);
    closeMessage();
    if (!written) {
        tell(CFSTR("Cannot create movie file."));
        return -1;
    }
    const auto file = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path));
    WindowRef made = MOVIE_DISPLAY__Open_Movie_File(file.get());
    if (!made)
        return -1;
    showLikeFront(made, window, frontBox);
    return 0;
}
