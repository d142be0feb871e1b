#include "instance_movie_export.h"

#include "core/text/translation.h"
#include "core/window_types.h"
#include "drawing/instance_drawings.h"
#include "drawing/kq_drawing.h"
#include "drawing/sketchwork/framed_object.h"
#include "drawing/movie_drawings.h"
#include "moviemaking/export/disk_space_view.h"
#include "moviemaking/export/export_list.h"
#include "moviemaking/export/export_options.h"
#include "moviemaking/export/export_queue.h"
#include "moviemaking/export/movie_file_export.h"
#include "moviemaking/export/overlay_flattening.h"
#include "moviemaking/export/qtmovie_export.h"
#include "moviemaking/export/saved_export_settings.h"
#include "moviemaking/export/script_runner.h"
#include "movie/track_queries.h"
#include "moviewindow/source/source_movie_window.h"
#include "platform/appkit/services/local_navigation.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/views/window.h"
#include "platform/cf/keyed_archive.h"
#include "platform/cf/number.h"
#include "platform/cf/url.h"
#include "platform/media/qtmovie.h"
#include "platform/saving/replacement_file.h"
#include "platform/toolbox/files.h"
#include "model/timeline/instance.h"
#include "model/timeline/labels.h"
#include "model/timeline/rows.h"
#include "model/timeline/time_line.h"
#include "ui/windows/window_timeline.h"
#include "ui/dialogs/alerts.h"
#include "ui/windows/window_registry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string_view>

namespace {

namespace fs = std::filesystem;

constexpr UInt32 kQuickTimeMovieType = 0x4D6F6F56;   // 'MooV'
constexpr std::string_view kFileNameBlacklist = "&:;!~/\r\n\t\"'\\";
constexpr size_t kMaxFileName = 254;

const CFStringRef kFlattenKey = CFSTR("InstanceMovieExport.flatten");
const CFStringRef kGranularityKey = CFSTR("InstanceMovieExport.granularity");
const CFStringRef kLabelsKey = CFSTR("InstanceMovieExport.includeLabelsInFileName");
const CFStringRef kOverwriteKey = CFSTR("InstanceMovieExport.overwriteExistingFiles");

std::string translated(CFStringRef english)
{
    return CFStringToUTF8(KQTranslate(english, nullptr));
}

bool isLeadByte(unsigned char c)
{
    return (c & 0xC0) != 0x80;
}

// Removes the blacklisted and control characters.
std::string withoutBadCharacters(const std::string& text)
{
    std::string plain;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || kFileNameBlacklist.find(c) != std::string_view::npos)
            continue;
        plain += c;
    }
    return plain;
}

// The first characters of UTF-8 text, at most maxCharacters of them and maxBytes bytes.
std::string prefix(const std::string& text, size_t maxCharacters, size_t maxBytes)
{
    size_t characters = 0;
    size_t end = 0;
    while (end < text.size()) {
        size_t next = end + 1;
        while (next < text.size() && !isLeadByte(static_cast<unsigned char>(text[next])))
            ++next;
        if (characters == maxCharacters || next > maxBytes)
            break;
        ++characters;
        end = next;
    }
    return text.substr(0, end);
}

size_t characterCount(const std::string& text)
{
    size_t count = 0;
    for (const char c : text)
        count += isLeadByte(static_cast<unsigned char>(c));
    return count;
}

std::optional<SInt32> storedInteger(CFStringRef key)
{
    const CFTypeRef value = NSUserDefaults::standardUserDefaults()->objectForKey(key);
    SInt32 number = 0;
    if (!value || CFGetTypeID(value) != CFNumberGetTypeID() ||
        !CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberSInt32Type, &number))
        return std::nullopt;
    return number;
}

void storeInteger(SInt32 value, CFStringRef key)
{
    auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberSInt32Type, &value));
    NSUserDefaults::standardUserDefaults()->setObject_forKey(number.get(), key);
}

bool storedBool(CFStringRef key, bool fallback)
{
    return NSUserDefaults::standardUserDefaults()->objectForKey(key) ? NSUserDefaults::standardUserDefaults()->boolForKey(key)
                                                                      : fallback;
}

Time_Line__* frontTimeline()
{
    for (NSWindow* window : NSWindow::orderedWindows())
        if (windowType_F(window->windowRef_()) == TIMELINE_WINDOW)
            return Class_TiLi(window->windowRef_());
    return nullptr;
}

// The archived drawing over a selected instance: its own with the objects of the timeline's drawing
// that show during it; null when neither has any.
CFRef<CFDataRef> drawingOverInstance(const instance_STRUCT& instance, const KQDrawing* timelineDrawing)
{
    const CFDataRef own = instance.hasDrawing() ? instance.drawing() : nullptr;
    if (!timelineDrawing || !instance.selected)
        return CFRef<CFDataRef>::retain(own);
    std::vector<CFRef<ZBFramedObject*>> fromTimeline;
    const auto drawing = CFRef<KQDrawing*>::adopt(
        KQDrawingOverInstance(own, timelineDrawing, instance.start_time, instance.end_time, &fromTimeline));
    if (fromTimeline.empty() || !drawing)
        return CFRef<CFDataRef>::retain(own);
    return CFRef<CFDataRef>::adopt(NSKeyedArchiver::archivedDataWithRootObject(drawing.get(), nullptr));
}

}  // namespace

std::vector<KQExportRow> KQInstanceMovieExportController::rowsOfTimeline(Time_Line__& timeline)
{
    const auto* timelineDrawing = dynamic_cast<const KQDrawing*>(timeline.drawing());
    std::vector<KQExportRow> rows;
    for (SInt32 number = 1; number <= timeline.Number_Code_Rows(); ++number) {
        KQExportRow row;
        row.name = CFStringToUTF8(timeline.Get_Row_Name_cfStr_Ptr(number));
        const row_struct* r = timeline.Get_Handle_to_row_struct(number);
        for (SInt32 n = 1; r && n <= r->c_nu_instances(); ++n) {
            const instance_STRUCT* instance = r->instance(n);
            if (!instance || instance->is_deleted())
                continue;
            KQExportInstance item{instance->start_time, instance->end_time - instance->start_time, instance->selected != 0, {},
                                  drawingOverInstance(*instance, timelineDrawing)};
            for (const auto& label : instance->labels) {
                if (!label)
                    continue;
                const CFArrayRef path = label->c_LABELS_mut_array.get();
                const bool grouped = path && CFArrayGetCount(path) > 1;
                item.labels.push_back({grouped ? CFStringToUTF8(static_cast<CFStringRef>(CFArrayGetValueAtIndex(path, 1))) : "",
                                       CFStringToUTF8(timeline::labelName(*label))});
            }
            row.instances.push_back(std::move(item));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

namespace {

bool anySelected(const std::vector<KQExportRow>& rows)
{
    for (const auto& row : rows)
        for (const auto& instance : row.instances)
            if (instance.selected)
                return true;
    return false;
}

// The edge of the source's pictures at or before time (backwards) or at or after it; time itself
// when the movie has no pictures there.
TimeValue frameEdge(Movie source, TimeValue time, bool backwards)
{
    const OSType video = VideoMediaType;
    TimeValue edge = -1;
    GetMovieNextInterestingTime(source, nextTimeStep | nextTimeEdgeOK | nextTimeIgnoreActiveSegment, 1, &video, time,
                                backwards ? -fixed1 : fixed1, &edge, nullptr);
    return edge >= 0 ? edge : time;
}

// Appends the cuts that have a duration to the movie, one after another, and keeps only its video
// and sound tracks. Each cut takes whole pictures: from the start of the one shown at its start to
// the end of the one shown at its end.
void appendCuts(QTMovie* movie, const std::vector<KQMovieCut>& cuts, QTMovie* source)
{
    const long scale = source->duration().timeScale;
    for (const KQMovieCut& cut : cuts) {
        if (cut.duration <= 0)
            continue;
        const auto start = static_cast<TimeValue>(std::llround(cut.start * scale));
        const auto end = static_cast<TimeValue>(std::llround((cut.start + cut.duration) * scale));
        const TimeValue first = frameEdge(source->quickTimeMovie(), start, true);
        const TimeValue last = std::max(frameEdge(source->quickTimeMovie(), end, false), first + 1);
        movie->insertSegmentOfMovie_timeRange_atTime(source, QTMakeTimeRange(QTMakeTime(first, scale), QTMakeTime(last - first, scale)),
                                                     movie->duration());
    }
    TRACK__Remove_tracks_except_video_and_audio(movie->quickTimeMovie());
}

// Appends the cuts (those with a duration) to a new movie living at path and writes it there.
bool writeReferenceMovie(const std::vector<KQMovieCut>& cuts, QTMovie* source, const std::string& path)
{
    auto cfPath = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path));
    CFRef<QTMovie*> movie = CFRef<QTMovie*>::adopt(QTMovie::newMovieToWritableFile(cfPath.get()));
    if (!movie)
        return false;
    appendCuts(movie.get(), cuts, source);
    return movie->updateMovieFile();
}

// The cuts of a stand-alone movie with the drawings of its instances burnt in, as a movie file in
// the folder, written now (the export row shows the burning in); empty when none of its cuts carries
// a drawing or the movie cannot be written.
std::string writeDrawnCutsMovie(const std::vector<KQMovieCut>& cuts, QTMovie* source, UInt32 exportId,
                                NSWindowController_mutliple_progress_WX* list)
{
    if (std::none_of(cuts.begin(), cuts.end(), [](const KQMovieCut& cut) { return cut.drawing; }))
        return {};
    CFRef<QTMovie*> movie = CFRef<QTMovie*>::adopt(new QTMovie(NewMovie(0), ""));
    movie->setEditable(true);
    appendCuts(movie.get(), cuts, source);
    double length = 0;
    QTGetTimeInterval(movie->duration(), &length);
    // One drawing over the whole movie: each instance's from where its cut begins.
    const auto combined = CFRef<KQDrawing*>::adopt(KQDrawing::make());
    combined->setDuration(length);
    combined->setSize(source->naturalSize());
    double offset = 0;
    for (const KQMovieCut& cut : cuts) {
        if (cut.duration <= 0)
            continue;
        if (const auto drawing = CFRef<KQDrawing*>::adopt(cut.drawing ? KQDrawingFromInstanceData(cut.drawing.get()) : nullptr))
            combined->combineWithDrawing_timeOffset(drawing.get(), offset);
        offset += cut.duration;
    }
    const auto info = CFRef<KQMovieChapterInfo*>::adopt(KQMovieChapterInfo::make());
    info->setDrawing(combined.get());
    QTMovie_KQMovieDrawings::kq_setInfo_forChapter(movie.get(), info.get(), 0);
    KQFlatteningFormat format;
    format.overlayText = false;
    format.includeDrawings = true;
    format.codec = codecTypeString(source->quickTimeMovie()).value_or("jpeg");
    std::string file;
    const CFRef<QTMovie*> burnt = CFRef<QTMovie*>::adopt(flattenOverlaysUsingCodec(movie.get(), exportId, &file, format, list));
    return burnt ? file : std::string();
}

// The movie of the front timeline and its rows; null, the user told why, without a timeline, a
// selected instance or a movie.
QTMovie* validFrontTimelineMovie(std::vector<KQExportRow>& rows)
{
    Time_Line__* timeline = frontTimeline();
    if (!timeline) {
        Msg_cf(KQTranslate(CFSTR("No timelines are open."), nullptr));
        return nullptr;
    }
    rows = KQInstanceMovieExportController::rowsOfTimeline(*timeline);
    if (!anySelected(rows)) {
        Msg_cf(KQTranslate(CFSTR("No instances are selected in front timeline"), nullptr));
        return nullptr;
    }
    const Source_Movie_Class__* source = timeline->Get_Source_Movie_Class();
    if (!source || !source->qt_movie) {
        Msg_cf(KQTranslate(CFSTR("Can't find a movie for the front timeline"), nullptr));
        return nullptr;
    }
    return source->qt_movie.get();
}

// The "Brackwater" folder of the user's Desktop; empty without a Desktop.
std::string brackwaterFolder()
{
    FSRef desktop;
    if (FSFindFolder(kOnAppropriateDisk, kDesktopFolderType, kDontCreateFolder, &desktop) != noErr)
        return {};
    auto url = CFRef<CFURLRef>::adopt(CFURLCreateFromFSRef(nullptr, &desktop));
    auto path = url ? CFRef<CFStringRef>::adopt(CFURLCopyFileSystemPath(url.get(), kCFURLPOSIXPathStyle)) : CFRef<CFStringRef>();
    return path ? (fs::path(CFStringToUTF8(path.get())) / "Brackwater").string() : std::string();
}

// The cuts as a stand-alone movie at path, written now, their drawings burnt in.
bool writeStandaloneMovie(const std::vector<KQMovieCut>& cuts, QTMovie* source, const std::string& path, UInt32 exportId,
                          NSWindowController_mutliple_progress_WX* list)
{
    const bool drawn = std::any_of(cuts.begin(), cuts.end(), [](const KQMovieCut& cut) { return cut.drawing; });
    if (drawn) {
        const std::string burnt = writeDrawnCutsMovie(cuts, source, exportId, list);
        if (burnt.empty())
            return false;
        const bool moved = platform::saving::moveFileReplacing(burnt, path);
        KQRemoveTemporaryExportPath(burnt);
        return moved;
    }
    CFRef<QTMovie*> movie = CFRef<QTMovie*>::adopt(new QTMovie(NewMovie(0), ""));
    movie->setEditable(true);
    appendCuts(movie.get(), cuts, source);
    const void* keys[] = {QTMovieFlatten};
    const void* values[] = {kCFBooleanTrue};
    auto attributes = CFRef<CFDictionaryRef>::adopt(
        CFDictionaryCreate(nullptr, keys, values, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    auto cfPath = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path));
    return movie->writeToFile_withAttributes(cfPath.get(), attributes.get());
}

// The option view's controls, in order.
enum OptionControl : std::size_t { kKindControl, kGranularityControl, kLabelsControl };
constexpr int kStandaloneEntry = 0;
constexpr int kPerInstanceEntry = 0;

// Asks whether to overwrite; the buttons answer the options in order. With "Do not ask again"
// ticked the answer is stored.
KQOverwriteOption askOverwrite(const std::vector<std::pair<CFStringRef, KQOverwriteOption>>& choices)
{
    platform::Alert alert;
    alert.messageText = translated(CFSTR("Overwrite existing files?"));
    alert.informativeText = translated(CFSTR("This export will overwrite existing files. Do wish to continue?"));
    for (const auto& [title, option] : choices)
        alert.buttons.push_back(translated(title));
    platform::AccessoryControl suppress;
    suppress.label = translated(CFSTR("Do not ask again"));
    alert.accessory = {suppress};
    const platform::AlertAnswer answer = platform::prompts().runAlertWithAccessory(alert);
    const KQOverwriteOption option = answer.button >= 0 && static_cast<std::size_t>(answer.button) < choices.size()
                                         ? choices[static_cast<std::size_t>(answer.button)].second
                                         : kCancelExport;
    if (!answer.accessory.empty() && answer.accessory.front().choice != 0)
        storeInteger(option, kOverwriteKey);
    return option;
}

// Removes what the export made in its private folder, then the folder when that left it empty.
void removeMadeFiles(const std::string& folder, const std::vector<std::string>& files)
{
    for (const std::string& file : files)
        KQRemoveTemporaryExportPath(file);
    std::error_code error;
    fs::remove(folder, error);
}

// Runs the program with the arguments and waits for it; false only when there is no program.
bool runScript(const std::string& program, const std::vector<std::string>& arguments)
{
    if (program.empty())
        return false;
    KQAppleScriptRunner::runScriptFromPath(program, arguments);
    return true;
}

}  // namespace

KQInstanceMovieExportController::KQInstanceMovieExportController()
    : queue_(clipwright_controller_WX::sharedManager()),
      list_(NSWindowController_mutliple_progress_WX::sharedManager()),
      launchScript_(runScript)
{
}

KQInstanceMovieExportController::KQInstanceMovieExportController(clipwright_controller_WX* queue,
                                                                 NSWindowController_mutliple_progress_WX* list)
    : queue_(queue), list_(list), launchScript_(runScript)
{
}

void KQInstanceMovieExportController::runExportCommand()
{
    KQInstanceMovieExportController().runExport();
}


void KQInstanceMovieExportController::loadOptionsFromUserDefaults()
{
    flatten = storedBool(kFlattenKey, true);
    granularity = storedInteger(kGranularityKey).value_or(1);
    addLabels_ = storedBool(kLabelsKey, true);
}

void KQInstanceMovieExportController::saveOptionsToUserDefaults() const
{
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    defaults->setBool_forKey(flatten, kFlattenKey);
    storeInteger(granularity, kGranularityKey);
    defaults->setBool_forKey(addLabels_, kLabelsKey);
    defaults->synchronize();
}

platform::AccessoryView KQInstanceMovieExportController::optionsView() const
{
    platform::AccessoryView view(3);
    view[kKindControl].kind = platform::AccessoryControl::Kind::popUp;
    view[kKindControl].label = translated(CFSTR("Export as:"));
    view[kKindControl].items = {translated(CFSTR("Standalone movie")), translated(CFSTR("Reference movie"))};
    view[kKindControl].choice = flatten ? kStandaloneEntry : 1 - kStandaloneEntry;
    view[kGranularityControl].kind = platform::AccessoryControl::Kind::popUp;
    view[kGranularityControl].label = translated(CFSTR("One movie per:"));
    view[kGranularityControl].items = {translated(CFSTR("instance")), translated(CFSTR("row"))};
    view[kGranularityControl].choice = granularity == 1 ? kPerInstanceEntry : 1 - kPerInstanceEntry;
    view[kLabelsControl].kind = platform::AccessoryControl::Kind::checkBox;
    view[kLabelsControl].label = translated(CFSTR("Add labels to file names"));
    view[kLabelsControl].choice = addLabels_ ? 1 : 0;
    view[kLabelsControl].enabledBy = kGranularityControl;
    view[kLabelsControl].enabledByChoice = kPerInstanceEntry;
    return view;
}

void KQInstanceMovieExportController::takeOptions(const platform::AccessoryView& view)
{
    if (view.size() <= kLabelsControl)
        return;
    flatten = view[kKindControl].choice == kStandaloneEntry;
    granularity = view[kGranularityControl].choice == kPerInstanceEntry ? 1 : 0;
    addLabels_ = view[kLabelsControl].choice != 0;
}

std::string KQInstanceMovieExportController::sanitiseBaseName(const std::string& base, const std::string& extension)
{
    const std::string plainExtension = withoutBadCharacters(extension);
    std::string plainBase = withoutBadCharacters(base);
    const size_t room = kMaxFileName - 1 - plainExtension.size();
    if (characterCount(plainBase) + 1 + characterCount(plainExtension) > kMaxFileName || plainBase.size() > room)
        plainBase = prefix(plainBase, kMaxFileName - 1 - characterCount(plainExtension), room);
    return plainBase + "." + plainExtension;
}

std::string KQInstanceMovieExportController::fileBaseNameForInstance(const std::string& rowName, UInt32 position,
                                                                     const std::vector<KQExportLabel>& labels,
                                                                     bool withLabels)
{
    char number[16];
    std::snprintf(number, sizeof number, "_%04u", position);
    std::string name = rowName + number;
    for (const KQExportLabel& label : withLabels ? labels : std::vector<KQExportLabel>{}) {
        name += "_";
        if (!label.group.empty())
            name += label.group + ">";
        name += label.name;
    }
    return name;
}

std::vector<KQExportMovieFile> KQInstanceMovieExportController::makeExportMoviesFromRows(
    const std::vector<KQExportRow>& rows) const
{
    std::vector<KQExportMovieFile> movies;
    if (granularity != 0 && granularity != 1)
        return movies;
    for (const KQExportRow& row : rows) {
        KQExportMovieFile rowMovie;
        for (size_t n = 0; n < row.instances.size(); ++n) {
            const KQExportInstance& instance = row.instances[n];
            if (!instance.selected)
                continue;
            const KQMovieCut cut{instance.start, instance.duration, instance.drawing};
            if (granularity == 0) {
                rowMovie.movieCuts.push_back(cut);
                continue;
            }
            const std::string base =
                fileBaseNameForInstance(row.name, static_cast<UInt32>(n + 1), instance.labels, shouldAddLabelsToFileNames());
            movies.push_back({row.name, sanitiseBaseName(base, "mov"), {cut}});
        }
        if (!rowMovie.movieCuts.empty()) {
            rowMovie.fileName = sanitiseBaseName(row.name, "mov");
            movies.push_back(std::move(rowMovie));
        }
    }
    return movies;
}

bool KQInstanceMovieExportController::doMoviesExist(const std::vector<KQExportMovieFile>& movies, const std::string& folder)
{
    std::error_code error;
    for (const KQExportMovieFile& movie : movies)
        if (fs::exists(fs::path(folder) / movie.fileName, error))
            return true;
    return false;
}

KQOverwriteOption KQInstanceMovieExportController::askUserForOverwriteOption()
{
    if (const auto stored = storedInteger(kOverwriteKey); stored && *stored >= kOverwrite && *stored <= kChooseOtherFolder)
        return static_cast<KQOverwriteOption>(*stored);
    return askOverwrite({{CFSTR("Overwrite"), kOverwrite},
                         {CFSTR("Choose different export folder"), kChooseOtherFolder},
                         {CFSTR("Cancel"), kCancelExport}});
}

std::optional<std::string> KQInstanceMovieExportController::runOpenPanelToGetExportDirectory()
{
    platform::OpenPanelRequest request;
    request.title = translated(CFSTR("Select export folder"));
    request.prompt = translated(CFSTR("Export"));
    request.chooseFolder = true;
    request.accessory = optionsView();
    platform::kq_useLocalNavigationWithKey(request, KQLocalNavigationLocation1Key);
    SAVE_disk_space_WX diskSpace;
    diskSpace.addedToOpenSavePanel(request);
    const platform::OpenPanelAnswer answer = platform::prompts().runOpenPanel(request);
    platform::kq_setLocalNavigationWithKey(answer, KQLocalNavigationLocation1Key);
    if (!answer.confirmed || answer.path.empty())
        return std::nullopt;
    takeOptions(answer.accessory);
    return answer.path;
}

bool KQInstanceMovieExportController::getExportDirectory(std::string& folder, std::vector<KQExportMovieFile>& movies,
                                                         const std::vector<KQExportRow>& rows)
{
    for (;;) {
        const auto chosen = runOpenPanelToGetExportDirectory();
        if (!chosen)
            return false;
        saveOptionsToUserDefaults();
        movies = makeExportMoviesFromRows(rows);
        if (!doMoviesExist(movies, *chosen)) {
            folder = *chosen;
            return true;
        }
        switch (askUserForOverwriteOption()) {
        case kOverwrite: folder = *chosen; return true;
        case kCancelExport: return false;
        case kChooseOtherFolder: break;
        }
    }
}

UInt32 KQInstanceMovieExportController::createExportIdForDirectory(const std::string& folder, SInt32 total)
{
    workFolder_.clear();
    optionsPath_.clear();
    if (flatten) {
        std::string pattern = (fs::temp_directory_path() / "quillmatch-instances-XXXXXX").string();
        ExportOptions options;
        options.movie_type = kQuickTimeMovieType;
        options.movie_extension = "mov";
        options.movie_settings = savedMovieExportSettings();
        if (mkdtemp(pattern.data()) && writeExportOptionsFile(options, pattern + "/options.plist")) {
            workFolder_ = pattern;
            optionsPath_ = pattern + "/options.plist";
        }
    }
    // The folder is the user's: a cancel deletes nothing in it.
    const UInt32 id = list_->get_export_id_for_path_source_path_compression_options_path_delete_path_show_window(
        folder, folder, optionsPath_, false, true);
    if (!flatten)
        list_->set_total_movies_for_export_id(total, id);
    if (!workFolder_.empty()) {
        madeFiles_ = std::make_shared<std::vector<std::string>>(std::vector<std::string>{optionsPath_});
        EXPORT__When_Over(list_, id, [work = workFolder_, made = madeFiles_](const ExportListRow&) {
            removeMadeFiles(work, *made);
        });
    }
    return id;
}

void KQInstanceMovieExportController::writeOutExportMovie(const KQExportMovieFile& movie, QTMovie* source,
                                                          const std::string& folder, UInt32 exportId)
{
    const std::string destination = (fs::path(folder) / movie.fileName).string();
    if (!flatten) {
        if (writeReferenceMovie(movie.movieCuts, source, destination))
            list_->finished_export(exportId);
        else
            list_->failed_export(exportId, translated(CFSTR("The movie could not be written.")) + " " + movie.fileName);
        return;
    }
    std::string cutsMovie = (fs::path(workFolder_) / movie.fileName).string();
    if (!workFolder_.empty())
        madeFiles_->push_back(cutsMovie);
    const bool drawn = std::any_of(movie.movieCuts.begin(), movie.movieCuts.end(), [](const KQMovieCut& cut) { return cut.drawing; });
    if (drawn && !workFolder_.empty()) {
        cutsMovie = writeDrawnCutsMovie(movie.movieCuts, source, exportId, list_);
        if (cutsMovie.empty()) {
            list_->failed_export(exportId, translated(CFSTR("The drawings could not be burnt in.")) + " " + movie.fileName);
            return;
        }
        madeFiles_->push_back(cutsMovie);
    } else if (workFolder_.empty() || !writeReferenceMovie(movie.movieCuts, source, cutsMovie)) {
        list_->failed_export(exportId, translated(CFSTR("The movie could not be written.")) + " " + movie.fileName);
        return;
    }
    // Once flattened, the movie of the cuts goes (a burnt-in one with its own temporary folder).
    queue_->clipwright_to_path_export_id_options_path_finishBlock(cutsMovie, destination, exportId, optionsPath_, [cutsMovie] {
        KQRemoveTemporaryExportPath(cutsMovie);
    });
}

UInt32 KQInstanceMovieExportController::writeMovies(const std::vector<KQExportMovieFile>& movies, QTMovie* source,
                                                    const std::string& folder)
{
    const UInt32 id = createExportIdForDirectory(folder, static_cast<SInt32>(movies.size()));
    EXPORT__Tell_User_When_Over(list_, id);
    for (const KQExportMovieFile& movie : movies)
        writeOutExportMovie(movie, source, folder, id);
    queue_->end_export_with_export_id(id);
    return id;
}

void KQInstanceMovieExportController::runExport()
{
    loadOptionsFromUserDefaults();
    std::vector<KQExportRow> rows;
    QTMovie* source = validFrontTimelineMovie(rows);
    if (!source)
        return;
    std::string folder;
    std::vector<KQExportMovieFile> movies;
    if (getExportDirectory(folder, movies, rows))
        writeMovies(movies, source, folder);
}

KQOverwriteOption KQInstanceMovieExportController::overwriteOption()
{
    if (const auto stored = storedInteger(kOverwriteKey); stored && *stored >= kOverwrite && *stored <= kChooseOtherFolder)
        return *stored == kCancelExport ? kCancelExport : kOverwrite;
    return askOverwrite({{CFSTR("Overwrite"), kOverwrite}, {CFSTR("Cancel"), kCancelExport}});
}

std::optional<std::string> KQInstanceMovieExportController::subfolderForRowName(const std::string& rowName)
{
    const std::string plain = prefix(withoutBadCharacters(rowName), kMaxFileName, kMaxFileName);
    if (plain.empty() || plain == "." || plain == "..")
        return std::nullopt;
    return plain;
}

SInt32 KQInstanceMovieExportController::writeBrackwaterMovies(const std::vector<KQExportMovieFile>& movies,
                                                              QTMovie* source, const std::string& folder, UInt32 exportId)
{
    SInt32 written = 0;
    bool lastWritten = false;
    for (const KQExportMovieFile& movie : movies) {
        const auto subfolder = subfolderForRowName(movie.instanceName);
        std::error_code error;
        if (subfolder)
            fs::create_directories(fs::path(folder) / *subfolder, error);
        lastWritten = subfolder && writeStandaloneMovie(movie.movieCuts, source,
                                                        (fs::path(folder) / *subfolder / movie.fileName).string(), exportId, list_);
        written += lastWritten;
        if (!lastWritten && exportId != 0)
            list_->failed_export(exportId, translated(CFSTR("The movie could not be written.")) + " " + movie.fileName);
    }
    if (lastWritten)
        runSyncDevices(folder);
    return written;
}

void KQInstanceMovieExportController::runSyncDevices(const std::string& folder)
{
    if (const auto script = KQAppleScriptRunner::scriptPath("SyncDevices"))
        launchScript_(*script, {folder});
}

void KQInstanceMovieExportController::exportToBrackwater()
{
    flatten = true;
    granularity = 1;
    addLabels_ = true;
    std::vector<KQExportRow> rows;
    QTMovie* source = validFrontTimelineMovie(rows);
    if (!source)
        return;
    const std::string folder = brackwaterFolder();
    if (folder.empty())
        return;
    std::error_code error;
    fs::create_directories(folder, error);
    const std::vector<KQExportMovieFile> movies = makeExportMoviesFromRows(rows);
    bool exists = false;
    for (const KQExportMovieFile& movie : movies)
        if (const auto subfolder = subfolderForRowName(movie.instanceName))
            exists = exists || fs::exists(fs::path(folder) / *subfolder / movie.fileName, error);
    if (exists && overwriteOption() == kCancelExport)
        return;
    const UInt32 id = list_->get_export_id_for_path_source_path_compression_options_path_delete_path_show_window(
        folder, folder, {}, false, true);
    EXPORT__Tell_User_When_Over(list_, id);
    writeBrackwaterMovies(movies, source, folder, id);
    queue_->end_export_with_export_id(id);
}
