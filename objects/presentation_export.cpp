#include "objects/presentation_export.h"

#include "core/cocoa_extensions.h"
#include "diagnostics/analytics_reporter.h"
#include "diagnostics/feature_toggles.h"
#include "drawing/presentation_document.h"
#include "model/timeline/time_line.h"
#include "movie/quicktime_movie_helper.h"
#include "objects/timeline_wrappers.h"
#include "platform/appkit/bundle.h"
#include "platform/appkit/services/file_data.h"
#include "platform/appkit/services/process.h"
#include "platform/appkit/services/workspace.h"
#include "platform/cf/uuid.h"
#include "remote/companion_link.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;

CFMutableArrayRef newArray() { return CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks); }

std::string pathOfURL(CFURLRef url)
{
    const auto path = CFRef<CFStringRef>::adopt(url ? CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle) : nullptr);
    return path ? CFStringToUTF8(path.get()) : std::string();
}

CFURLRef createFileURL(const std::string& path)
{
    const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path));
    return CFURLCreateWithFileSystemPath(kCFAllocatorDefault, text.get(), kCFURLPOSIXPathStyle, false);
}

// The folder that holds the timeline's file; null for a timeline without one.
CFRef<CFStringRef> packageFolder(const Time_Line__& timeline)
{
    CFStringRef text = timeline.timeline_file().url_path_cf;
    const auto url = CFRef<CFURLRef>::adopt(text ? CFURLCreateWithString(kCFAllocatorDefault, text, nullptr) : nullptr);
    const std::string path = pathOfURL(url.get());
    if (path.empty())
        return {};
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(fs::path(path).parent_path().string()));
}

CFRef<KQPresentationInstance*> presentationInstance(const KQTimelineInstanceWrapper& instance)
{
    const auto made = CFRef<KQPresentationInstance*>::adopt(KQPresentationInstance::make());
    made->setStartTime(instance.startTime());
    made->setDuration(instance.duration());
    made->setEndTime(instance.endTime());
    made->setRowNumber(instance.rowNum());
    made->setNumber(instance.instanceNum());
    made->setNote(instance.instanceNote());
    const auto labels = CFRef<CFMutableArrayRef>::adopt(newArray());
    CFArrayRef instanceLabels = instance.labels();
    for (CFIndex i = 0; instanceLabels && i < CFArrayGetCount(instanceLabels); ++i) {
        const auto* label = static_cast<const KQInstanceLabel*>(CFArrayGetValueAtIndex(instanceLabels, i));
        const auto made = CFRef<KQPresentationLabel*>::adopt(KQPresentationLabel::make());
        made->setName(label->name());
        made->setGroup(label->group());
        CFArrayAppendValue(labels.get(), made.get());
    }
    made->setLabelList(labels.get());
    return made;
}

// The row with its selected instances; null when none is selected.
CFRef<KQPresentationRow*> presentationRow(const KQTimelineRowWrapper& row)
{
    const auto instances = CFRef<CFMutableArrayRef>::adopt(newArray());
    row.eachInstance([&](KQTimelineInstanceWrapper* instance, bool&) {
        if (instance->selected())
            CFArrayAppendValue(instances.get(), presentationInstance(*instance).get());
    });
    if (CFArrayGetCount(instances.get()) == 0)
        return {};
    const auto made = CFRef<KQPresentationRow*>::adopt(KQPresentationRow::make());
    made->setNumber(row.rowNum());
    made->setName(row.name());
    made->setColor(row.color());
    made->setInstanceList(instances.get());
    return made;
}

CFRef<KQPresentationDocument*> presentationDocument(Time_Line__* timeline)
{
    const auto document = CFRef<KQPresentationDocument*>::adopt(KQPresentationDocument::make());
    const auto wrapper = CFRef<KQTimelineWrapper*>::adopt(timeline ? KQTimelineWrapper::initWithTimeline(timeline) : nullptr);
    if (!wrapper)
        return document;
    QTMovie* movie = wrapper->movie();
    CFArrayRef moviePaths = movie ? QuickTimeMovieHelper_Cocoa::referringMovieList(movie) : nullptr;
    const auto noMovies = CFRef<CFMutableArrayRef>::adopt(newArray());
    document->setReferringMoviePathList(moviePaths ? moviePaths : noMovies.get());
    document->setPackagePath(packageFolder(*timeline).get());
    const auto rows = CFRef<CFMutableArrayRef>::adopt(newArray());
    wrapper->eachRow([&](KQTimelineRowWrapper* row, bool&) {
        if (const auto made = presentationRow(*row))
            CFArrayAppendValue(rows.get(), made.get());
    });
    document->setRowList(rows.get());
    return document;
}

fs::path playlistFolder() { return fs::path(KQPrivateTemporaryFolder()) / "Quillmatch" / "Playlist"; }

void logSystem(const std::string& text) { platform::logSystemNotice(text.c_str()); }

constexpr const char* kCompanionBundle = "Quillmatch64.app";

bool isCompanion(const platform::RunningApplication& application)
{
    return fs::path(application.bundlePath()).filename() == kCompanionBundle;
}

// Creates the folder with its intermediate folders unless it exists as a folder.
bool makeFolder(const fs::path& folder)
{
    std::error_code error;
    if (fs::is_directory(folder, error))
        return true;
    fs::create_directories(folder, error);
    if (error)
        logSystem("Error: Create folder " + folder.string() + " failed: " + error.message());
    return !error;
}

}  // namespace

KQPresentationExportHandler& KQPresentationExportHandler::sharedHandler()
{
    static KQPresentationExportHandler handler;
    return handler;
}

std::string KQPresentationExportHandler::temporaryPlaylistFilePath() const
{
    const auto name = CFRef<CFStringRef>::adopt(CFUUIDCreateRandomString());
    return (playlistFolder() / (CFStringToUTF8(name.get()) + ".qmDoc")).string();
}

CFURLRef KQPresentationExportHandler::presentationAppURL() const
{
    const fs::path resources = CFStringToUTF8(NSBundle::mainBundle()->resourcePath());
    const fs::path application = resources.parent_path();
    const fs::path folder =
        GZTFeatureToggleManager::sharedManager().usePlaylistOutOfAppBundle() ? application.parent_path() : resources;
    return createFileURL((folder / kCompanionBundle).string());
}

void KQPresentationExportHandler::exportWithTimeline_toURL_completionHandler(
    Time_Line__* timeline, CFURLRef url, const std::function<void(bool written)>& completion)
{
    const auto document = presentationDocument(timeline);
    const auto data = CFRef<CFDataRef>::adopt(NSKeyedArchiver::archivedDataWithRootObject(document.get(), nullptr));
    const fs::path path = pathOfURL(url);
    bool written = false;
    if (makeFolder(path.parent_path()))
        written = data && platform::writeDataToFileAtomically(data.get(), path.string());
    if (completion)
        completion(written);
}

void KQPresentationExportHandler::exportToPlaylistWithTimeline(Time_Line__* timeline)
{
    fs::path path = temporaryPlaylistFilePath();
    if (!timeline)
        path = fs::path(temporaryPlaylistFilePath()).replace_extension("empty");
    const auto url = CFRef<CFURLRef>::adopt(createFileURL(path.string()));
    exportWithTimeline_toURL_completionHandler(timeline, url.get(), [&](bool written) {
        if (!written)
            return;
        const auto application = CFRef<CFURLRef>::adopt(presentationAppURL());
        std::string error;
        if (platform::openFileWithApplication(path.string(), pathOfURL(application.get()), &error))
            KQAnalyticsReporter::logInfoWithOp_func("timeline", "exportInstancesToPlaylist");
        else
            logSystem("failed to open presentation builder: " + error);
    });
}

void KQPresentationExportHandler::terminatePresentationProcess()
{
    const platform::ProcessID recorded = GZ64Proxy::sharedInstance()->processIdentifier();
    if (recorded <= 0)
        return;
    for (const platform::RunningApplication& application : platform::runningApplications())
        if (isCompanion(application) && application.processIdentifier == recorded) {
            platform::terminateApplication(recorded);
            return;
        }
}
