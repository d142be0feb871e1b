#include "importers/synergy/synergy_import_window.h"

#include "importers/shared/services.h"
#include "importers/shared/import_failures.h"

#include "core/cocoa_extensions.h"
#include "core/text/translation.h"
#include "diagnostics/analytics_reporter.h"
#include "importers/shared/import_window_parts.h"
#include "importers/shared/movie_package_creation.h"
#include "platform/appkit/services/document.h"
#include "platform/appkit/services/local_navigation.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/appkit/views/window_frame_autosave.h"
#include "platform/cf/string.h"
#include "platform/saving/replacement_file.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

const CFStringRef kSynergyImportFolderAction = CFSTR("importFolderButtonClicked:");
const CFStringRef kSynergyOutputFolderAction = CFSTR("outputFolderButtonClicked:");
const CFStringRef kSynergyImportAction = CFSTR("importButtonClicked:");
const CFStringRef kSynergyCancelAction = CFSTR("cancelButtonClicked:");
const CFStringRef kSynergyWindowComment = CFSTR("Synergy import window");
constexpr CGFloat kSynergyWidth = 560;
constexpr CGFloat kSynergyTopHeight = 150;
constexpr CGFloat kSynergyBottomHeight = 80;

KQSynergyImportWindowController* synergyOpenController = nullptr;

CFRef<CFStringRef> synergyText(const std::string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(text));
}

CFRef<CFErrorRef> packageError(const std::string& message)
{
    const void* keys[] = {kCFErrorLocalizedDescriptionKey};
    CFRef<CFStringRef> text = synergyText(message);
    const void* values[] = {text.get()};
    CFRef<CFDictionaryRef> info = CFRef<CFDictionaryRef>::adopt(
        CFDictionaryCreate(nullptr, keys, values, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    return CFRef<CFErrorRef>::adopt(CFErrorCreate(nullptr, CFSTR("KQErrorDomain"), 1, info.get()));
}

}  // namespace

KQSynergyImportWindowController* KQSynergyImportWindowController::presentWindow()
{
    if (!synergyOpenController) {
        synergyOpenController = new KQSynergyImportWindowController;
        synergyOpenController->initWithWindow(nullptr);
        synergyOpenController->window();
        NSWindow_center(synergyOpenController->window());
    }
    synergyOpenController->showWindow();
    KQAnalyticsReporter::logWindowOpened("synergy");
    return synergyOpenController;
}

KQSynergyImportWindowController* KQSynergyImportWindowController::openController()
{
    return synergyOpenController;
}

KQSynergyImportWindowController::~KQSynergyImportWindowController()
{
    *alive_ = false;
    if (viewModel_)
        viewModel_->cleanUpBeforeWindowCloseItself();
    if (synergyOpenController == this)
        synergyOpenController = nullptr;
}

KQSynergyImportViewModel& KQSynergyImportWindowController::viewModel()
{
    if (!viewModel_) {
        viewModel_ = std::make_unique<KQSynergyImportViewModel>();
        std::weak_ptr<bool> alive = alive_;
        viewModel_->modelDidUpdateCallBack([this, alive](bool progressOnly) {
            if (alive.expired())
                return;
            progressOnly ? updateProgress() : updateUI();
        });
        viewModel_->importCompletionBlock([this, alive](std::optional<std::string> xml, std::string movie, CFRef<CFErrorRef> error) {
            if (!alive.expired())
                importCompletedWith(std::move(xml), movie, error);
        });
    }
    return *viewModel_;
}

void KQSynergyImportWindowController::loadWindow()
{
    const CGFloat height = kSynergyTopHeight + kSynergyBottomHeight;
    auto* window = new KQWindow(NSMakeRect(0, 0, kSynergyWidth, height), NSWindowStyleMaskTitled | NSWindowStyleMaskClosable);
    window->setTitle(KQTranslate(CFSTR("Synergy Import"), kSynergyWindowComment));
    window->setReleasedWhenClosed(false);
    setWindow(window);
    window->release();
    auto* view = new NSView(NSMakeRect(0, 0, kSynergyWidth, height));
    topContainerView_ = new NSView(NSMakeRect(0, kSynergyBottomHeight, kSynergyWidth, kSynergyTopHeight));
    view->addSubview(topContainerView_);
    topContainerView_->release();
    Import_Window_Label(topContainerView_, KQTranslate(CFSTR("Synergy folder:"), kSynergyWindowComment), NSMakeRect(10, 120, 200, 20));
    importFolderPathTextField_ = Import_Window_Label(topContainerView_, CFSTR(""), NSMakeRect(10, 96, kSynergyWidth - 130, 22));
    importFolderChooseFileButton_ = Import_Window_Button(topContainerView_, KQTranslate(CFSTR("Choose..."), kSynergyWindowComment), kSynergyImportFolderAction,
                                                  NSMakeRect(kSynergyWidth - 110, 96, 100, 24), this);
    importFolderErrorMessageLabel_ = Import_Window_Label(topContainerView_, CFSTR(""), NSMakeRect(10, 74, kSynergyWidth - 20, 20));
    Import_Window_Label(topContainerView_, KQTranslate(CFSTR("Movie package:"), kSynergyWindowComment), NSMakeRect(10, 44, 200, 20));
    outputFolderPathTextField_ = Import_Window_Label(topContainerView_, CFSTR(""), NSMakeRect(10, 20, kSynergyWidth - 130, 22));
    outputFolderChooseFileButton_ = Import_Window_Button(topContainerView_, KQTranslate(CFSTR("Choose..."), kSynergyWindowComment), kSynergyOutputFolderAction,
                                                  NSMakeRect(kSynergyWidth - 110, 20, 100, 24), this);
    importProgressBar_ = new NSProgressIndicator(NSMakeRect(10, 48, kSynergyWidth - 20, 20));
    view->addSubview(importProgressBar_);
    importProgressBar_->release();
    importProgressBar_->setIndeterminate(false);
    importProgressBar_->setMinValue(0);
    importProgressBar_->setMaxValue(100);
    progressErrorLabel_ = Import_Window_Label(view, CFSTR(""), NSMakeRect(10, 12, kSynergyWidth - 220, 22));
    cancelButton_ = Import_Window_Button(view, KQTranslate(CFSTR("Cancel"), kSynergyWindowComment), kSynergyCancelAction, NSMakeRect(kSynergyWidth - 200, 10, 90, 24), this);
    importButton_ = Import_Window_Button(view, KQTranslate(CFSTR("Import"), kSynergyWindowComment), kSynergyImportAction, NSMakeRect(kSynergyWidth - 100, 10, 90, 24), this);
    NSWindow_setContentView(window, view);
    view->release();
}

void KQSynergyImportWindowController::windowDidLoad()
{
    KQWindowController::windowDidLoad();
    KQSynergyImportViewModel::setDefaultFolders();
    window()->setDelegate(this);
    updateUI();
}

void KQSynergyImportWindowController::updateUI()
{
    if (!importButton_)
        return;
    KQSynergyImportViewModel& model = viewModel();
    importFolderPathTextField_->setStringValue(synergyText(model.stringValueForImportFolderPathTextField()).get());
    outputFolderPathTextField_->setStringValue(synergyText(model.stringValueForOutputFolderPathTextField()).get());
    importFolderChooseFileButton_->setEnabled(model.importFolderChooseFileButtonEnabled());
    outputFolderChooseFileButton_->setEnabled(model.outpuFolderChooseFileButtonEnabled());
    importFolderErrorMessageLabel_->setStringValue(synergyText(model.stringForImportFolderErrorLabel()).get());
    importButton_->setEnabled(model.importButtonEnabled());
    importButton_->setHidden(model.shouldHideImportButton());
    importProgressBar_->setHidden(model.shouldHideProgressBar());
    updateProgress();
    if (model.isImportInProgress())
        hideTopContainerView();
}

void KQSynergyImportWindowController::updateProgress()
{
    if (!importProgressBar_)
        return;
    importProgressBar_->setDoubleValue(viewModel().progressOfImport());
    progressErrorLabel_->setStringValue(synergyText(viewModel().stringValueForProgressErrorLabel()).get());
}

void KQSynergyImportWindowController::hideTopContainerView()
{
    if (topContainerView_->isHidden())
        return;
    topContainerView_->setHidden(true);
    NSRect frame = window()->frame();
    frame.origin.y += kSynergyTopHeight;
    frame.size.height -= kSynergyTopHeight;
    window()->setFrame_display(frame, true);
}

void KQSynergyImportWindowController::importFolderButtonClicked()
{
    platform::OpenPanelRequest request;
    request.title = CFStringToUTF8(KQTranslate(CFSTR("Choose a Synergy folder"), kSynergyWindowComment));
    request.chooseFolder = true;
    platform::kq_useLocalNavigationWithKey(request, KQLocalNavigationLocationSynergyKey);
    const platform::OpenPanelAnswer answer = platform::prompts().runOpenPanel(request);
    if (!answer.confirmed || answer.path.empty())
        return;
    platform::kq_setLocalNavigationWithKey(answer, KQLocalNavigationLocationSynergyKey);
    viewModel().updateImportFolderURL(answer.path);
}

void KQSynergyImportWindowController::outputFolderButtonClicked()
{
    platform::SavePanelRequest request;
    request.title = CFStringToUTF8(KQTranslate(CFSTR("Movie package"), kSynergyWindowComment));
    request.requiredExtension = "GZpkg";
    request.proposedName = fs::path(viewModel().outputPkgURL()).stem().string();
    platform::kq_useLocalNavigationWithKey(request, KQLocalNavigationLocationSynergyOutputKey);
    const platform::SavePanelAnswer answer = platform::prompts().runSavePanel(request);
    if (!answer.confirmed || answer.path.empty())
        return;
    platform::kq_setLocalNavigationWithKey(answer, KQLocalNavigationLocationSynergyOutputKey);
    viewModel().updateOutputPkgURL(answer.path);
}

void KQSynergyImportWindowController::importButtonClicked()
{
    KQAnalyticsReporter::logInfoWithOp_func("synergyImport", "importButtonClicked");
    viewModel().importStopButtonClicked();
}

void KQSynergyImportWindowController::cancelButtonClicked()
{
    KQAnalyticsReporter::logInfoWithOp_func("synergyImport", "cancelButtonClicked");
    cleanUpBeforeCloseWindow();
    window()->close();
}

void KQSynergyImportWindowController::cleanUpBeforeCloseWindow()
{
    if (viewModel_)
        viewModel_->cleanUpBeforeWindowCloseItself();
}

void KQSynergyImportWindowController::importCompletedWith(std::optional<std::string> xml, const std::string& movie,
                                                          CFRef<CFErrorRef> error)
{
    if (xml && !movie.empty() && !error) {
        KQAnalyticsReporter::logInfoWithOp_func("import", "Synergy");
        if (!createPackage(*xml, movie)) {
            std::error_code ignored;
            fs::remove(movie, ignored);   // the package did not take the converted movie
        }
        cleanUpBeforeCloseWindow();
        window()->close();
        return;
    }
    if (error) {
        cleanUpBeforeCloseWindow();
        window()->close();
        IMPORT__Present_Error(error.get());
    }
}

bool KQSynergyImportWindowController::createPackage(const std::string& xml, const std::string& movie)
{
    const std::string package = viewModel().outputPkgURL();
    std::string failure;
    if (!KQMoviePackageCreation::createStandAloneMoviePackageWithMovieURLs({movie}, package, failure)) {
        IMPORT__Present_Error(packageError(failure).get());
        return false;
    }
    CFRef<CFStringRef> base = synergyText(fs::path(package).stem().string());
    const std::string xmlPath = KQTemporaryFilePath(base.get(), CFSTR("xml"));
    platform::saving::ReplacementFile file(xmlPath);
    if (xmlPath.empty() || !file.valid() || !file.write(xml) || !file.commit()) {
        IMPORT__Present_Error(packageError("The timeline XML could not be written.").get());
        return false;
    }
    if (const auto& open = importerServices().openPackageImportingXML)
        open(package, xmlPath);
    return true;
}

bool KQSynergyImportWindowController::windowShouldClose(NSWindow*)
{
    cleanUpBeforeCloseWindow();
    return true;
}

bool KQSynergyImportWindowController::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    if (CFEqual(action, kSynergyImportFolderAction))
        importFolderButtonClicked();
    else if (CFEqual(action, kSynergyOutputFolderAction))
        outputFolderButtonClicked();
    else if (CFEqual(action, kSynergyImportAction))
        importButtonClicked();
    else if (CFEqual(action, kSynergyCancelAction))
        cancelButtonClicked();
    else
        return KQWindowController::tryToPerform_with(action, sender);
    return true;
}
