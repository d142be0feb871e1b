#include "moviemaking/export/fenwy_exporter.h"

#include "moviemaking/export/services.h"
#include "core/text/cf_strings.h"
#include "core/text/translation.h"
#include "core/window_services.h"
#include "diagnostics/analytics_attributes.h"
#include "diagnostics/analytics_reporter.h"
#include "movie/angles.h"
#include "moviemaking/export/export_controller.h"
#include "moviemaking/export/export_session.h"
#include "moviemaking/export/track_ranges.h"
#include "movie/movie_display_state.h"
#include "movie/movie_control.h"
#include "movie/prep_items.h"
#include "platform/appkit/bundle.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/services/task.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/array.h"
#include "platform/cf/date.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/json.h"
#include "platform/saving/replacement_file.h"
#include "core/logging.h"
#include "ui/web_pages.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr UInt32 kMaxAnglesWithoutUnlimitedExport = 6;
// Packing stored movies of several gigabytes takes minutes.
constexpr double kZipTimeoutSeconds = 3600;
// The base address of the service's web site, a setting of the installation (none by default).
const CFStringRef kFenwyWebsiteKey = CFSTR("KQFenwyWebsite");

std::string translated(CFStringRef text) { return CFStringToUTF8(KQTranslate(text, nullptr)); }

bool userDefault(CFStringRef key) { return NSUserDefaults::standardUserDefaults()->boolForKey(key); }

// The UTF-8 text with every code point for which replace answers true turned into one "-".
template <typename Predicate>
std::string replaceCodePoints(const std::string& text, Predicate replace)
{
    std::string result;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        length = std::min(length, text.size() - i);
        char32_t code = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (std::size_t k = 1; k < length; ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        if (replace(code))
            result += '-';
        else
            result.append(text, i, length);
        i += length;
    }
    return result;
}

void alertError(const std::string& text)
{
    platform::prompts().runAlert({translated(CFSTR("Error exporting to Fenwy")), text, {translated(CFSTR("OK"))},
                                  platform::AlertStyle::critical});
}

void logFailure(const std::string& reason, const std::string& sessionId)
{
    KQAnalyticsAttributes attributes;
    attributes.addKey_description("reason", reason);
    if (!sessionId.empty())
        attributes.addKey_description("exportSessionId", sessionId);
    KQAnalyticsReporter::logInfoWithOp_func("FenwyExport", "exportFailed", &attributes);
}

// base + extension, or base followed by 1, 2, ... when a file or folder of that path exists.
fs::path freePath(const fs::path& folder, const std::string& base, const std::string& extension)
{
    fs::path path = folder / (base + extension);
    for (int n = 1; fs::exists(fs::symlink_status(path)); ++n)
        path = folder / (base + std::to_string(n) + extension);
    return path;
}

bool writeAtomically(const fs::path& path, const void* bytes, std::size_t length)
{
    platform::saving::ReplacementFile file(path.string());
    return file.write(std::string(static_cast<const char*>(bytes), length)) && file.commit();
}

std::string bundleValue(CFStringRef key)
{
    const auto text = CFRef<CFStringRef>::adopt(
        CFBundleCopyLocalizedString(CFBundleGetMainBundle(), key, nullptr, CFSTR("InfoPlist")));
    return text && !CFEqual(text.get(), key) ? CFStringToUTF8(text.get()) : std::string();
}

// One export from the chosen folder on; kept alive by the completion of its running movie session.
struct Export : std::enable_shared_from_this<Export> {
    std::string source;
    std::string sessionId;
    fs::path parent;
    fs::path folder;
    std::vector<fs::path> movies;
    std::vector<UInt32> angles;
    std::vector<bool> encoded;   // per angle position: re-encoded, else copied
    QTMovie* movie = nullptr;
    std::string description;
    CFAbsoluteTime start = CFAbsoluteTimeGetCurrent();
    CFAbsoluteTime zipStart = 0;
    int notice = 0;   // the notice shown while zipping

    UInt32 angleAt(std::size_t index) const { return angles.empty() ? static_cast<UInt32>(index + 1) : angles[index]; }
    bool hasEncoding() const { return std::find(encoded.begin(), encoded.end(), true) != encoded.end(); }

    // An angle of a timeline's movie with at most one edit is copied as it is; every other angle is
    // re-encoded, its drawings burnt in.
    void chooseEncodings(UInt32 angleCount)
    {
        for (std::size_t index = 0; index < angleCount; ++index) {
            const SInt32 edits = QTTrack_KQExport::getTotalNumberOfEditsInTracks(KQVideoTracksAtAngle(movie, angleAt(index)));
            encoded.push_back(!(edits <= 1 && source == "timeline"));
        }
    }

    void setString(CFMutableDictionaryRef dictionary, CFStringRef key, const std::string& value)
    {
        const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(value));
        CFDictionarySetValue(dictionary, key, text.get());
    }

    std::optional<std::string> metadata(const fs::path& dataFile)
    {
        const auto entry = CFRef<CFMutableDictionaryRef>::adopt(
            CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
        const auto videos = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
        for (const auto& file : movies) {
            const auto name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(file.filename().string()));
            CFArrayAppendValue(videos.get(), name.get());
        }
        setString(entry.get(), CFSTR("quillmatchExportSource"), source);
        CFDictionarySetValue(entry.get(), CFSTR("videos"), videos.get());
        setString(entry.get(), CFSTR("data"), dataFile.filename().string());
        setString(entry.get(), CFSTR("hasFenwyEncoding"), hasEncoding() ? "true" : "false");
        setString(entry.get(), CFSTR("exportSessionId"), sessionId);
        setString(entry.get(), CFSTR("AppVersion"), bundleValue(CFSTR("CFBundleShortVersionString")));
        setString(entry.get(), CFSTR("AppBuild"), bundleValue(CFSTR("CFBundleVersion")));
        setString(entry.get(), CFSTR("OsVersion"), KQAnalyticsReporter::systemVersion());
        const auto array = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 1, &kCFTypeArrayCallBacks));
        CFArrayAppendValue(array.get(), entry.get());
        return dataWithJSONObject(array.get(), true);
    }

    // The folder with "files", the XML and the metadata; false after telling the user.
    bool prepare(const std::string& name, CFDataRef xmlData, UInt32 angleCount)
    {
        folder = freePath(parent, name, "");
        std::error_code error;
        for (const fs::path& made : {folder, folder / "files"})
            if (!fs::create_directories(made, error) || error) {
                logFailure("Create folder failed", sessionId);
                alertError(translated(CFSTR("Create folder failed")) + ": " + made.string());
                return false;
            }
        const std::string safeName = FenwyExporter::replaceNonAlphanumericCharactersInString(name);
        for (UInt32 k = 1; k <= angleCount; ++k)
            movies.push_back(folder / "files" / (angleCount == 1 ? safeName + ".mov" : safeName + std::to_string(k) + ".mov"));
        const fs::path dataFile = freePath(folder / "files", safeName, ".xml");
        const auto json = metadata(dataFile);
        if (!json) {
            alertError(translated(CFSTR("Error serializing zip metadata file")));
            return false;
        }
        const bool saved = xmlData && writeAtomically(dataFile, CFDataGetBytePtr(xmlData), CFDataGetLength(xmlData));
        KQAnalyticsAttributes attributes;
        attributes.addKey_description("XmlSize", std::to_string(xmlData ? CFDataGetLength(xmlData) : 0));
        attributes.addKey_description("exportSessionId", sessionId);
        attributes.addKey_description("XmlWasSavedSuccessfully", std::string(saved ? "Yes" : "No"));
        attributes.addKey_description("XmlUrl", dataFile.string());
        attributes.addKey_description("ExportSource", source);
        KQAnalyticsReporter::logInfoWithOp_func("FenwyExport", "XmlDataSaveInfo", &attributes);
        if (!saved || !writeAtomically(freePath(folder, "metadata", ".json"), json->data(), json->size())) {
            logFailure("Cannot write " + dataFile.string(), sessionId);
            alertError(translated(CFSTR("Cannot write the export files into")) + " " + folder.string());
            return false;
        }
        return true;
    }

    // One session per angle, in angle order, as one row of the export list (paused only when every
    // angle is re-encoded); the archive once every movie is written. A failed movie is told and
    // keeps the folder; a cancelled row ends the export quietly, the folder left in place.
    void exportMovies()
    {
        std::shared_ptr<KQExportSessionList> list;
        std::vector<std::shared_ptr<KQExportSession>> sessions;
        for (std::size_t index = 0; index < movies.size(); ++index) {
            auto session = KQExportSession::initWithMovie(movie);
            sessions.push_back(session);
            session->outputURL = movies[index].string();
            session->exportAngle = angleAt(index);
            if (encoded[index]) {
                session->videoCompression = AVAsset_KQExport::compressionFenwyVideoSettings();
                session->audioCompression = AVAsset_KQExport::compressionFenwyAudioSettings();
                session->frameDuration = QTMakeTime(1001, 30000);
                session->allowDrawings = true;
            }
            std::fprintf(stderr, "FenwyExporter angle: %u encoding: %s\n", static_cast<unsigned>(session->exportAngle),
                         encoded[index] ? "YES" : "NO");
            if (list)
                list->addExportSession(session);
            else
                list = std::make_shared<KQExportSessionList>(session);
        }
        if (!list) {
            dispatch_async_main([self = shared_from_this()] { self->zip(); });
            return;
        }
        list->completionHandler = [self = shared_from_this(), sessions](bool written) {
            if (written) {
                dispatch_async_main([self] { self->zip(); });
                return;
            }
            if (std::none_of(sessions.begin(), sessions.end(), [](const auto& session) { return session->error().has_value(); }))
                return;   // cancelled
            logFailure("Video export failed", self->sessionId);
            alertError(translated(CFSTR("Video export failed")));
        };
        const bool copies = std::find(encoded.begin(), encoded.end(), false) != encoded.end();
        KQExportController::defaultManager()->addExportSessionList_withDescription_exportURL_allowPause(
            list, description, std::string(), !copies);
    }

    // Packs the folder, stored without compression, with the zip program run in the parent folder
    // on names that start with "./", while a notice tells the user; the program's end is awaited on
    // the run loop.
    void zip()
    {
        notice = platform::prompts().beginNotice(
            {translated(CFSTR("Creating export Zip file")),
             translated(CFSTR("We are zipping up your video and data to send to Fenwy. As soon as the zip file is "
                              "ready, a browser will open up to login to Fenwy or upload your zip file.")),
             {translated(CFSTR("OK"))}, platform::AlertStyle::informational});
        std::error_code error;
        if (!fs::is_directory(folder, error)) {
            platform::prompts().endNotice(notice);
            logFailure("Export folder not found: " + folder.string() + "\nUnable to create zip file.", sessionId);
            alertError(translated(CFSTR("Export folder not found")) + ": " + folder.string() + "\n"
                       + translated(CFSTR("Unable to create zip file.")));
            return;
        }
        const fs::path archive = freePath(parent, folder.filename().string(), ".gzzip");
        platform::TaskRequest request;
        request.program = "zip";
        request.arguments = {"-r", "-dd", "-0", "./" + archive.filename().string(), "./" + folder.filename().string()};
        request.workingDirectory = parent.string();
        request.timeoutSeconds = kZipTimeoutSeconds;
        zipStart = CFAbsoluteTimeGetCurrent();
        platform::runTaskAsynchronously(request, [self = shared_from_this(), archive](const platform::TaskResult& zipped) {
            self->zipEnded(zipped, archive);
        });
    }

    // A failed zip keeps the folder and removes what it wrote of the archive.
    void zipEnded(const platform::TaskResult& zipped, const fs::path& archive)
    {
        platform::prompts().endNotice(notice);
        std::error_code ignored;
        if (zipped.exitStatus != 0) {
            const std::string failure = !zipped.launched ? "The zip program could not be started."
                                        : zipped.timedOut ? "zip took too long."
                                                          : "zip failed: " + zipped.errorOutput;
            fs::remove(archive, ignored);
            logFailure(failure + "\nUnable to create zip file.", sessionId);
            alertError(failure + "\n" + translated(CFSTR("Unable to create zip file.")));
            return;
        }
        const CFAbsoluteTime now = CFAbsoluteTimeGetCurrent();
        KQAnalyticsAttributes attributes;
        attributes.addKey_description("exportTime", std::to_string(now - start));
        attributes.addKey_description("exportSessionId", sessionId);
        attributes.addKey_description("zipTime", std::to_string(now - zipStart));
        attributes.addKey_description("movieFileSize", std::to_string(fs::file_size(archive, ignored)));
        const std::string extension = movies.empty() ? std::string() : movies.front().extension().string();
        attributes.addKey_description("movieFileType", extension.empty() ? extension : extension.substr(1));
        attributes.addKey_description("hasFenwyEncoding", std::string(hasEncoding() ? "true" : "false"));
        KQAnalyticsReporter::logInfoWithOp_func("FenwyExport", "exportSuccess", &attributes);
        fs::remove_all(folder, ignored);
        openUploadPage();
    }

    // The service's upload page in the browser; without the site's address set for this
    // installation, only a console line (every export would otherwise end with an alert).
    static void openUploadPage()
    {
        if (WEB__Site_Setting_Is_Set(kFenwyWebsiteKey))
            WEB__Open_Page_of_Site_Setting(kFenwyWebsiteKey, "/upload?referrer=Quillmatch");
        else
            XBLog("FenwyExporter: no address of the upload page is set (KQFenwyWebsite)");
    }
};

}  // namespace

std::string FenwyExporter::replaceSpecialCharactersInString(const std::string& text)
{
    static const std::u32string special = U"<>:\"/\\|?*\u2018\u2019\u201C\u201D`";
    return replaceCodePoints(text, [](char32_t c) { return special.find(c) != std::u32string::npos; });
}

std::string FenwyExporter::replaceNonAlphanumericCharactersInString(const std::string& text)
{
    return replaceCodePoints(text, [](char32_t c) {
        const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'
                       || c == '-' || c == ' ' || c == 0x200B || c == 0x200C;
        return !kept;
    });
}

bool FenwyExporter::showFenwyCausewayInformationAlertForSource(CFStringRef source)
{
    if (userDefault(CFSTR("dontShowFenwyExportAlert")))
        return true;
    platform::Alert alert{translated(CFSTR("You need a Fenwy subscription in order to use this feature.")),
                          translated(CFSTR("Give your team access to video and analysis from anywhere by pairing "
                                           "Fenwy's online tools with your workflow.")),
                          {translated(CFSTR("Export")), translated(CFSTR("Cancel")), translated(CFSTR("Learn More"))},
                          platform::AlertStyle::informational};
    platform::AccessoryControl suppress;
    suppress.kind = platform::AccessoryControl::Kind::checkBox;
    suppress.label = translated(CFSTR("Do not show this message again"));
    alert.accessory.push_back(suppress);
    const auto answer = platform::prompts().runAlertWithAccessory(alert);
    if (!answer.accessory.empty() && answer.accessory[0].choice == 1)
        NSUserDefaults::standardUserDefaults()->setBool_forKey(true, CFSTR("dontShowFenwyExportAlert"));
    KQAnalyticsAttributes attributes;
    attributes.addKey_description("ClickSource", CFStringToUTF8(source));
    attributes.addKey_description("Version", std::string("Quillmatch"));
    attributes.addKey_description("ClickedLearnMore", std::string(answer.button == 2 ? "yes" : "no"));
    KQAnalyticsReporter::logInfoWithOp_func("FenwyExport", "ShowCausewayMarketingPopup", &attributes);
    if (answer.button == 2)
        WEB__Open_Page_of_Site_Setting(kFenwyWebsiteKey, "/causeway?utm_source=in+app&utm_medium=quillmatch&utm_campaign=The+Causeway");
    return answer.button == 0;
}

void FenwyExporter::createQuillmatchZipFileForWindow(const std::string& fileName, CFDataRef xmlData, QTMovie* movie,
                                                     CFStringRef source, const std::string& exportSessionId)
{
    const UInt32 angleCount = movie ? KQNumVisibleAngles(movie) : 0;
    if (angleCount > kMaxAnglesWithoutUnlimitedExport && !userDefault(CFSTR("CausewayUnlimitedAngleExport"))) {
        KQAnalyticsAttributes attributes;
        attributes.addKey_description("reason", std::string("Tried to export too many angles."));
        attributes.addKey_description("numAngles", std::to_string(angleCount));
        KQAnalyticsReporter::logInfoWithOp_func("FenwyExport", "exportFailed", &attributes);
        platform::prompts().runAlert({translated(CFSTR("Unable to Export")),
                                      translated(CFSTR("Too many angles of video are selected. Choose up to 6 angles "
                                                       "and try again.")),
                                      {translated(CFSTR("OK"))}, platform::AlertStyle::critical});
        return;
    }
    platform::SavePanelRequest request;
    request.title = translated(CFSTR("Export into folder"));
    request.message = translated(CFSTR("Select export folder..."));
    request.proposedName = "FenwyExport-" + replaceSpecialCharactersInString(fileName);
    const auto answer = platform::prompts().runSavePanel(request);
    if (!answer.confirmed || answer.path.empty())
        return;

    auto run = std::make_shared<Export>();
    run->source = CFStringToUTF8(source);
    run->sessionId = exportSessionId.empty() ? CFStringToUTF8(Unique_ID_ns()) : exportSessionId;
    run->parent = fs::path(answer.path).parent_path();
    run->movie = movie;
    if (movie && KQNumAngles(movie) != angleCount)
        run->angles = getListOfVisibleAngles(movie);
    run->chooseEncodings(angleCount);
    KQAnalyticsAttributes attributes;
    attributes.addKey_description("exportSessionId", run->sessionId);
    attributes.addKey_description("ExportSource", run->source);
    KQAnalyticsReporter::logInfoWithOp_func("FenwyExport", "exportStart", &attributes);
    const std::string name = replaceSpecialCharactersInString(fs::path(answer.path).filename().string());
    run->description = name;
    if (run->prepare(name, xmlData, angleCount))
        run->exportMovies();
}

void FenwyExporter::saveCausewayXmlToMovieDisplayClassForWindow(WindowRef window, const PREP_ITEM__Super_Class__& list,
                                                                CFStringRef source, WindowRef sourceWindow,
                                                                bool includeInstanceNotes)
{
    if (!window) {
        NSWindow* nsWindow = nullptr;
        QTMovie* qtMovie = nullptr;
        Movie movie = nullptr;
        QTMOVIE__GetFrontMovieDisplayWindowAndMovie(nsWindow, qtMovie, window, movie);
    }
    Movie_Display_State* display = Movie_Display_State_of_Window(window);
    if (!display || !display->q_Movie_MD)
        return;
    const std::optional<CFRef<CFStringRef>> xml =
        movieMakingServices().clipsTimelineXML(list, GetMovieTimeScale(display->q_Movie_MD), source, includeInstanceNotes);
    if (!xml)
        return;
    const std::string text = *xml ? CFStringToUTF8(xml->get()) : std::string();
    display->fenwy_Export_XML = CFRef<CFDataRef>::adopt(
        CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(text.data()), static_cast<CFIndex>(text.size())));
    display->fenwy_Export_Session_Id = CFRef<CFStringRef>::retain(Unique_ID_ns());
    display->fenwy_Export_Source_Window = sourceWindow;
}

