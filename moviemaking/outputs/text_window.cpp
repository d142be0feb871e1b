#include "text_window.h"

#include "moviemaking/outputs/output_document_window.h"

#include "core/text/bytestrings.h"
#include "core/files/file_paths.h"
#include "core/flags.h"
#include "core/text/translation.h"
#include "core/window_services.h"
#include "core/window_types.h"
#include "platform/appkit/services/file_data.h"
#include "platform/appkit/first_responder.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/services/screen_service.h"
#include "platform/appkit/views/view.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/plist.h"
#include "ui/dialogs/alerts.h"
#include "ui/windows/best_screen.h"
#include "ui/dialogs/file_failures.h"
#include "ui/dialogs/messages.h"
#include "ui/text_resources.h"
#include "ui/windows/window_existence.h"
#include "ui/windows/window_kind.h"
#include "ui/windows/window_layouts.h"
#include "ui/windows/window_placement.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cerrno>
#include <filesystem>
#include <optional>

namespace {

// The longest text a window lays out (2,000,000 characters) written with every character escaped
// ("&quot;"), and room for the rest: a larger file is refused before it is parsed.
constexpr CFIndex kLargestTextFile = 2'000'000 * 6 + 1024 * 1024;
constexpr SInt32 kDefaultWidth = 600;
constexpr SInt32 kDefaultHeight = 700;
constexpr SInt32 kTopBelowToolbar = 60;
constexpr std::string_view kExtension = ".GZtxt";
// The text resources of the window's edges (top, left, bottom, right) and of the program's name.
constexpr std::array<SInt16, 4> kEdgeResources{2000, 2001, 2002, 2003};
constexpr SInt16 kNameResource = 1955;

using Dictionary = CFRef<CFDictionaryRef>;

std::string withoutExtension(std::string name)
{
    if (name.size() >= kExtension.size() && name.compare(name.size() - kExtension.size(), kExtension.size(), kExtension) == 0)
        name.resize(name.size() - kExtension.size());
    return name;
}

// A text file read: its dictionary, or the reason in words why it is refused.
struct TextFile {
    Dictionary file;
    CFRef<CFStringRef> refusal;
};

TextFile refused(CFRef<CFStringRef> reason)
{
    return {{}, std::move(reason)};
}

// A reason when the text is more than a text window lays out at once.
CFRef<CFStringRef> layoutRefusal(CFStringRef text)
{
    CFStringRef reason = nullptr;
    switch (NSTextView::layoutExcess(text)) {
    case NSTextView::LayoutExcess::none:
        return {};
    case NSTextView::LayoutExcess::text:
        reason = CFSTR("the text is longer than 2,000,000 characters, more than a text window can show");
        break;
    case NSTextView::LayoutExcess::paragraph:
        reason = CFSTR("a paragraph is longer than 10,000 characters, more than a text window can show");
        break;
    case NSTextView::LayoutExcess::combiningMarks:
        reason = CFSTR("a character carries more than 30 combining marks, more than a text window can show");
        break;
    case NSTextView::LayoutExcess::directionChanges:
        reason = CFSTR("the text changes writing direction more than 50,000 times, more than a text window can show");
        break;
    }
    return CFRef<CFStringRef>::retain(KQTranslate(reason, nullptr));
}

TextFile readTextFile(const std::string& path)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (!error && size > static_cast<std::uintmax_t>(kLargestTextFile))
        return refused(File_Error_Reason(EFBIG));
    platform::FileReadFailure failure = platform::FileReadFailure::none;
    const auto data = CFRef<CFDataRef>::adopt(platform::createDataWithContentsOfFile(path, kLargestTextFile, &failure));
    if (!data)
        return refused(File_Error_Reason(platform::errorNumberOf(failure)));
    if (CFDataGetLength(data.get()) == 0)
        return refused(File_Damaged_Reason("the file is empty"));
    auto plist = CFRef<CFTypeRef>::adopt(CFPropertyListCreateWithData(nullptr, data.get(), kCFPropertyListImmutable, nullptr, nullptr));
    if (!plist || CFGetTypeID(plist.get()) != CFDictionaryGetTypeID())
        return refused(File_Damaged_Reason("it is not a text file of this program"));
    const auto text = CFDictionaryGetValue(static_cast<CFDictionaryRef>(plist.get()), CFSTR("text"));
    if (!text || CFGetTypeID(text) != CFStringGetTypeID())
        return refused(File_Damaged_Reason("it holds no text"));
    if (auto reason = layoutRefusal(static_cast<CFStringRef>(text)))
        return refused(std::move(reason));
    return {Dictionary::retain(static_cast<CFDictionaryRef>(plist.get())), {}};
}

// Fills the window from the file read.
void load(MLTE_Base_class__& window, CFDictionaryRef file, const std::string& path)
{
    window.textView()->setString(static_cast<CFStringRef>(CFDictionaryGetValue(file, CFSTR("text"))));
    window.c_last_saved_path = path;
    window.noteTextSaved();
}

// The saved edge, when it is there as a whole number of at most six digits.
std::optional<SInt32> savedEdge(CFDictionaryRef file, SInt16 resource)
{
    Str255 text;
    Read_Resource_TEXT(file, resource, text);
    if (text[0] == 0)
        return std::nullopt;
    const std::string digits(reinterpret_cast<const char*>(text + 1), text[0]);
    SInt32 edge = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), edge);
    if (error != std::errc() || end != digits.data() + digits.size() || edge < -999999 || edge > 999999)
        return std::nullopt;
    return edge;
}

// The saved rectangle, at least 100 by 100, when all four edges are there.
std::optional<Rect> savedRectangle(CFDictionaryRef file)
{
    std::array<SInt32, 4> edges{};
    for (size_t n = 0; n < edges.size(); ++n) {
        const std::optional<SInt32> edge = savedEdge(file, kEdgeResources[n]);
        if (!edge)
            return std::nullopt;
        edges[n] = *edge;
    }
    const auto clamp = [](SInt32 v) { return static_cast<SInt16>(std::clamp<SInt32>(v, -32000, 32000)); };
    Rect r{clamp(edges[0]), clamp(edges[1]), clamp(edges[2]), clamp(edges[3])};
    r.right = std::max<SInt16>(r.right, static_cast<SInt16>(r.left + 100));
    r.bottom = std::max<SInt16>(r.bottom, static_cast<SInt16>(r.top + 100));
    return r;
}

bool hasSavedEdges(CFDictionaryRef file)
{
    return std::any_of(kEdgeResources.begin(), kEdgeResources.end(), [file](SInt16 resource) {
        Str255 text;
        Read_Resource_TEXT(file, resource, text);
        return text[0] > 0;
    });
}

// A new text window lying exactly on another moves this far, at most this often.
constexpr long kOffsetLeft = -40;
constexpr long kOffsetDown = 50;
constexpr long kOffsetTries = 20;

Rect defaultRectangle(SInt32 width, SInt32 height)
{
    const std::vector<platform::ScreenFrames> screens = platform::screens().screens();
    const SInt16 right = screens.empty() ? 1280 : static_cast<SInt16>(screens[0].frame.size.width);
    const SInt16 left = static_cast<SInt16>(right - (width > 0 ? width : kDefaultWidth));
    const SInt16 bottom = static_cast<SInt16>(kTopBelowToolbar + (height > 0 ? height : kDefaultHeight));
    return {kTopBelowToolbar, std::max<SInt16>(left, 0), bottom, right};
}

}  // namespace

MLTE_Base_class__::MLTE_Base_class__(const Rect& bounds, CFStringRef title, long fullType)
{
    c_window = Create_Output_Document_Window(bounds, this, BASE_CLASS_WINDOW, fullType, title);
    NSWindow* host = NSWindow::fromWindowRef(c_window);
    if (!host)
        return;
    Move_Window_On_MAIN_Screen_If_Necessary(c_window);
    WINDOW__OffSet_Window_if_in_the_same_position_as_another_window__1101(host, c_window, kOffsetLeft, kOffsetDown,
                                                                        kOffsetTries);
    Move_Window_On_MAIN_Screen_If_Necessary(c_window);
    c_text_view = CFRef<NSTextView*>::adopt(new NSTextView(NSMakeRect(0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top)));
    NSWindow_setContentView(host, c_text_view.get());
}

MLTE_Base_class__::~MLTE_Base_class__()
{
    WINDOW_LIST_PRV__Dispose_Owned_Window(c_window);
}

bool MLTE_Base_class__::hasUnsavedText() const
{
    const CFStringRef now = c_text_view ? c_text_view->string() : nullptr;
    const CFStringRef saved = c_saved_text.get();
    return !CFEqual(now ? now : CFSTR(""), saved ? saved : CFSTR(""));
}

void MLTE_Base_class__::noteTextSaved()
{
    const CFStringRef now = c_text_view ? c_text_view->string() : nullptr;
    c_saved_text = CFRef<CFStringRef>::adopt(now ? CFStringCreateCopy(nullptr, now) : nullptr);
}

bool MLTE_Base_class__::hideShownLog() const
{
    if (c_variation != kLogWindowVariation || !IsWindowVisible(c_window))
        return false;
    HideWindow(c_window);
    SendBehind(c_window, nullptr);
    return true;
}

// A log has no file: a shown one is hidden, a hidden one closes without a question.
bool MLTE_Base_class__::windowShouldClose(NSWindow* window)
{
    if (c_variation == kLogWindowVariation)
        return !hideShownLog();
    if (!hasUnsavedText())
        return true;
    g_MSG_position_centre_in_this_Window = c_window;
    switch (Do_Save_Changes_yes_no_cancel_Dialog(window->title())) {
    case kSaveChangesYes:
        if (Save_As(0) == 0)
            return true;
        g_Done_so_QUIT = 0;
        return false;
    case kSaveChangesCancel:
        return false;
    default:
        return true;
    }
}

void MLTE_Base_class__::windowWillClose(NSWindow* window)
{
    WINDOW_LIST_PRV__Forget_Closing_Window(window, c_window);
    delete this;
}

MLTE_Base_class__* MLTE_Base_class__::of(WindowRef window)
{
    if (!Exists(window) || windowType_F(window) != SIMPLE_TEXT_EDITOR_WINDOW)
        return nullptr;
    return static_cast<MLTE_Base_class__*>(Object_Ptr(window, SIMPLE_TEXT_EDITOR_WINDOW));
}

SInt32 MLTE_Base_class__::Save_Content(const std::string& path, int* failure)
{
    if (path.empty())
        return -2345;
    Rect edges{};
    std::ignore = GetWindowBounds(c_window, kWindowContentRgn, &edges);
    const auto file = CFRef<CFMutableDictionaryRef>::adopt(
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    CFDictionarySetValue(file.get(), CFSTR("text"), c_text_view->string());
    const std::array<SInt32, 4> values{edges.top, edges.left, edges.bottom, edges.right};
    for (size_t n = 0; n < values.size(); ++n) {
        Str255 edge;
        NumToString_(values[n], edge);
        Write_Resource_TEXT(file.get(), kEdgeResources[n], edge);
    }
    Write_Resource_TEXT(file.get(), kNameResource, PSTR("QuillMatch"));
    const auto data = CFRef<CFDataRef>::adopt(CFPropertyListCreateData(nullptr, file.get(), kCFPropertyListXMLFormat_v1_0, 0, nullptr));
    if (!platform::writeDataToFileAtomically(data.get(), path, failure))
        return ioErr;
    c_last_saved_path = path;
    noteTextSaved();
    return 0;
}

SInt32 MLTE_Base_class__::Save_As(long)
{
    platform::SavePanelRequest request;
    request.title = CFStringToUTF8(KQTranslate(CFSTR("Save file..."), nullptr));
    std::string name = CFStringToUTF8(NSWindow::fromWindowRef(c_window)->title()) + std::string(kExtension);
    if (name.size() > 31)
        name = name.substr(0, 31 - kExtension.size()) + std::string(kExtension);
    request.proposedName = name;
    request.requiredExtension = "GZtxt";
    const platform::SavePanelAnswer answer = platform::prompts().runSavePanel(request);
    if (!answer.confirmed || answer.path.empty())
        return 1;
    int failure = 0;
    const SInt32 result = Save_Content(answer.path, &failure);
    if (result != 0)
        Tell_File_Not_Saved(answer.path, File_Error_Reason(failure).get());
    return result;
}

SInt32 KQTXNObjectLoadFromFsRef(MLTE_Base_class__& window, const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return 0;
    const TextFile read = readTextFile(path);
    if (!read.file)
        return -1;
    load(window, read.file.get(), path);
    return 0;
}

WindowRef MLTE_Create_New_Simple_Text_Editor_fss(const FSRef* file, SInt32 width, SInt32 height, CFStringRef title)
{
    std::string path;
    if (file)
        if (NSString* text = FILE__Copy_FSRef_to_NSString(file))
            path = CFStringToUTF8(text);
    Rect bounds = defaultRectangle(width, height);
    CFRef<CFStringRef> name = CFRef<CFStringRef>::retain(title);
    TextFile read;
    bool placeUnread = false;
    std::error_code error;
    if (!path.empty() && std::filesystem::exists(path, error)) {
        read = readTextFile(path);
        if (!read.file) {
            Tell_File_Not_Opened(path, read.refusal.get());
            return nullptr;
        }
        const std::optional<Rect> saved = savedRectangle(read.file.get());
        bounds = saved.value_or(bounds);
        placeUnread = !saved && hasSavedEdges(read.file.get());
    }
    if (!path.empty())
        name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(withoutExtension(std::filesystem::path(path).filename().string())));
    auto* made = new MLTE_Base_class__(bounds, name.get());
    if (!made->window()) {
        delete made;
        return nullptr;
    }
    if (read.file)
        load(*made, read.file.get(), path);
    NSWindow* host = NSWindow::fromWindowRef(made->window());
    Memorize_window_layout(host, made->window());
    WINDOW__Move_Window_onto_BEST_NSScreen__907_1109(host, made->window());
    host->makeKeyAndOrderFront();
    NSWindow_makeFirstResponder(host, made->textView());
    if (placeUnread)
        Tell_File_Opened_In_Part(path, PSTR("Its saved window position could not be read: it opens at the usual place."));
    return made->window();
}

namespace {

// Closing a shown log hides it; every other text window closes as a plain window.
class TextWindowKind : public WindowKind {
public:
    SInt32 close(WindowRef window) override
    {
        const MLTE_Base_class__* editor = MLTE_Base_class__::of(window);
        return editor && editor->hideShownLog() ? 0 : -1;
    }
};

}  // namespace

void registerTextWindowKind()
{
    WINDOW__Register_Kind(SIMPLE_TEXT_EDITOR_WINDOW, std::make_unique<TextWindowKind>());
}
