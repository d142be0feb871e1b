#include "codewindow/html_export_controller.h"

#include "codewindow/code_area_control.h"
#include "codewindow/code_window_controller.h"
#include "codewindow/code_window_document.h"
#include "codewindow/code_window_report.h"
#include "core/cocoa_support.h"
#include "core/text/translation.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/number.h"
#include "platform/cf/string.h"

#include <cstdlib>
#include <filesystem>

using core::cocoa::assertionFailed;

namespace {

const CFStringRef kDirectoryKey = CFSTR("USER_DEFAULTS_KEY_CODE_WINDOW_HTML_EXPORT_DIRECTORY_XB");
const CFStringRef kIntervalKey = CFSTR("USER_DEFAULTS_KEY_CODE_WINDOW_HTML_EXPORT_UPDATE_INTERVAL_XB");
constexpr double kDefaultInterval = 10.0;

std::string translated(CFStringRef english)
{
    return CFStringToUTF8(KQTranslate(english, nullptr));
}

std::string sitesFolder()
{
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/Sites";
}

}  // namespace

CodeWindowHTMLExportController_XB::CodeWindowHTMLExportController_XB(CodeWindowController_XB* windowController)
    : m_windowController(windowController), m_exporter(CFRef<XBCodeWindowHTMLExporter*>::adopt(new XBCodeWindowHTMLExporter))
{
    m_exporter->setDelegate(this);
    m_movieExportSettingsView.setAllowAVF(false);
    loadUserDefaults();
}

CodeWindowHTMLExportController_XB::~CodeWindowHTMLExportController_XB()
{
    f_stopExport();
    m_exporter->setDelegate(nullptr);
}

void CodeWindowHTMLExportController_XB::loadUserDefaults()
{
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    CFTypeRef folder = defaults->objectForKey(kDirectoryKey);
    m_exportDirectory = folder && CFGetTypeID(folder) == CFStringGetTypeID() ? CFStringToUTF8(static_cast<CFStringRef>(folder))
                                                                                : sitesFolder();
    CFTypeRef interval = defaults->objectForKey(kIntervalKey);
    double seconds = kDefaultInterval;
    if (interval && CFGetTypeID(interval) == CFNumberGetTypeID())
        CFNumberGetValue(static_cast<CFNumberRef>(interval), kCFNumberDoubleType, &seconds);
    m_updateInterval = seconds > 0 ? seconds : kDefaultInterval;
}

void CodeWindowHTMLExportController_XB::saveUserDefaults() const
{
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    defaults->setObject_forKey(CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(m_exportDirectory)).get(), kDirectoryKey);
    defaults->setObject_forKey(CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &m_updateInterval)).get(), kIntervalKey);
    defaults->synchronize();
}

void CodeWindowHTMLExportController_XB::setP_updateInterval(double seconds)
{
    if (seconds == m_updateInterval || seconds <= 0)
        return;
    m_updateInterval = seconds;
    if (m_pendingUpdate) {
        cancelScheduledUpdate();
        scheduleUpdate(m_updateInterval);
    }
}

std::string CodeWindowHTMLExportController_XB::prv_runningStateString() const
{
    if (m_exporter->isUpdating())
        return translated(CFSTR("exporting..."));
    return translated(m_exporter->isExporting() ? CFSTR("running") : CFSTR("not running"));
}

void CodeWindowHTMLExportController_XB::f_runSettingsSheetModalForWindow()
{
    const bool exporting = m_exporter->isExporting();
    platform::Alert sheet{translated(CFSTR("Share")), prv_runningStateString(),
                          {translated(exporting ? CFSTR("Stop Export") : CFSTR("Start Export")), translated(CFSTR("Close"))},
                          platform::AlertStyle::informational};
    platform::AccessoryControl folder;
    folder.kind = platform::AccessoryControl::Kind::textField;
    folder.label = translated(CFSTR("Export folder:"));
    folder.text = m_exportDirectory;
    platform::AccessoryControl interval = folder;
    interval.label = translated(CFSTR("Update interval (seconds):"));
    interval.text = KQJSONNumber(m_updateInterval);
    sheet.accessory = {folder, interval};
    m_movieExportSettingsView.setEnabled(m_exporter->exportMovies());
    const platform::AccessoryView formats = m_movieExportSettingsView.accessory();
    sheet.accessory.insert(sheet.accessory.end(), formats.begin(), formats.end());
    const platform::AlertAnswer answer = platform::prompts().runAlertWithAccessory(sheet);
    if (answer.accessory.size() == sheet.accessory.size()) {
        if (!answer.accessory[0].text.empty())
            m_exportDirectory = answer.accessory[0].text;
        char* end = nullptr;
        const double seconds = std::strtod(answer.accessory[1].text.c_str(), &end);
        if (end && *end == '\0' && seconds > 0)
            setP_updateInterval(seconds);
        m_movieExportSettingsView.take_answer({answer.accessory.begin() + 2, answer.accessory.end()});
    }
    saveUserDefaults();
    if (answer.button == 0)
        exporting ? f_stopExport() : f_startExport();
}

void CodeWindowHTMLExportController_XB::f_startExport()
{
    if (m_exporter->isExporting()) {
        assertionFailed("!m_exporter.isExporting");
        return;
    }
    std::error_code ignored;
    std::filesystem::create_directories(m_exportDirectory, ignored);
    m_exporter->beginExportingToDirectory(m_exportDirectory);
    prv_updateExport();
}

void CodeWindowHTMLExportController_XB::f_stopExport()
{
    if (!m_exporter->isExporting())
        return;
    m_exporter->stopExporting();
    cancelScheduledUpdate();
}

void CodeWindowHTMLExportController_XB::prv_updateExport()
{
    m_pendingUpdate = {};
    if (!m_exporter->isExporting() || m_exporter->isUpdating()) {
        assertionFailed(!m_exporter->isExporting() ? "m_exporter.isExporting" : "!m_exporter.isUpdating");
        return;
    }
    CodeAreaControl_XB* area = m_windowController->p_codeArea();
    CodeWindowDocument_XB* document = m_windowController->document();
    if (!area || !document)
        return;
    KQCWHTMLUpdate update;
    update.buttons = document->p_codeButtons();
    update.codeAreaSize = KQSizeOfCodeArea(area);
    update.refreshInterval = m_updateInterval;
    update.backgroundColor = area->backgroundColor();
    update.backgroundImage = area->backgroundImage();
    update.backgroundImageFillType = area->backgroundImageFillType();
    const KQMovieExportSettings movieSettings = m_movieExportSettingsView.movieExportSettings();
    update.movieExportSettings = &movieSettings;
    m_exporter->updateExport(update);
}

void CodeWindowHTMLExportController_XB::exporterFinishedUpdate_isStopping_exportedMovies(
    XBCodeWindowHTMLExporter*, bool isStopping, const std::optional<std::vector<KQCodeWindowHTMLExportedMovie>>&)
{
    if (!isStopping)
        scheduleUpdate(m_updateInterval);
}

void CodeWindowHTMLExportController_XB::scheduleUpdate(double seconds)
{
    m_pendingUpdate = CFRef<NSTimer*>::retain(
        NSTimer::scheduledTimerWithTimeInterval(seconds, false, [this](NSTimer*) { prv_updateExport(); }));
}

void CodeWindowHTMLExportController_XB::cancelScheduledUpdate()
{
    if (m_pendingUpdate)
        m_pendingUpdate->invalidate();
    m_pendingUpdate = {};
}

CodeWindowHTMLExportController_XB* CodeWindowController_XB::p_htmlExportController()
{
    if (!htmlExportController_)
        htmlExportController_ = std::make_unique<CodeWindowHTMLExportController_XB>(this);
    return htmlExportController_.get();
}

void CodeWindowController_XB::prv_showHTMLExport(NSObject*)
{
    p_htmlExportController()->f_runSettingsSheetModalForWindow();
}
