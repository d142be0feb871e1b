#include "final_cut_export.h"

#include "core/cocoa_extensions.h"
#include "core/cocoa_support.h"
#include "core/flags.h"
#include "core/text/translation.h"
#include "movie/media_info.h"
#include "movie/timecode.h"
#include "movie/track_offsets.h"
#include "objects/instance_label.h"
#include "objects/older_timeline.h"
#include "platform/appkit/services/local_navigation.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/developer_log.h"
#include "platform/cf/number.h"
#include "platform/media/qtmovie.h"
#include "platform/saving/replacement_file.h"
#include "platform/xml/xml_stream.h"
#include "ui/image_utilities.h"
#include "core/logging.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

const CFStringRef kFinalCutLastExportModeKey = CFSTR("LAST_EXPORT_MODE_USER_DEFAULT_KEY_XB");

namespace {

constexpr CFIndex kUserCancelledError = 3072;

void assertionFailed(const char* expression, const char* function)
{
    KQAssertionFailed(expression, __FILE__, __LINE__, function);
}

CFStringRef alertText(CFStringRef english)
{
    return KQTranslate(english, CFSTR("Alert"));
}

CFStringRef alertDescription(CFStringRef english)
{
    return KQTranslate(english, CFSTR("Alert description"));
}

std::string utf8(CFStringRef text)
{
    return text ? CFStringToUTF8(text) : std::string();
}

CFRef<CFStringRef> cfString(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

Movie movieOf(Timeline_XB* timeline)
{
    QTMovie* movie = timeline ? timeline->p_movie() : nullptr;
    return movie ? movie->quickTimeMovie() : nullptr;
}

// The timeline file's name without its extension; empty without a file.
std::string timelineName(Timeline_XB* timeline)
{
    return std::filesystem::path(utf8(timeline->p_filePath())).stem().string();
}

// "Kick-off #3".
std::string instanceName(const TimelineInstance_XB* instance)
{
    const TimelineRow_XB* row = instance->p_row();
    char number[16];
    std::snprintf(number, sizeof number, " #%u", instance->p_instanceIndex() + 1);
    return utf8(row ? row->p_rowName() : nullptr) + number;
}

// Each label as its group, a blank and its name; labels joined by ", ".
std::string labelsText(const TimelineInstance_XB* instance)
{
    std::string text;
    for (UInt32 i = 0; i < instance->p_numLabels(); ++i) {
        const KQInstanceLabel* label = instance->f_labelAtIndex(i);
        if (!label)
            continue;
        if (!text.empty())
            text += ", ";
        if (const std::string group = utf8(label->group()); !group.empty())
            text += group + " ";
        text += utf8(label->name());
    }
    return text;
}

SInt64 frameAt(double seconds, const MovieRateInfo_XB& rate)
{
    return static_cast<SInt64>(std::trunc(seconds * rate.p_framesPerSecond()));
}

// Writes the parts of the tree that every clip repeats.
class XmemlWriter {
public:
    XmemlWriter(Timeline_XB* timeline, const MovieRateInfo_XB& rate)
        : timeline_(timeline), rate_(rate), totalFrames_(q_MOVIE_quick_estimate_total_frames(movieOf(timeline)))
    {
        xml.startDocument();
        xml.doctype("xmeml");
        xml.open("xmeml");
        xml.attribute("version", "4");
    }

    void text(std::string_view name, const std::string& value) { xml.element(name, cfString(value).get()); }
    void number(std::string_view name, SInt64 value) { xml.element(name, std::to_string(value)); }

    void rateNode()
    {
        xml.open("rate");
        number("timebase", rate_.p_timebase());
        xml.element("ntsc", rate_.p_isNTSC() ? "TRUE" : "FALSE");
        xml.close();
    }

    void durationNode() { number("duration", totalFrames_); }

    void fileNode()
    {
        xml.open("file");
        text("name", timelineName(timeline_));
        CFURLRef movie = timeline_->p_movieURL();
        text("pathurl", utf8(movie ? CFURLGetString(movie) : nullptr));
        rateNode();
        durationNode();
        xml.close();
    }

    void inOutDuration(const TimelineInstance_XB* instance)
    {
        const SInt64 in = frameAt(instance->p_startTime(), rate_);
        const SInt64 out = frameAt(instance->p_endTime(), rate_);
        number("in", in);
        number("out", out);
        number("duration", out - in);
    }

    std::string finish()
    {
        xml.endDocument();
        return xml.utf8Bytes() + "\n";
    }

    platform::xml::StreamWriter xml;

private:
    Timeline_XB* timeline_;
    const MovieRateInfo_XB& rate_;
    SInt64 totalFrames_;
};

std::vector<const TimelineInstance_XB*> selectedInstances(Timeline_XB* timeline)
{
    std::vector<const TimelineInstance_XB*> selected;
    NSArray* all = timeline->p_allInstances();
    for (CFIndex i = 0; i < CFArrayGetCount(all); ++i) {
        const auto* instance = static_cast<const TimelineInstance_XB*>(CFArrayGetValueAtIndex(all, i));
        if (instance->p_selected())
            selected.push_back(instance);
    }
    return selected;
}

void addClipNode(XmemlWriter& out, const TimelineInstance_XB* instance, Timeline_XB* timeline)
{
    out.xml.open("clip");
    out.text("name", instanceName(instance));
    out.rateNode();
    out.inOutDuration(instance);
    if (const std::string labels = labelsText(instance); !labels.empty()) {
        out.xml.open("labels");
        out.text("label2", labels);
        out.xml.close();
    }
    const TimelineRow_XB* row = instance->p_row();
    const std::pair<const char*, std::string> comments[] = {
        {"mastercomment1", timelineName(timeline)},
        {"clipcommenta", utf8(row ? row->p_rowName() : nullptr)},
        {"clipcommentb", utf8(instance->p_instanceNote())},
    };
    out.xml.open("comments");
    for (const auto& [name, value] : comments)
        if (!value.empty())
            out.text(name, value);
    out.xml.close();
    out.fileNode();
    out.xml.close();
}

std::string clipXml(Timeline_XB* timeline, const MovieRateInfo_XB& rate)
{
    XmemlWriter out(timeline, rate);
    for (const TimelineInstance_XB* instance : selectedInstances(timeline))
        addClipNode(out, instance, timeline);
    return out.finish();
}

std::string markerXml(Timeline_XB* timeline, const MovieRateInfo_XB& rate)
{
    XmemlWriter out(timeline, rate);
    out.xml.open("clip");
    out.text("name", timelineName(timeline));
    out.rateNode();
    out.fileNode();
    out.durationNode();
    for (const TimelineInstance_XB* instance : selectedInstances(timeline)) {
        out.xml.open("marker");
        out.text("name", instanceName(instance));
        const SInt64 in = frameAt(instance->p_startTime(), rate);
        out.number("in", in);
        out.number("out", frameAt(instance->p_endTime(), rate));
        out.text("comment", labelsText(instance));
        out.xml.close();
    }
    out.xml.close();
    return out.finish();
}

void putError(NSError** error, CFStringRef description, CFStringRef longDescription = nullptr)
{
    kq_putErrorInto_description_longDescription(error, description, longDescription);
}

}  // namespace

// ---- MovieRateInfo_XB

bool MovieRateInfo_XB::f_guessInfoForTimeline(Timeline_XB* timeline)
{
    if (!timeline) {
        assertionFailed("timeline != nil", __func__);
        return false;
    }
    Track track = TRACK__get_First_Video_Track(movieOf(timeline), 1);
    SInt32 number = 0;
    double expected = 0;
    const double fps = track ? Get_FPS_frames_per_second(track, &number, &expected) : 0;
    if (!(fps > 0))
        return false;
    bool ntsc = false;
    SInt32 timebase = 0;
    Get_NTSC_and_Timebase_from_Framerate(static_cast<float>(fps), ntsc, timebase);
    m_timebase = static_cast<UInt32>(timebase);
    m_isNTSC = ntsc;
    m_framesPerSecond = fps;
    return true;
}

// ---- FinalCutExporter_XB

std::string FinalCutExporter_XB::prv_makeXmlForTimeline_error(Time_Line__* timeline, NSError** error)
{
    Timeline_XB* wrapper = timeline ? Timeline_XB::f_timelineWithUnderlyingTimeline(timeline) : nullptr;
    if (!wrapper)
        return {};
    if (!wrapper->p_hasMovieAttached()) {
        assertionFailed("myTimeline.p_hasMovieAttached", __func__);
        return {};
    }
    if (p_exportMode != kFinalCutExportModeClips && p_exportMode != kFinalCutExportModeMarkers) {
        XBLogError("Unhandled FinalCutExportMode_XB: %i", p_exportMode);
        auto format = KQTranslate(CFSTR("Unhandled FinalCutExportMode_XB: %i"), CFSTR("Alert"));
        char text[160];
        std::snprintf(text, sizeof text, utf8(format).c_str(), p_exportMode);
        putError(error, cfString(text).get());
        return {};
    }
    MovieRateInfo_XB rate;
    if (!rate.f_guessInfoForTimeline(wrapper)) {
        putError(error, alertText(CFSTR("Failed to get movie information")),
                 alertDescription(CFSTR("The timebase and format of the timeline movie could not be determined.")));
        return {};
    }
    // The file element names the timeline's file and the movie's: an unsaved timeline has neither.
    if (!wrapper->p_filePath() || !wrapper->p_movieURL()) {
        assertionFailed(!wrapper->p_filePath() ? "timeline.p_filePath != nil" : "timeline.p_movieURL != nil",
                        __func__);
        putError(error, alertText(CFSTR("The timeline has not been saved.")),
                 alertDescription(CFSTR("Save the timeline and try the export again.")));
        return {};
    }
    return p_exportMode == kFinalCutExportModeClips ? clipXml(wrapper, rate) : markerXml(wrapper, rate);
}

bool FinalCutExporter_XB::f_exportTimeline_toURL_error(Time_Line__* timeline, CFURLRef exportURL, NSError** error)
{
    if (!timeline) {
        assertionFailed("timeline != nil", __func__);
        return false;
    }
    if (!exportURL) {
        assertionFailed("exportURL != nil", __func__);
        return false;
    }
    const std::string text = prv_makeXmlForTimeline_error(timeline, error);
    if (text.empty())
        return false;
    const auto path = CFRef<CFStringRef>::adopt(CFURLCopyFileSystemPath(exportURL, kCFURLPOSIXPathStyle));
    platform::saving::ReplacementFile file(utf8(path.get()));
    if (!file.valid() || !file.write(text) || !file.commit()) {
        platform::logSaveFailure(file.target(), std::strerror(errno));
        putError(error, alertText(CFSTR("The file could not be written.")));
        return false;
    }
    q_URL_make_writable_by_all(exportURL);
    return true;
}

// ---- FinalCutExporterController_XB

std::vector<FinalCutExportModeEntry> FinalCutExporterController_XB::prv_exportModes() const
{
    return {
        {CFRef<CFStringRef>::retain(KQTranslate(CFSTR("markers"), CFSTR("Final Cut export mode"))),
         kFinalCutExportModeMarkers},
        {CFRef<CFStringRef>::retain(KQTranslate(CFSTR("clips"), CFSTR("Final Cut export mode"))),
         kFinalCutExportModeClips},
    };
}

Time_Line__* FinalCutExporterController_XB::prv_getTimelineToExport(NSError** error)
{
    Timeline_XB* timeline = Timeline_XB::f_timelineAtFront();
    if (!timeline) {
        putError(error, alertText(CFSTR("No timelines are open.")));
        return nullptr;
    }
    if (!timeline->f_anyInstanceIsSelected()) {
        CarbonWindow_XB* window = timeline->p_window();
        const std::string title = utf8(window ? window->p_windowTitle() : nullptr);
        const std::string format = utf8(alertText(CFSTR("There are no instances selected in timeline \"%@\"")));
        std::string description = format;
        if (const auto at = description.find("%@"); at != std::string::npos)
            description.replace(at, 2, title);
        putError(error, cfString(description).get(),
                 alertDescription(CFSTR("Select some instances and try the export again.")));
        return nullptr;
    }
    if (!timeline->p_hasMovieAttached()) {
        putError(error, alertText(CFSTR("No movie attached to timeline")),
                 alertDescription(CFSTR("A movie must be attached to the timeline for this export.")));
        return nullptr;
    }
    return timeline->p_underlyingTimeline();
}

CFRef<CFURLRef> FinalCutExporterController_XB::prv_getURLToExportTo(Time_Line__* timeline, NSError** error)
{
    platform::SavePanelRequest request;
    request.title = utf8(KQTranslate(CFSTR("Final Cut XML"), CFSTR("title of the Final Cut XML save panel")));
    request.requiredExtension = "xml";
    Timeline_XB* wrapper = Timeline_XB::f_timelineWithUnderlyingTimeline(timeline);
    const std::string stem = wrapper ? timelineName(wrapper) : std::string();
    request.proposedName = (stem.empty() ? std::string("Timeline") : stem) + ".xml";
    platform::AccessoryControl modes;
    modes.kind = platform::AccessoryControl::Kind::popUp;
    modes.label = utf8(KQTranslate(CFSTR("Export as:"), CFSTR("Final Cut export mode")));
    const std::vector<FinalCutExportModeEntry> entries = prv_exportModes();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        modes.items.push_back(utf8(entries[i].text.get()));
        if (entries[i].enumValue == p_exportMode)
            modes.choice = static_cast<int>(i);
    }
    request.accessory = {modes};
    platform::kq_useLocalNavigationWithKey(request, KQLocalNavigationLocation1Key);
    const platform::SavePanelAnswer answer = platform::prompts().runSavePanel(request);
    platform::kq_setLocalNavigationWithKey(answer, KQLocalNavigationLocation1Key);
    if (!answer.accessory.empty()) {
        const int chosen = answer.accessory.front().choice;
        if (chosen >= 0 && static_cast<std::size_t>(chosen) < entries.size())
            p_exportMode = entries[static_cast<std::size_t>(chosen)].enumValue;
    }
    if (!answer.confirmed) {
        if (error)
            *error = core::cocoa::autoreleased(CFErrorCreate(kCFAllocatorDefault, kCFErrorDomainCocoa,
                                                             kUserCancelledError, nullptr));
        return {};
    }
    const CFRef<CFStringRef> path = cfString(answer.path);
    return CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(kCFAllocatorDefault, path.get(), kCFURLPOSIXPathStyle, false));
}

bool FinalCutExporterController_XB::prv_runExportWithError(NSError** error)
{
    Time_Line__* timeline = prv_getTimelineToExport(error);
    if (!timeline)
        return false;
    const CFRef<CFURLRef> url = prv_getURLToExportTo(timeline, error);
    if (!url)
        return false;
    FinalCutExporter_XB exporter;
    exporter.p_exportMode = p_exportMode;
    return exporter.f_exportTimeline_toURL_error(timeline, url.get(), error);
}

void FinalCutExporterController_XB::prv_showSuccessMessage()
{
    platform::Alert alert;
    alert.messageText = utf8(alertText(CFSTR("FinalCut XML export succeeded")));
    alert.style = platform::AlertStyle::informational;
    platform::prompts().runAlert(alert);
}

void FinalCutExporterController_XB::prv_showError(NSError* error)
{
    if (error && CFErrorGetCode(error) == kUserCancelledError && CFStringCompare(CFErrorGetDomain(error), kCFErrorDomainCocoa, 0) == kCFCompareEqualTo)
        return;
    platform::Alert alert;
    alert.style = platform::AlertStyle::critical;
    if (error) {
        const auto info = CFRef<CFDictionaryRef>::adopt(CFErrorCopyUserInfo(error));
        const auto text = [&info](CFStringRef key) {
            CFTypeRef value = info ? CFDictionaryGetValue(info.get(), key) : nullptr;
            return value && CFGetTypeID(value) == CFStringGetTypeID() ? utf8(static_cast<CFStringRef>(value)) : std::string();
        };
        alert.messageText = text(kCFErrorLocalizedDescriptionKey);
        alert.informativeText = text(kCFErrorLocalizedRecoverySuggestionKey);
    } else {
        alert.messageText = utf8(alertText(CFSTR("FinalCut XML export failed")));
        alert.informativeText = utf8(alertDescription(CFSTR("An unknown error occurred.")));
    }
    platform::prompts().runAlert(alert);
}

void FinalCutExporterController_XB::f_runExport()
{
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    CFTypeRef stored = defaults->objectForKey(kFinalCutLastExportModeKey);
    SInt32 mode = 0;
    if (stored && CFGetTypeID(stored) == CFNumberGetTypeID() &&
        CFNumberGetValue(static_cast<CFNumberRef>(stored), kCFNumberSInt32Type, &mode))
        p_exportMode = mode;
    NSError* error = nullptr;
    if (prv_runExportWithError(&error))
        prv_showSuccessMessage();
    else
        prv_showError(error);
    const auto chosen = CFRef<CFNumberRef>::adopt(CFNumberCreate(kCFAllocatorDefault, kCFNumberSInt32Type, &p_exportMode));
    defaults->setObject_forKey(chosen.get(), kFinalCutLastExportModeKey);
}

void FinalCutProExport2_XB()
{
    FinalCutExporterController_XB controller;
    controller.f_runExport();
}
