#include "codewindow/code_report_export.h"

#include "core/cocoa_extensions.h"
#include "core/cocoa_support.h"
#include "core/text/translation.h"
#include "core/window_calls.h"
#include "platform/appkit/bundle.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/cf/character_set.h"
#include "platform/cf/developer_log.h"
#include "platform/cf/string.h"
#include "platform/media/movie.h"
#include "platform/saving/replacement_package.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "ui/dialogs/alerts.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

constexpr const char* kTemplateMarker = "/***GZ_TEMPLATE_DATA***/";

struct ReportRow {
    std::string code, movieName;
    std::size_t numSegments = 0;
    RGBColor colour{};
};

// A new file "codereport_XXXXXX.mov" in the temporary folder; empty when none could be made.
// The instances the report takes: selected ones when any is selected, else every visible one.
bool exported(const Time_Line__& timeline, SInt32 row, SInt32 instance, bool all, double& start, double& end)
{
    SInt32 selected = 0, visible = 0;
    if (timeline.Get_Instance_Info(0, row, instance, start, end, selected, visible) != 0 || !visible || end <= start)
        return false;
    return all || selected;
}

// The row's movie, its segments appended in instance order; no movie without exported instances.
std::optional<KQCodeReportPackageMovie> rowMovie(const Time_Line__& timeline, SInt32 row, bool all, Movie source,
                                                 std::vector<std::string>& temporaryFiles)
{
    const std::string file = KQTemporaryFilePath(CFSTR("codereport"), CFSTR("mov"));
    if (file.empty())
        return std::nullopt;
    temporaryFiles.push_back(file);
    const auto path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(file));
    auto made = CFRef<QTMovie*>::adopt(QTMovie::newMovieToWritableFile(path.get()));
    if (!made)
        return std::nullopt;
    KQCodeReportPackageMovie movie;
    const double sourceScale = GetMovieTimeScale(source);
    for (SInt32 instance = 1; instance <= timeline.Get_Number_Of_Instances_In_row_Abs(row); ++instance) {
        double start = 0, end = 0;
        if (!exported(timeline, row, instance, all, start, end))
            continue;
        Movie target = made->quickTimeMovie();
        const TimeValue at = GetMovieDuration(target);
        movie.segmentStartTimes.push_back(double(at) / GetMovieTimeScale(target));
        std::ignore = InsertMovieSegment(source, target, static_cast<TimeValue>(start * sourceScale),
                           static_cast<TimeValue>((end - start) * sourceScale), at);
    }
    if (movie.segmentStartTimes.empty())
        return std::nullopt;
    made->updateMovieFile();
    movie.angleMovies.push_back(std::move(made));
    return movie;
}

bool anyInstanceSelected(const Time_Line__& timeline)
{
    return timeline.Get_Number_Of_Selected_Instances() > 0;
}

std::string pageData(const std::vector<ReportRow>& rows, const RGBColor& background)
{
    std::string json = "{\"rows\":[";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ReportRow& row = rows[i];
        json += (i ? ",{" : "{") + std::string("\"code\":") + KQJSONString(row.code) +
                ",\"movieName\":" + KQJSONString(row.movieName) +
                ",\"numSegments\":" + std::to_string(row.numSegments) +
                ",\"color\":" + KQJSONString(KQCodeReportHexColor(row.colour)) +
                ",\"textColor\":" + KQJSONString(KQCodeReportHexColor(KQCodeReportContrastingColor(row.colour))) + "}";
    }
    return json + "],\"backgroundColor\":" + KQJSONString(KQCodeReportHexColor(background)) +
           ",\"textColor\":" + KQJSONString(KQCodeReportHexColor(KQCodeReportContrastingColor(background))) + "}";
}

// "webview/index.html": the page template with the page data put in.
std::optional<std::string> writePage(const KQCodeReportPackage& package, const std::string& data)
{
    CFStringRef templatePath =
        NSBundle::mainBundle()->pathForResource_ofType_inDirectory(CFSTR("TimelineCodeReportWebView"), CFSTR("html"), CFSTR("html"));
    if (!templatePath)
        return "the page template of code reports is missing";
    std::ifstream in(CFStringToUTF8(templatePath), std::ios::binary);
    std::string page((std::istreambuf_iterator<char>(in)), {});
    for (std::size_t at = page.find(kTemplateMarker); at != std::string::npos; at = page.find(kTemplateMarker, at + data.size()))
        page.replace(at, std::strlen(kTemplateMarker), data);
    return KQWriteFileAtomically(package.packageWebViewDir() + "/index.html", page);
}

std::optional<std::string> writePackageSize(const KQCodeReportPackage& package)
{
    std::string error;
    const std::optional<UInt64> size = KQDirectoryFileSize(package.packageDir(), &error);
    if (!size)
        return error;
    return KQWriteFileAtomically(package.packageDir() + "/info.package", std::to_string(*size));
}

std::string text(CFStringRef english)
{
    return CFStringToUTF8(KQTranslate(english, nullptr));
}

struct BackgroundChoice {
    CFStringRef name;
    RGBColor colour;
};
const BackgroundChoice kBackgrounds[] = {
    {CFSTR("White"), {65535, 65535, 65535}},
    {CFSTR("Light grey"), {52428, 52428, 52428}},
    {CFSTR("Dark grey"), {16384, 16384, 16384}},
    {CFSTR("Black"), {0, 0, 0}},
};

}  // namespace

std::string KQCodeReportHexColor(const RGBColor& colour)
{
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02X%02X%02X", static_cast<unsigned>(colour.red / 65535.0 * 255),
                  static_cast<unsigned>(colour.green / 65535.0 * 255), static_cast<unsigned>(colour.blue / 65535.0 * 255));
    return hex;
}

RGBColor KQCodeReportContrastingColor(const RGBColor& colour)
{
    const double mean = (colour.red + colour.green + colour.blue) / (3 * 65535.0);
    return mean > 0.5 ? RGBColor{0, 0, 0} : RGBColor{65535, 65535, 65535};
}

std::string KQCodeReportUniqueMovieName(CFStringRef rowName, const std::map<std::string, KQCodeReportPackageMovie>& taken)
{
    CFCharacterSetRef alphanumeric = CFCharacterSetGetPredefined(kCFCharacterSetAlphaNumeric);
    std::u16string cleaned;
    for (CFIndex i = 0; rowName && i < CFStringGetLength(rowName); ++i) {
        const UniChar c = CFStringGetCharacterAtIndex(rowName, i);
        const bool kept = c == u'-' || c == u'_' || CFCharacterSetIsCharacterMember(alphanumeric, c);
        cleaned += kept ? char16_t(c) : u'_';
    }
    const auto cleanedText = CFRef<CFStringRef>::adopt(
        CFStringCreateWithCharacters(nullptr, reinterpret_cast<const UniChar*>(cleaned.data()), static_cast<CFIndex>(cleaned.size())));
    const std::string base = CFStringToUTF8(cleanedText.get());
    std::string name = base;
    for (unsigned n = 1; taken.contains(name); ++n)
        name = base + "_" + std::to_string(n);
    return name;
}

void KQCodeReportTimelineExport(const KQCodeReportTimelineExportOptions& options, const KQCodeReportCompletion& completion)
{
    if (!options.timeline) {
        core::cocoa::assertionFailed("options.timeline");
        return;
    }
    const Time_Line__& timeline = *options.timeline;
    Movie source = timeline.Get_Source_QuickTime_Movie();
    if (!source) {
        completion(false, text(CFSTR("A source movie is not linked to this Timeline window.")));
        return;
    }
    const bool all = !anyInstanceSelected(timeline);
    std::map<std::string, KQCodeReportPackageMovie> movies;
    std::vector<ReportRow> rows;
    std::vector<std::string> temporaryFiles;
    for (SInt32 row = 1; row <= timeline.Number_Code_Rows(); ++row) {
        std::optional<KQCodeReportPackageMovie> movie = rowMovie(timeline, row, all, source, temporaryFiles);
        if (!movie)
            continue;
        const auto name = CFRef<CFStringRef>::adopt(timeline.Get_Row_Name_cfStr(row));
        ReportRow entry{name ? CFStringToUTF8(name.get()) : std::string(), KQCodeReportUniqueMovieName(name.get(), movies),
                        movie->segmentStartTimes.size(), {}};
        timeline.Get_Row_Colour_v2(row, entry.colour);
        movies.emplace(entry.movieName, std::move(*movie));
        rows.push_back(std::move(entry));
    }
    // Built beside the destination and switched with it whole: an old report stays until then.
    platform::saving::ReplacementPackage fresh(options.destination);
    const KQCodeReportPackage package(fresh.path(), std::move(movies), options.movieFileExtension);
    package.writeWithCallback([&](bool written, const std::string& error) {
        std::optional<std::string> failure;
        if (!written)
            failure = error;
        else if (rows.empty())
            failure = text(CFSTR("There are no instances for the report."));
        else if (!(failure = writePage(package, pageData(rows, options.backgroundColor))) &&
                 !(failure = writePackageSize(package)) && !fresh.commit())
            failure = options.destination + ": " + std::strerror(errno);
        std::error_code ignored;
        for (const std::string& file : temporaryFiles)
            fs::remove(file, ignored);
        completion(!failure, failure.value_or(std::string()));
    });
}

void KQCodeReportTimelineExport(WindowRef timeline_window)
{
    Time_Line__* timeline = timelineOfWindow(timeline_window);
    if (!timeline)
        return;
    platform::SavePanelRequest request;
    request.title = text(CFSTR("Export code report"));
    CFStringRef titleText = nullptr;
    std::ignore = CopyWindowTitleAsCFString_(timeline_window, &titleText);
    const auto title = CFRef<CFStringRef>::adopt(titleText);
    request.proposedName = (title ? fs::path(CFStringToUTF8(title.get())).stem().string() : std::string("Report")) + "." +
                           KQCodeReportPackage::fileExtension();
    request.requiredExtension = KQCodeReportPackage::fileExtension();
    platform::AccessoryControl background;
    background.kind = platform::AccessoryControl::Kind::popUp;
    background.label = text(CFSTR("Background:"));
    for (const BackgroundChoice& choice : kBackgrounds)
        background.items.push_back(text(choice.name));
    request.accessory.push_back(background);
    const platform::SavePanelAnswer answer = platform::prompts().runSavePanel(request);
    if (!answer.confirmed)
        return;
    KQCodeReportTimelineExportOptions options;
    options.destination = answer.path;
    options.timeline = timeline;
    const int choice = answer.accessory.empty() ? 0 : answer.accessory[0].choice;
    options.backgroundColor = kBackgrounds[choice >= 0 && choice < int(std::size(kBackgrounds)) ? choice : 0].colour;
    KQCodeReportTimelineExport(options, [path = answer.path](bool success, const std::string& error) {
        if (success)
            return;
        platform::logSaveFailure(path, error);
        const auto message = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(
            text(CFSTR("The code report could not be written.")) + " " + error));
        Msg_cf(message.get());
    });
}
