// The share menu's publications: once, or again whenever the matrix changes.
#include "analysis/matrix/matrix_updates.h"
#include "analysis/matrix/services.h"
#include "analysis/matrix/matrix_view.h"
#include "analysis/matrix/matrix_web.h"
#include "analysis/matrix/plist_values.h"

#include "core/event_pump.h"
#include "core/main_thread.h"
#include "platform/appkit/services/main_queue.h"
#include "core/text/translation.h"
#include "moviemaking/export/export_list.h"
#include "moviemaking/export/matrix_save_views.h"
#include "platform/appkit/services/host_names.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/services/timer.h"
#include "ui/preferences/preference_store.h"

#include <filesystem>
#include <string>

using namespace matrix;

namespace {

namespace fs = std::filesystem;

std::string utf8(CFStringRef s) { return s ? CFStringToUTF8(s) : std::string(); }

std::string translated(const char* english)
{
    return utf8(KQTranslate(__CFStringMakeConstantString(english), nullptr));
}

void tell(const char* english)
{
    platform::Alert alert;
    alert.messageText = translated(english);
    platform::prompts().runAlert(alert);
}

std::string pathOf(CFURLRef url)
{
    if (!url)
        return {};
    auto path = CFRef<CFStringRef>::adopt(CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle));
    return utf8(path.get());
}

CFRef<CFURLRef> urlOf(const std::string& path)
{
    auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path.c_str()));
    return CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, text.get(), kCFURLPOSIXPathStyle, false));
}

CFRef<CFStringRef> cfText(const std::string& utf8)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(utf8.c_str()));
}

enum Kind : SInt32 { kPhone = 1, kHtml = 2, kXml = 3 };

CFRef<CFURLRef>& lastPage(MATRIX__View& m, Kind kind)
{
    return kind == kHtml ? m.export_html_and_movies : kind == kPhone ? m.export_iphone_html_and_movies : m.export_xml_html_and_movies;
}

CFRef<CFURLRef>& continuousPage(MATRIX__View& m, SInt32 kind)
{
    return kind == kHtml ? m.continuous_html_url : kind == kPhone ? m.continuous_iphone_url : m.continuous_xml_url;
}

// The panel of a kind, proposing the folder and name of the last page of that kind, else the
// folder "Sites" of the home folder and the title.
CFRef<CFURLRef> askForPage(MATRIX__View& m, Kind kind, bool continuous, KQMatrixPublishChoice& choice)
{
    KQSaveDialogue dialogue;
    const std::string last = pathOf(lastPage(m, kind).get());
    dialogue.folder = last.empty() ? platform::homeFolder() + "/Sites" : fs::path(last).parent_path().string();
    dialogue.name = last.empty() ? utf8(m.get_Title()) + (kind == kXml ? ".xml" : ".html") : fs::path(last).filename().string();
    dialogue.type = kind == kXml ? "xml" : "html";
    const bool selection = m.select.is_anything_selected();
    switch (kind) {
    case kHtml:
        dialogue.title = translated("Save Matrix As HTML Web Page...");
        dialogue.message = translated("Select where to save the web page");
        return CFRef<CFURLRef>::adopt(create_url_using_save_dialogue_html_video_export_cocoa(dialogue, true, selection, choice));
    case kPhone:
        dialogue.title = translated("Save matrix as iPhone formatted HTML web page...");
        dialogue.message = translated("Select where to save the web page");
        return CFRef<CFURLRef>::adopt(create_url_using_save_dialogue_iphone_continuous_export_cocoa(dialogue, selection, choice));
    case kXml:
        dialogue.title = translated(continuous ? "Save matrix as XML formatted file..." : "Save matrix as XML file...");
        dialogue.message = translated(continuous ? "Select where to save the xml file" : "Select where to save the XML file");
        return CFRef<CFURLRef>::adopt(create_url_using_save_dialogue_xml_cocoa(dialogue, selection, choice));
    }
    return {};
}

void takeOptions(MATRIX__View& m, const KQMatrixPublishChoice& choice)
{
    m.web_selected_items_only = choice.selected_items_only;
    m.web_no_zero_cells = choice.no_zero_cells;
}

bool writePage(MATRIX__View& m, Kind kind, CFURLRef page, CFURLRef write, const KQMatrixPublishChoice& choice,
               CFStringRef extension)
{
    switch (kind) {
    case kHtml:
        return m.save_html_movies_data(page, write, choice.header_footer, choice.cell_movies, extension);
    case kPhone:
        return m.save_iphone_movies_data(page, write, choice.header_footer, choice.cell_movies, choice.instance_count,
                                         extension, choice.instance_totals);
    case kXml:
        return m.save_xml_movies_data(page, write, choice.cell_movies, choice.instance_count, extension,
                                      choice.instance_totals);
    }
    return false;
}

bool publishOnce(MATRIX__View& m, Kind kind)
{
    if (!core::isMainThread())
        return false;
    if (!m.get_Timeline()) {
        tell("You must be linked to a timeline to save movies");
        return false;
    }
    const bool publishing = m.web_publishing;
    if (!publishing)
        core::handlePendingEvents();
    m.web_publishing = true;
    if (kind != kHtml)
        m.web_instance_count = 0;
    KQMatrixPublishChoice choice;
    CFRef<CFURLRef> page = askForPage(m, kind, false, choice);
    if (!page) {
        // Nothing was published: a continuous publication of this matrix goes on updating.
        m.web_publishing = publishing;
        return false;
    }
    takeOptions(m, choice);
    if (kind == kHtml) {
        choice.instance_count = -1;
        choice.instance_totals = false;
    }
    auto extension = cfText(choice.extension);
    m.save_web_movies(page.get(), choice.movie_type, choice.cell_movies, choice.instance_count,
                      choice.movie_settings.get(), extension.get(), choice.instance_totals);
    if (writePage(m, kind, page.get(), page.get(), choice, extension.get()))
        return true;
    tell("Problem saving");
    return false;
}

bool publishContinuously(MATRIX__View& m, Kind kind)
{
    if (!core::isMainThread())
        return false;
    if (!m.get_Timeline()) {
        tell("You must be linked to a timeline to save movies");
        return false;
    }
    if (m.web_continuous) {
        platform::Alert alert;
        alert.messageText = translated("Do you wish to continue?");
        alert.informativeText =
            translated("This matrix is already updating a web page. You cannot continuously update more than one export");
        alert.buttons = {translated("OK"), translated("Cancel")};
        if (platform::prompts().runAlert(alert) != 0)
            return false;
    }
    if (!m.web_publishing)
        core::handlePendingEvents();
    KQMatrixPublishChoice choice;
    CFRef<CFURLRef> page = askForPage(m, kind, true, choice);
    if (!page)
        return false;
    m.stop_web_page_timer();
    m.web_movie_settings = choice.movie_settings;
    m.web_movie_extension = cfText(choice.extension);
    m.web_movie_type = choice.movie_type;
    m.web_cell_movies = choice.cell_movies;
    m.web_instance_count = kind == kHtml ? 0 : choice.instance_count;
    if (kind != kHtml)
        m.web_instance_totals = choice.instance_totals;
    if (kind != kXml)
        m.web_header_footer = choice.header_footer;
    takeOptions(m, choice);
    m.web_export_kind = kind;
    continuousPage(m, kind) = page;
    m.changed_since_export = true;
    m.web_continuous = true;
    m.save_web();
    m.start_web_page_timer();
    return true;
}

// The temporary name of a page: "<name>(--temp--).<extension>" beside it.
std::string temporaryPath(const std::string& page)
{
    const fs::path path(page);
    return (path.parent_path() / (path.stem().string() + "(--temp--)" + path.extension().string())).string();
}

}  // namespace

bool MATRIX__View::save_as_html_and_movies() { return publishOnce(*this, kHtml); }
bool MATRIX__View::save_as_iphone_and_movies() { return publishOnce(*this, kPhone); }
bool MATRIX__View::save_as_xml_and_movies() { return publishOnce(*this, kXml); }

bool MATRIX__View::save_as_html_continuous() { return publishContinuously(*this, kHtml); }
bool MATRIX__View::save_as_iphone_continuous() { return publishContinuously(*this, kPhone); }
bool MATRIX__View::save_as_xml_continuous() { return publishContinuously(*this, kXml); }

bool MATRIX__View::save_web()
{
    if (web_publishing)
        return false;
    web_publishing = true;
    changed_since_export = false;
    update_continuous_GUI(true);
    const SInt32 kind = web_export_kind;
    CFURLRef page = kind >= kPhone && kind <= kXml ? continuousPage(*this, kind).get() : nullptr;
    if (!page) {
        matrixLog("Problems with updating web page");
        return false;
    }
    const bool movies = kind == kHtml ? web_cell_movies : web_cell_movies || web_instance_count >= 0;
    const CFRef<CFURLRef> write = movies ? urlOf(temporaryPath(pathOf(page))) : CFRef<CFURLRef>::retain(page);
    KQMatrixPublishChoice choice;
    choice.header_footer = web_header_footer;
    choice.cell_movies = web_cell_movies;
    choice.instance_count = kind == kHtml ? -1 : web_instance_count;
    choice.instance_totals = kind == kHtml ? false : web_instance_totals;
    if (!writePage(*this, Kind(kind), page, write.get(), choice, web_movie_extension.get())) {
        tell(kind == kXml ? "Problem saving xml movies formatted web page"
             : kind == kHtml ? "Problem saving html movies formatted web page"
                             : "Problem saving iphone movies formatted web page");
        lastPage(*this, Kind(kind)) = {};
        return false;
    }
    return save_web_movies(page, web_movie_type, web_cell_movies, choice.instance_count, web_movie_settings.get(),
                           web_movie_extension.get(), choice.instance_totals);
}

void MATRIX__View::start_web_page_timer()
{
    if (!web_continuous || web_timer)
        return;
    double interval = Quillmatch_Preferences::double_forPane_withKey(CFSTR("Matrix"), CFSTR("continuous_update_interval"));
    if (!(interval > 0))
        interval = 30.0;
    const MatrixId matrix = id();
    web_timer = CFRef<NSTimer*>::retain(NSTimer::scheduledTimerWithTimeInterval(interval, true, [matrix](NSTimer*) {
        MATRIX__View* m = MATRIX__View::find(matrix);
        if (m && m->changed_since_export && !MATRIX__capture_is_behind_live())
            m->save_web();
    }));
    if (!web_timer)
        matrixLog("Error in InstallEventLoopTimer in start_web_page_timer. err=%d", -1);
    update_continuous_GUI(false);
    share_menu = create_share_menu();
}

void MATRIX__View::stop_web_page_timer()
{
    if (web_timer) {
        web_timer->invalidate();
        web_timer = {};
    }
    web_continuous = false;
    update_continuous_GUI(false);
    share_menu = create_share_menu();
}

void MATRIX__View::start_export_if_path(CFStringRef path)
{
    web_publishing = false;
    if (!web_continuous || !path)
        return;
    CFURLRef page = continuousPage(*this, web_export_kind).get();
    if (!page || pathOf(page) != utf8(path))
        return;
    update_continuous_GUI(false);
    if (changed_since_export && !MATRIX__capture_is_behind_live())
        save_web();
}

bool MATRIX__capture_is_behind_live() { return analysisServices().captureBehindLive(); }

void MATRIX__observe_export_list()
{
    static const SInt32 token [[maybe_unused]] = NSWindowController_mutliple_progress_WX::sharedManager()->addObserver([] {
        auto* list = NSWindowController_mutliple_progress_WX::sharedManager();
        for (MatrixId id : MATRIX__View::all_ids()) {
            MATRIX__View* m = MATRIX__View::find(id);
            if (!m || !m->web_export_id)
                continue;
            const ExportListRow* row = list->row(m->web_export_id);
            if (row && !row->complete)
                continue;
            m->web_export_id = 0;
            auto path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(row ? row->path.c_str() : ""));
            dispatch_async_main([path] { MATRIX__start_export_if_path(path.get()); });
        }
    });
}
