// The new movie package window.
#include "documents/new_movie_package.h"

#include "core/files/file_paths.h"
#include "core/flags.h"
#include "core/files/folder_containment.h"
#include "core/text/translation.h"
#include "diagnostics/analytics_attributes.h"
#include "diagnostics/analytics_reporter.h"
#include "documents/documents_from_disk.h"
#include "importers/shared/movie_package_creation.h"
#include "movie/movie_resize.h"
#include "movie/qtmovie_files.h"
#include "moviemaking/export/export_controller.h"
#include "moviemaking/export/export_presets.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/appkit/views/view.h"
#include "platform/appkit/views/window_frame_autosave.h"
#include "platform/cf/date.h"
#include "platform/cf/number.h"
#include "platform/cf/string.h"
#include "platform/cf/uuid.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

constexpr const char* kPackageExtension = "WQpkg";
constexpr CGFloat kWidth = 520;
constexpr CGFloat kHeight = 400;
const CFStringRef kWindowComment = CFSTR("New movie package window");
const CFStringRef kShowOpenPanelAction = CFSTR("showOpenPanel:");
const CFStringRef kRemoveMovieAction = CFSTR("removeMovie:");
const CFStringRef kRadioButtonAction = CFSTR("radioButtonClicked:");
const CFStringRef kPresetChangedAction = CFSTR("presetChanged:");
const CFStringRef kCustomDataRateAction = CFSTR("useCustomDataRateButtonClicked:");
const CFStringRef kCancelAction = CFSTR("cancelButtonClicked:");
const CFStringRef kCreateAction = CFSTR("createButtonClicked:");
const CFStringRef kPresetKey = CFSTR("KQAutoTranscodePreset");
const CFStringRef kDisabledKey = CFSTR("KQAutoTranscodeDisabled");
const CFStringRef kUseCustomKey = CFSTR("KQAutoTranscodeUseCustom");
const CFStringRef kCustomBitRateKey = CFSTR("KQAutoTranscodeCustomBitRate");
// Files the movie layer reads.
const std::vector<std::string> kMovieExtensions = {"mov", "mp4", "m4v", "avi", "mkv", "mts", "m2ts", "ts",
                                                   "mpg", "mpeg", "dv", "wmv", "flv", "webm", "3gp"};

std::string translated(CFStringRef english) { return CFStringToUTF8(KQTranslate(english, kWindowComment)); }

CFRef<CFStringRef> text(const std::string& utf8) { return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(utf8)); }

double nowSince1970() { return CFAbsoluteTimeGetCurrent() + kCFAbsoluteTimeIntervalSince1970; }

void alert(const std::string& message, const std::string& information = {})
{
    platform::Alert shown;
    shown.messageText = message;
    shown.informativeText = information;
    platform::prompts().runAlert(shown);
}

QTMovie* openedMovie(const std::string& path)
{
    FSRef file{};
    if (FILE__Copy_NSString_to_FSRef(text(path).get(), &file) != 0)
        return nullptr;
    return QTMOVIE__Open_Movie_from_Disk(&file, 1);
}

void openPkg(const std::string& package)
{
    FSRef made{};
    SInt32 alreadyOpen = 0;
    if (FILE__Copy_NSString_to_FSRef(text(package).get(), &made) == 0)
        Open_File_From_Disk(&made, alreadyOpen);
}

NSUserDefaults* defaults() { return NSUserDefaults::standardUserDefaults(); }

double defaultNumber(CFStringRef key)
{
    const CFTypeRef value = defaults()->objectForKey(key);
    double number = 0;
    if (value && CFGetTypeID(value) == CFNumberGetTypeID())
        CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberDoubleType, &number);
    return number;
}

template <typename Control>
Control* added(NSView* parent, Control* control)
{
    parent->addSubview(control);
    control->release();
    return control;
}

NSButton* button(NSView* parent, CFStringRef title, CFStringRef action, NSRect frame, NSResponder* target,
                 NSButtonType type = NSButtonTypeMomentaryPushIn)
{
    auto* made = added(parent, new NSButton(frame));
    made->setTitle(KQTranslate(title, kWindowComment));
    made->setButtonType(type);
    made->setTarget(target);
    made->setAction(action);
    return made;
}

NSTextField* label(NSView* parent, CFStringRef title, NSRect frame)
{
    NSTextField* made = NSTextField::labelWithString(KQTranslate(title, kWindowComment));
    made->setFrame(frame);
    parent->addSubview(made);
    return made;
}

}  // namespace

KQNewMoviePackageController* KQNewMoviePackageController::createNewMoviePackage()
{
    auto* controller = new KQNewMoviePackageController;
    controller->initWithWindow(nullptr);
    controller->window();
    NSWindow_center(controller->window());
    controller->showWindow();
    return controller;
}

void KQNewMoviePackageController::loadWindow()
{
    auto* window = new KQWindow(NSMakeRect(0, 0, kWidth, kHeight), NSWindowStyleMaskTitled | NSWindowStyleMaskClosable);
    window->setTitle(KQTranslate(CFSTR("New movie package"), kWindowComment));
    window->setReleasedWhenClosed(false);
    setWindow(window);
    window->release();
    auto* view = new NSView(NSMakeRect(0, 0, kWidth, kHeight));
    label(view, CFSTR("Movies, in the order of the package:"), NSMakeRect(10, 372, 400, 20));
    movieTableView_ = added(view, new NSTableView(NSMakeRect(10, 210, kWidth - 20, 160)));
    const std::pair<CFStringRef, CFStringRef> columns[] = {{CFSTR("position"), CFSTR("#")},
                                                          {CFSTR("filename"), CFSTR("Movie file")}};
    for (const auto& [identifier, title] : columns) {
        auto* column = new NSTableColumn(identifier);
        column->headerCell()->setStringValue(KQTranslate(title, kWindowComment));
        column->setWidth(CFEqual(identifier, CFSTR("position")) ? 40 : kWidth - 70);
        movieTableView_->addTableColumn(column);
        column->release();
    }
    movieTableView_->setDataSource(this);
    movieTableView_->setDelegate(this);
    button(view, CFSTR("Add..."), kShowOpenPanelAction, NSMakeRect(10, 178, 90, 26), this);
    removeURLButton_ = button(view, CFSTR("Remove"), kRemoveMovieAction, NSMakeRect(105, 178, 90, 26), this);
    autoTranscodeRadio_ = button(view, CFSTR("Copy into package and transcode"), kRadioButtonAction,
                                 NSMakeRect(10, 146, 480, 22), this, NSButtonTypeRadio);
    nonTranscodeRadio_ = button(view, CFSTR("Move into package without transcoding"), kRadioButtonAction,
                                NSMakeRect(10, 122, 480, 22), this, NSButtonTypeRadio);
    label(view, CFSTR("Preset:"), NSMakeRect(30, 90, 70, 22));
    presetPopUp_ = added(view, new NSPopUpButton(NSMakeRect(105, 88, 200, 26), false));
    presetPopUp_->setTarget(this);
    presetPopUp_->setAction(kPresetChangedAction);
    customBitRateBox_ = button(view, CFSTR("Custom data rate:"), kCustomDataRateAction, NSMakeRect(30, 60, 170, 22),
                               this, NSButtonTypeSwitch);
    dataRateTextField_ = added(view, new NSTextField(NSMakeRect(205, 60, 80, 22)));
    limitsLabel_ = label(view, CFSTR(""), NSMakeRect(290, 60, 220, 22));
    button(view, CFSTR("Cancel"), kCancelAction, NSMakeRect(kWidth - 200, 12, 90, 28), this);
    createButton_ = button(view, CFSTR("Create"), kCreateAction, NSMakeRect(kWidth - 100, 12, 90, 28), this);
    NSWindow_setContentView(window, view);
    view->release();
}

void KQNewMoviePackageController::windowDidLoad()
{
    KQWindowController::windowDidLoad();
    removeURLButton_->setEnabled(false);
    createButton_->setEnabled(false);
    availablePresets_ = KQExportPresets::availablePresetNames();
    for (const std::string& name : availablePresets_)
        presetPopUp_->addItemWithTitle(text(name).get());
    updateUI();
    movieTableView_->setDraggingRowsWithinTable(true);
    showOpenPanel();
}

void KQNewMoviePackageController::updateUI()
{
    const CFTypeRef remembered = defaults()->objectForKey(kPresetKey);
    const std::string preset = remembered && CFGetTypeID(remembered) == CFStringGetTypeID()
                                   ? CFStringToUTF8(static_cast<CFStringRef>(remembered))
                                   : std::string();
    const bool offered = std::find(availablePresets_.begin(), availablePresets_.end(), preset) != availablePresets_.end();
    selectedPreset_ = offered ? preset : availablePresets_.empty() ? std::string() : availablePresets_.front();
    presetPopUp_->selectItemWithTitle(text(selectedPreset_).get());
    const bool transcode = !defaults()->boolForKey(kDisabledKey);
    autoTranscodeRadio_->setState(transcode ? NSControlStateValueOn : NSControlStateValueOff);
    nonTranscodeRadio_->setState(transcode ? NSControlStateValueOff : NSControlStateValueOn);
    useCustomBitRate_ = defaults()->boolForKey(kUseCustomKey);
    customBitRateBox_->setState(useCustomBitRate_ ? NSControlStateValueOn : NSControlStateValueOff);
    setPresetLimits(!useCustomBitRate_);
    if (useCustomBitRate_)
        selectedPresetBitRate_ = static_cast<SInt32>(std::trunc(defaultNumber(kCustomBitRateKey) / 1000));
    showDataRate();
}

void KQNewMoviePackageController::setPresetLimits(bool withDefaultRate)
{
    if (withDefaultRate)
        selectedPresetBitRate_ = KQExportPresets::bitrateForPreset(selectedPreset_).value_or(0) / 1000;
    selectedPresetBitRateMax_ = KQExportPresets::maxBitRateForPreset(selectedPreset_).value_or(0) / 1000;
    selectedPresetBitRateMin_ = KQExportPresets::minBitRateForPreset(selectedPreset_).value_or(0) / 1000;
}

void KQNewMoviePackageController::showDataRate()
{
    dataRateTextField_->setStringValue(text(std::to_string(selectedPresetBitRate_)).get());
    dataRateTextField_->setEnabled(useCustomBitRate_);
    char limits[96];
    std::snprintf(limits, sizeof limits, "kbit/s (%d to %d)", static_cast<int>(selectedPresetBitRateMin_),
                  static_cast<int>(selectedPresetBitRateMax_));
    limitsLabel_->setStringValue(text(limits).get());
}

// A typed rate within the preset's limits counts; an empty field leaves the rate as it was.
void KQNewMoviePackageController::takeTypedBitRate()
{
    const std::string typed = CFStringToUTF8(dataRateTextField_->stringValue());
    if (useCustomBitRate_ && !typed.empty()) {
        char* end = nullptr;
        const long value = std::strtol(typed.c_str(), &end, 10);
        if (end != typed.c_str())
            selectedPresetBitRate_ = static_cast<SInt32>(
                std::clamp<long>(value, selectedPresetBitRateMin_, std::max(selectedPresetBitRateMin_, selectedPresetBitRateMax_)));
    }
    showDataRate();
}

void KQNewMoviePackageController::showOpenPanel()
{
    platform::OpenPanelRequest request;
    request.title = translated(CFSTR("Choose a movie file"));
    request.allowsMultipleSelection = true;
    request.packagesAsFolders = true;
    request.allowedExtensions = kMovieExtensions;
    window()->setTitle(KQTranslate(CFSTR("Choose a movie file"), CFSTR("File dialog title")));
    const platform::OpenPanelAnswer answer = platform::prompts().runOpenPanel(request);
    if (answer.confirmed)
        addMovieURLs(answer.paths.empty() ? std::vector<std::string>{answer.path} : answer.paths);
    reloadMovies();
    window()->setTitle(KQTranslate(CFSTR("New movie package"), kWindowComment));
}

void KQNewMoviePackageController::addMovieURLs(const std::vector<std::string>& paths)
{
    for (const std::string& path : paths)
        if (!path.empty() && std::find(movieURLs_.begin(), movieURLs_.end(), path) == movieURLs_.end())
            movieURLs_.push_back(path);
    reloadMovies();
}

void KQNewMoviePackageController::reloadMovies()
{
    movieTableView_->reloadData();
    createButton_->setEnabled(!movieURLs_.empty());
    removeURLButton_->setEnabled(movieTableView_->selectedRow() >= 0);
}

void KQNewMoviePackageController::removeMovie()
{
    const NSInteger row = movieTableView_->selectedRow();
    if (row < 0 || row >= static_cast<NSInteger>(movieURLs_.size()))
        return;
    movieURLs_.erase(movieURLs_.begin() + row);
    movieTableView_->deselectAll(nullptr);
    reloadMovies();
}

void KQNewMoviePackageController::moveMovieFromRow_toRow(NSInteger source, NSInteger drop)
{
    const auto count = static_cast<NSInteger>(movieURLs_.size());
    if (source < 0 || source >= count || drop < 0 || drop > count)
        return;
    const std::string moved = movieURLs_[static_cast<std::size_t>(source)];
    movieURLs_.insert(movieURLs_.begin() + drop, moved);
    movieURLs_.erase(movieURLs_.begin() + (source >= drop ? source + 1 : source));
    reloadMovies();
}

void KQNewMoviePackageController::radioButtonClicked(NSButton* sender)
{
    const bool transcode = sender != nonTranscodeRadio_;
    autoTranscodeRadio_->setState(transcode ? NSControlStateValueOn : NSControlStateValueOff);
    nonTranscodeRadio_->setState(transcode ? NSControlStateValueOff : NSControlStateValueOn);
}

void KQNewMoviePackageController::presetChanged()
{
    const CFStringRef title = presetPopUp_->titleOfSelectedItem();
    if (title)
        selectedPreset_ = CFStringToUTF8(title);
    setPresetLimits(true);
    showDataRate();
}

void KQNewMoviePackageController::useCustomDataRateButtonClicked()
{
    useCustomBitRate_ = customBitRateBox_->state() == NSControlStateValueOn;
    if (!useCustomBitRate_)
        selectedPresetBitRate_ = KQExportPresets::bitrateForPreset(selectedPreset_).value_or(0) / 1000;
    showDataRate();
}

void KQNewMoviePackageController::cancelButtonClicked() { window()->close(); }

void KQNewMoviePackageController::createButtonClicked()
{
    if (movieURLs_.empty()) {
        KQAssertionFailed("[_movieURLs count] > 0", __FILE__, __LINE__, __func__);
        return;
    }
    takeTypedBitRate();
    const fs::path first(movieURLs_.front());
    platform::SavePanelRequest request;
    request.title = translated(CFSTR("Save movie package"));
    request.message = translated(CFSTR("New movie package"));
    request.directory = first.parent_path().string();
    request.requiredExtension = kPackageExtension;
    request.proposedName = first.stem().string() + "." + kPackageExtension;
    const platform::SavePanelAnswer answer = platform::prompts().runSavePanel(request);
    if (!answer.confirmed || answer.path.empty())
        return;
    std::string error;
    if (doTranscodeWithExportPackageURL(answer.path, error))
        window()->close();
    else if (!error.empty())
        alert(translated(CFSTR("The movie package could not be made.")), error);
}

bool KQNewMoviePackageController::doTranscodeWithExportPackageURL(const std::string& package, std::string& error)
{
    startTime_ = nowSince1970();
    rememberUserSelection();
    return createPackageWithPreset_shouldTranscode(
        selectedPreset_, autoTranscodeRadio_->state() == NSControlStateValueOn, package, error);
}

void KQNewMoviePackageController::rememberUserSelection()
{
    defaults()->setBool_forKey(nonTranscodeRadio_->state() == NSControlStateValueOn, kDisabledKey);
    defaults()->setObject_forKey(text(selectedPreset_).get(), kPresetKey);
    defaults()->setBool_forKey(useCustomBitRate_, kUseCustomKey);
    const double bitRate = static_cast<double>(selectedPresetBitRate_) * 1000;
    const auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &bitRate));
    defaults()->setObject_forKey(number.get(), kCustomBitRateKey);
}

bool KQNewMoviePackageController::createPackageWithPreset_shouldTranscode(const std::string& preset, bool transcode,
                                                                         const std::string& package, std::string& error)
{
    if (fs::path(package).extension() != std::string(".") + kPackageExtension) {
        alert(translated(CFSTR("Incorrect file extension.")));
        return false;
    }
    // Replacing the package must never delete a movie that goes into it.
    for (const std::string& movie : movieURLs_)
        if (FILE__Lies_Inside_Folder(movie, package)) {
            alert(translated(CFSTR("The movie lies inside the package it would replace. Choose another name for the package.")));
            return false;
        }
    return transcode ? transcodeWithPreset(preset, package) : createMoviePackage_withMovies(package, movieURLs_, error);
}

bool KQNewMoviePackageController::validateMovieFile(const std::string& path)
{
    if (openedMovie(path))
        return true;
    alert(translated(CFSTR("Quillmatch is unable to open this file.")),
          translated(CFSTR("Use the \"Copy into package and transcode\" option to attempt to convert the file to a "
                           "compatible format. ")));
    return false;
}

bool KQNewMoviePackageController::createMoviePackage_withMovies(const std::string& package,
                                                                const std::vector<std::string>& movies,
                                                                std::string& error)
{
    if (movies.empty())
        return false;
    for (const std::string& movie : movies)
        if (!validateMovieFile(movie))
            return false;
    logFilePackageCreationInfo(movieURLs_.empty() ? movies.front() : movieURLs_.front(),
                               movieURLs_.empty() ? movies.size() : movieURLs_.size());
    // The parts' pictures all take the size of the largest.
    const auto oneVideoSize = [](QTMovie* referenceMovie) {
        SInt32 width = 0, height = 0;
        MOVIE_RESIZE__Get_Largest_Source_Media_Width_and_Height(referenceMovie->quickTimeMovie(), &width, &height);
        MOVIE_RESIZE__set_all_Track_Dimensions(referenceMovie, referenceMovie->quickTimeMovie(), width, height);
    };
    if (!KQMoviePackageCreation::createStandAloneMoviePackageWithMovieURLs(movies, package, error, oneVideoSize))
        return false;
    openPkg(package);
    return true;
}

bool KQNewMoviePackageController::transcodeWithPreset(const std::string& preset, const std::string& package)
{
    const std::string id = CFStringToUTF8(CFRef<CFStringRef>::adopt(CFUUIDCreateRandomString()).get());
    const std::string output = (fs::temp_directory_path() / (fs::path(package).stem().string() + "-" + id + ".mov")).string();
    std::shared_ptr<KQExportSession> session = KQExportSession::initWithURLs(movieURLs_);
    session->outputURL = output;
    session->videoCompression = KQExportPresets::videoCompressionsForPreset_bitRate(preset, selectedPresetBitRate_ * 1000);
    session->audioCompression = KQExportPresets::audioCompressionForPreset(preset);
    session->frameDuration = KQExportPresets::frameDruationForPreset(preset);
    auto list = std::make_shared<KQExportSessionList>(session);
    retain();
    list->completionHandler = [this, package, output](bool success) { conversionEnded(success, package, output); };
    KQExportController::defaultManager()->addExportSessionList_withDescription_exportURL_allowPause(
        list, fs::path(package).stem().string(), package, true);
    return true;
}

void KQNewMoviePackageController::conversionEnded(bool success, const std::string& package, const std::string& movie)
{
    std::string error;
    if (success && !createMoviePackage_withMovies(package, {movie}, error) && !error.empty())
        alert(translated(CFSTR("The movie package could not be made.")), error);
    // A package took the movie away; a failed run or package leaves nothing in the temporary folder.
    std::error_code ignored;
    fs::remove(movie, ignored);
    release();
}

void KQNewMoviePackageController::logFilePackageCreationInfo(const std::string& firstMovie, std::size_t numberOfMovies)
{
    QTMovie* movie = openedMovie(firstMovie);
    KQAnalyticsAttributes attributes = movie ? KQAnalyticsAttributes::analyticsFromMovie(movie) : KQAnalyticsAttributes();
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", nowSince1970() - startTime_);
    attributes.addKey_description("preset", selectedPreset_);
    attributes.addKey_description("transcoded", std::string(autoTranscodeRadio_->state() == NSControlStateValueOn ? "1" : "0"));
    attributes.addKey_description("CreationTimeDuration", std::string(seconds));
    attributes.addKey_description("fileExtension", fs::path(firstMovie).extension().string().substr(
                                                       fs::path(firstMovie).has_extension() ? 1 : 0));
    attributes.addKey_description("useCustomDataRate", std::string(useCustomBitRate_ ? "1" : "0"));
    attributes.addKey_description("customDataRate", std::to_string(selectedPresetBitRate_));
    attributes.addKey_description("numberOfMovies", std::to_string(numberOfMovies));
    if (numberOfMovies > 1)
        attributes.addKey_description("multipleFiles", std::string("Combine"));
    KQAnalyticsReporter::logInfoWithOp_func("createMoviePackage", "createPackage", &attributes);
}

NSInteger KQNewMoviePackageController::numberOfRowsInTableView(NSTableView*)
{
    return static_cast<NSInteger>(movieURLs_.size());
}

CFTypeRef KQNewMoviePackageController::tableView_objectValueForTableColumn_row(NSTableView*, NSTableColumn* column,
                                                                              NSInteger row)
{
    if (row < 0 || row >= static_cast<NSInteger>(movieURLs_.size()))
        return nullptr;
    const bool position = CFEqual(column->identifier(), CFSTR("position"));
    cellText_ = text(position ? std::to_string(row + 1)
                              : fs::path(movieURLs_[static_cast<std::size_t>(row)]).filename().string());
    return cellText_.get();
}

bool KQNewMoviePackageController::tableView_writeRowsWithIndexes(NSTableView*, const std::vector<NSInteger>& rows)
{
    dragSourceRow_ = rows.front();
    return true;
}

bool KQNewMoviePackageController::tableView_acceptDropAboveRow(NSTableView*, NSInteger row)
{
    moveMovieFromRow_toRow(dragSourceRow_, row);
    dragSourceRow_ = -1;
    return true;
}

void KQNewMoviePackageController::tableViewSelectionDidChange(const NSNotification&)
{
    removeURLButton_->setEnabled(movieTableView_->selectedRow() >= 0);
}

bool KQNewMoviePackageController::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    if (CFEqual(action, kShowOpenPanelAction))
        showOpenPanel();
    else if (CFEqual(action, kRemoveMovieAction))
        removeMovie();
    else if (CFEqual(action, kRadioButtonAction))
        radioButtonClicked(dynamic_cast<NSButton*>(sender));
    else if (CFEqual(action, kPresetChangedAction))
        presetChanged();
    else if (CFEqual(action, kCustomDataRateAction))
        useCustomDataRateButtonClicked();
    else if (CFEqual(action, kCancelAction))
        cancelButtonClicked();
    else if (CFEqual(action, kCreateAction))
        createButtonClicked();
    else
        return KQWindowController::tryToPerform_with(action, sender);
    return true;
}

void KQNewMoviePackage()
{
    KQNewMoviePackageController::createNewMoviePackage();
}
