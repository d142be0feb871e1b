#include "moviemaking/making/stream_conversion.h"

#include "conversion_progress.h"
#include "core/text/translation.h"
#include "movie/front_movie_start.h"
#include "movie/movie_control.h"
#include "movie/track_editing.h"
#include "platform/appkit/services/file_data.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/views/window.h"
#include "platform/appkit/services/workspace.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/error.h"
#include "platform/cf/number.h"
#include "platform/media/export/export_settings.h"
#include "platform/media/qtmovie.h"
#include "ui/dialogs/alerts.h"
#include "ui/dialogs/file_failures.h"
#include "ui/dialogs/ns_progress_window.h"
#include "ui/dialogs/progress_window_controller.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

namespace {

constexpr OSType kStreamExporter = 0x4D345620;   // 'M4V ': MPEG-4 for the web
constexpr SInt32 kStopped = 10002;   // stopped in the progress window
constexpr const char* kPlayerClassId = "clsid:02BF25D5-8C17-4B23-BC80-D3488ABDDC6B";
constexpr const char* kPlayerCodebase = "https://www.quillmatch.example/player/plugin.cab";
constexpr const char* kPlayerDownloadPage = "https://www.quillmatch.example/player/";

std::string attributeText(const std::string& text)
{
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '"': escaped += "&quot;"; break;
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

std::string attribute(const char* name, const std::string& value)
{
    return std::string(name) + "=\"" + value + "\"";
}

CFRef<CFStringRef> cfText(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

CFRef<CFStringRef> translatedFormat(CFStringRef english, const std::string& name)
{
    auto text = CFRef<CFMutableStringRef>::adopt(
        CFStringCreateMutableCopy(nullptr, 0, KQTranslate(english, CFSTR("Alert"))));
    CFStringFindAndReplace(text.get(), CFSTR("**1**"), cfText(name).get(),
                           CFRangeMake(0, CFStringGetLength(text.get())), 0);
    return CFRef<CFStringRef>::adopt(CFStringCreateCopy(nullptr, text.get()));
}

CFRef<CFDictionaryRef> streamAttributes()
{
    const std::vector<UInt8> atoms = platform::media::MovieExportSettingsToAtoms({});
    const auto data = CFRef<CFDataRef>::adopt(CFDataCreate(nullptr, atoms.data(), static_cast<CFIndex>(atoms.size())));
    const SInt64 type = kStreamExporter;
    const auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt64Type, &type));
    const void* keys[] = {QTMovieExport, QTMovieExportType, QTMovieExportSettings};
    const void* values[] = {kCFBooleanTrue, number.get(), data.get()};
    return CFRef<CFDictionaryRef>::adopt(
        CFDictionaryCreate(nullptr, keys, values, 3, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
}

std::string titleOf(WindowRef window)
{
    NSWindow* host = window ? NSWindow::fromWindowRef(window) : nullptr;
    return host && host->title() ? CFStringToUTF8(host->title()) : std::string();
}

// Writes the movie (taken over) to the path with a progress window that the user can stop: 0,
// kStopped when stopped before the movie was whole, else the write's error. The movie is written
// under a fresh name and renamed over the path only once whole, so a stopped or failed write
// leaves the path as it was.
SInt32 writeStreamMovie(Movie copy, const std::string& path, const std::string& title)
{
    const auto made = CFRef<QTMovie*>::adopt(new QTMovie(copy, ""));
    NS_Progress_Window__ window;
    if (Controller__NS_Progress_Window__* controller = window.controller()) {
        const auto message = CFRef<CFStringRef>::adopt(CFStringCreateWithFormat(
            nullptr, nullptr, CFSTR("%@ "), KQTranslate(CFSTR("Converting movie: "), CFSTR("Progress window"))));
        controller->setCustomText(message.get());
        controller->setCancellable(true);
    }
    if (NSWindow* shown = window.window()) {
        const auto heading = CFRef<CFStringRef>::adopt(
            CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%@ '%@' ..."),
                                     KQTranslate(CFSTR("Converting"), CFSTR("Progress window")), cfText(title).get()));
        shown->setTitle(heading.get());
    }
    DELEGATE__qtMoive_PROGRESS progress(&window);
    made->setDelegate(&progress);
    CFErrorRef error = nullptr;
    const bool written = made->writeToFile_withAttributes_error(cfText(path).get(), streamAttributes().get(), &error);
    made->setDelegate(nullptr);
    const bool stopped = window.controller() && window.controller()->has_cancel_button_been_clicked();
    const SInt32 status = written ? 0 : error ? static_cast<SInt32>(CFErrorGetCode(error)) : ioErr;
    if (error)
        CFRelease(error);
    return written || !stopped ? status : kStopped;
}

}  // namespace

SInt32 Write_html_file_for_QT_Movie(const std::string& movie_file_name, std::ostream& page, SInt32 width, SInt32 height)
{
    const std::string src = attributeText(movie_file_name);
    const std::string h = std::to_string(height);
    const std::string w = std::to_string(width);
    page << "<object " << attribute("classid", kPlayerClassId) << ' ' << attribute("codebase", kPlayerCodebase) << ' '
         << attribute("height", h) << ' ' << attribute("width", w) << ">\r";
    page << "<param name=\"src\" value=\"" << src << "\">\r";
    page << "<param name=\"autoplay\" value=\"true\">\r";
    page << "<param name=\"controller\" value=\"true\">\r";
    page << "<embed " << attribute("height", h) << ' ' << attribute("width", w) << ' ' << attribute("src", src)
         << attribute("pluginspage", kPlayerDownloadPage) << ' ' << attribute("type", "video/quicktime") << ' '
         << attribute("controller", "true") << ' ' << attribute("autoplay", "true") << ">\r";
    return 0;
}

void Stream_Page_Size(SInt32 source_width, SInt32 source_height, SInt32& width, SInt32& height)
{
    width = std::max<SInt32>(source_width, 100) + 40;
    height = std::max<SInt32>(source_height, 75) + 40;
}

std::string Stream_Web_Folder_For(const std::string& file_path)
{
    const fs::path file(file_path);
    const std::string stem = file.stem().string();
    std::error_code error;
    fs::path folder = file.parent_path() / stem;
    if (!fs::exists(folder, error))
        return folder.string();
    const std::string cut = stem.substr(0, 25);
    for (int n = 1; n < 9999; ++n) {
        folder = file.parent_path() / (cut + std::to_string(n));
        if (!fs::exists(folder, error))
            return folder.string();
    }
    return {};
}

SInt32 Convert_Movie_for_Stream()
{
    WindowRef window = nullptr;
    Movie movie = Get_next_Movie(nullptr, window);
    if (!movie) {
        Msg_cf(KQTranslate(CFSTR("Please open a movie to be converted."), CFSTR("Alert")));
        return -1;
    }
    platform::SavePanelRequest request;
    request.title = CFStringToUTF8(KQTranslate(CFSTR("Convert stream movie"), CFSTR("Save panel")));
    request.proposedName = CFStringToUTF8(KQTranslate(CFSTR("web"), CFSTR("Save panel"))) + ".m4v";
    request.requiredExtension = "m4v";
    const platform::SavePanelAnswer answer = platform::prompts().runSavePanel(request);
    if (!answer.confirmed)
        return -128;
    const std::string path = answer.path;
    const std::string name = fs::path(path).filename().string();
    if (MovieUsesMediaFile(movie, path)) {   // the movie's own file is busy
        Msg_cf(translatedFormat(CFSTR("The file '**1**' is busy.  Please use a different name."), name).get());
        return -1;
    }

    Movie copy = NewMovie(0);
    if (!copy || InsertMovieSegment(movie, copy, 0, GetMovieDuration(movie), 0) != noErr) {
        DisposeMovie(copy);
        Msg_cf(KQTranslate(CFSTR("Error:"), CFSTR("Alert")));
        return -50;
    }
    Rect box{};
    GetMovieBox(movie, &box);
    SetMovieBox(copy, &box);
    std::error_code error;
    const bool replacing = fs::exists(fs::symlink_status(path, error));
    const SInt32 result = writeStreamMovie(copy, path, titleOf(window));   // the written movie owns the copy
    if (result != 0 && result != kStopped && replacing) {
        Msg_cf(KQTranslate(CFSTR("Movie could not be replaced.  Please use a differnt name."), CFSTR("Alert")));
        return -1;
    }
    if (result == kStopped) {
        Msg_cf(translatedFormat(CFSTR("Movie conversion for '**1**' has been stopped."), name).get());
        return -1;
    }
    if (result != 0) {
        const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithFormat(
            nullptr, nullptr, CFSTR("%@ %d."), KQTranslate(CFSTR("Error:"), CFSTR("Alert")), static_cast<int>(result)));
        Msg_cf(text.get());
        return -1;
    }

    const std::string folder = Stream_Web_Folder_For(path);
    if (folder.empty() || !fs::create_directory(folder, error))
        return -1;
    const fs::path moved = fs::path(folder) / name;
    fs::rename(path, moved, error);
    if (error)
        return -1;
    SInt32 width = 0, height = 0;
    Stream_Page_Size(box.right - box.left, box.bottom - box.top, width, height);
    const fs::path page_path = fs::path(folder) / "index.htm";
    if (!fs::exists(moved, error))
        Msg_cf(KQTranslate(CFSTR("Movie not found."), CFSTR("Alert")));
    std::ostringstream page;
    Write_html_file_for_QT_Movie(name, page, width, height);
    if (int failure = 0; !platform::writeBytesToFileAtomically(page.str(), page_path.string(), &failure)) {
        Tell_File_Not_Saved(page_path.string(), File_Error_Reason(failure).get());
        return -1;
    }
    Equalize_track_times_for_a_movie_on_disk(moved.string());
    platform::openWithDefaultApplication(page_path.string());
    return 0;
}
