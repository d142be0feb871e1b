// The NHL XML import over the import library's conversion, the timeline XML reader and the prompt
// service.
#include "timeline/documents/nhl_xml_import.h"

#include "core/text/translation.h"
#include "core/window_types.h"
#include "diagnostics/analytics_reporter.h"
#include "importers/nhl/nhl_xml_import.h"
#include "importers/shared/provider_files.h"
#include "importers/shared/xml_import_settings.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "platform/appkit/services/timer.h"
#include "platform/toolbox/windows/window.h"
#include "timeline/documents/edit_list_commands.h"
#include "timeline/window/timeline_window.h"
#include "ui/windows/front_windows.h"

#include <filesystem>

namespace {

// Time for the panel to close and the window list to settle before the import.
constexpr double kImportDelay = 0.5;

std::string translated(CFStringRef english)
{
    return CFStringToUTF8(CFRef<CFStringRef>::adopt(TRANSLATE_v2__MESSAGE(english)).get());
}

std::string windowTitle(WindowRef window)
{
    CFStringRef title = nullptr;
    if (CopyWindowTitleAsCFString(window, &title) != noErr || !title)
        return {};
    const std::string text = CFStringToUTF8(title);
    CFRelease(title);
    return text;
}

}  // namespace

NHLXMLImportAccessoryViewController::NHLXMLImportAccessoryViewController()
{
    platform::AccessoryControl merge;
    merge.kind = platform::AccessoryControl::Kind::checkBox;
    merge.label = translated(CFSTR("Merge instances"));
    merge.choice = XML_NHL_IMPORT__merge_instances__Get_FLAG() ? 1 : 0;
    platform::AccessoryControl destination;
    destination.kind = platform::AccessoryControl::Kind::popUp;
    destination.label = translated(CFSTR("Timeline"));
    destination.items.push_back(translated(CFSTR("New")));
    for (WindowRef window = GetWindowList(); window; window = GetNextWindow(window))
        if (windowType_F(window) == TIMELINE_WINDOW && timelineOfWindow(window))
            if (const std::string title = windowTitle(window); !title.empty()) {
                titled_.push_back(window);
                destination.items.push_back(title);
            }
    if (!titled_.empty())
        destination.items.insert(destination.items.begin() + 1, translated(CFSTR("Front")));
    view_ = {merge, destination};
}

WindowRef NHLXMLImportAccessoryViewController::windowForIndex(long index) const
{
    const long at = index - 2;
    return at >= 0 && at < count_timelines() ? titled_[static_cast<std::size_t>(at)] : nullptr;
}

bool NHLXMLImportAccessoryViewController::get_Merge_button_state(const platform::AccessoryView& answered)
{
    return !answered.empty() && answered[0].choice == 1;
}

long NHLXMLImportAccessoryViewController::get_popup_button__TIMELINE_index(const platform::AccessoryView& answered)
{
    return answered.size() > 1 ? answered[1].choice : 0;
}

void NHLXMLImportAccessoryViewController::update_merge_instances_FLAG_save(const platform::AccessoryView& answered)
{
    XML_NHL_IMPORT__merge_instances__Set_FLAG(get_Merge_button_state(answered) ? 1 : 0);
}

void KQNHLXMLImport::start_KQNHLXMLImport()
{
    std::make_shared<KQNHLXMLImport>()->create_Open_Panel();
}

void KQNHLXMLImport::create_Open_Panel()
{
    accessory = std::make_unique<NHLXMLImportAccessoryViewController>();
    platform::OpenPanelRequest request;
    request.title = translated(CFSTR("NHL XML Import"));
    request.accessory = accessory->view();
    const platform::OpenPanelAnswer answer = platform::prompts().runOpenPanel(request);
    if (answer.confirmed && !answer.path.empty())
        url_original_file = answer.path;
    NHLXMLImportAccessoryViewController::update_merge_instances_FLAG_save(answer.accessory);
    timeline_popup_button_value = NHLXMLImportAccessoryViewController::get_popup_button__TIMELINE_index(answer.accessory);
    NSTimer::scheduledTimerWithTimeInterval(kImportDelay, false, [self = shared_from_this()](NSTimer*) {
        if (self->url_original_file.empty())
            return;
        if (self->convert_original_file_to_QuillMatch_XML())
            self->load_converted_file_into_timeline();
        KQAnalyticsReporter::logInfoWithOp_func("import", "NHL_XML");
        self->finish_Up();
    });
}

bool KQNHLXMLImport::convert_original_file_to_QuillMatch_XML()
{
    const std::optional<std::string> converted = ::convert_original_file_to_QuillMatch_XML(url_original_file);
    url_converted_to_XML_file = converted.value_or(std::string());
    return converted.has_value();
}

WindowRef KQNHLXMLImport::Get_or_Create_Timeline() const
{
    if (timeline_popup_button_value == 0) {
        NSWindow* host = nullptr;
        const WindowRef window = Create_new_TIMELINE_Window(0, host);
        if (window && timelineOfWindow(window)) {
            ShowWindow(window);
            SelectWindow(window);
        }
        return window;
    }
    if (timeline_popup_button_value == 1)
        return Front_Window_Of_Type(TIMELINE_WINDOW);
    const WindowRef listed = accessory ? accessory->windowForIndex(timeline_popup_button_value) : nullptr;
    return listed && timelineOfWindow(listed) ? listed : nullptr;
}

void KQNHLXMLImport::load_converted_file_into_timeline()
{
    if (url_converted_to_XML_file.empty() || !std::filesystem::exists(url_converted_to_XML_file))
        return;
    const WindowRef window = Get_or_Create_Timeline();
    Time_Line__* timeline = window ? timelineOfWindow(window) : nullptr;
    if (!timeline)
        return;
    SInt32 instances = 0, rows = 0;
    const bool read = XML_Import__Populate_Timeline_with_XML_file__810(*timeline, url_converted_to_XML_file, instances, rows,
                                                                       0, XML_NHL_IMPORT__merge_instances__Get_FLAG()) == 0;
    const bool made = timeline_popup_button_value == 0;
    if (made && !read) {   // the reader said why
        timeline->set_changed_since_save(0);
        delete timeline;
        return;
    }
    if (made && IMPORT__Discard_If_Empty(window, url_original_file, CFSTR("NHL")))
        return;
    if (read)
        KQTidyUpAfterXMLImport(*timeline, instances, rows);
}

void KQNHLXMLImport::finish_Up()
{
    if (!url_converted_to_XML_file.empty()) {
        std::error_code ignored;
        std::filesystem::remove(url_converted_to_XML_file, ignored);
    }
    url_converted_to_XML_file.clear();
    url_original_file.clear();
}
