#include "importers/synergy/synergy_import_model.h"

#include "core/cocoa_extensions.h"
#include "core/durations.h"
#include "core/files/file_name_rules.h"
#include "core/files/file_paths.h"
#include "core/text/translation.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/array.h"
#include "platform/cf/error_recovery.h"
#include "platform/cf/string.h"
#include "platform/toolbox/files.h"
#include "ui/web_pages.h"

#include <cstdio>
#include <filesystem>


namespace fs = std::filesystem;

namespace {

const CFStringRef kSynergyComment = CFSTR("Synergy import");

std::string synergyTranslated(CFStringRef english)
{
    return CFStringToUTF8(KQTranslate(english, kSynergyComment));
}

// Hands the option chosen for a reworded error to the view model.
class SynergyErrorRecovery : public NSErrorRecoveryAttempter {
public:
    bool attemptRecoveryFromError_optionIndex(CFErrorRef error, CFIndex index) override
    {
        return KQSynergyImportViewModel::attemptRecoveryFromError_optionIndex(error, index);
    }
};

std::string rememberedFolder(CFStringRef key)
{
    CFTypeRef value = NSUserDefaults::standardUserDefaults()->objectForKey(key);
    if (!value || CFGetTypeID(value) != CFStringGetTypeID())
        return {};
    return CFStringToUTF8(static_cast<CFStringRef>(value));
}

CFRef<CFErrorRef> errorWithEntries(CFStringRef domain, CFIndex code, const std::vector<std::pair<CFStringRef, CFTypeRef>>& entries)
{
    std::vector<const void*> keys, values;
    for (const auto& [key, value] : entries)
        if (value) {
            keys.push_back(key);
            values.push_back(value);
        }
    CFRef<CFDictionaryRef> info = CFRef<CFDictionaryRef>::adopt(CFDictionaryCreate(
        nullptr, keys.data(), values.data(), static_cast<CFIndex>(keys.size()), &kCFTypeDictionaryKeyCallBacks,
        &kCFTypeDictionaryValueCallBacks));
    return CFRef<CFErrorRef>::adopt(CFErrorCreate(nullptr, domain, code, info.get()));
}

}  // namespace

std::string KQSynergyImportViewModel::stringForImportFolderErrorLabel()
{
    if (importFolderURL_.empty() || !synergyImporter_)
        return {};
    CFRef<CFErrorRef> error;
    if (synergyImporter_->isValidReturningError(&error))
        return {};
    return ZBErrorDescription(errorWithRewording(error.get()).get());
}

bool KQSynergyImportViewModel::importButtonEnabled() const
{
    return !importFolderURL_.empty() && !outputPkgURL_.empty() && synergyImporter_ && synergyImporter_->isValid();
}

std::string KQSynergyImportViewModel::stringValueForProgressErrorLabel() const
{
    if (state_ != 2)
        return {};
    const double remaining = remainingTimeInterval_;
    char text[256];
    if (remaining > 0 && remaining < 1)
        std::snprintf(text, sizeof text, "%0.0f%% (%s)", progressOfImport(), synergyTranslated(CFSTR("less than a second ...")).c_str());
    else if (remaining == -1)
        return synergyTranslated(CFSTR("calculating estimated remaining time ..."));
    else
        std::snprintf(text, sizeof text, "%0.0f%% (%s %s)", progressOfImport(),
                      localisedDescribeTime_showSecondsBelow(static_cast<UInt32>(std::max(0.0, remaining)), 0).c_str(),
                      synergyTranslated(CFSTR("remaining...")).c_str());
    return text;
}

void KQSynergyImportViewModel::updateImportFolderURL(const std::string& folder)
{
    importFolderURL_ = folder;
    synergyImporter_ = ZBSynergyImporter::importerWithSynergyFolderURL_error(folder, nullptr);
    state_ = 1;
    std::string outputFolder = rememberedFolder(KQLocalNavigationLocationSynergyOutputKey);
    if (outputFolder.empty() || !fs::is_directory(outputFolder))
        outputFolder = fs::path(folder).parent_path().string();
    const std::string name = fs::path(folder).filename().string() + ".GZpkg";
    outputPkgURL_ = (fs::path(outputFolder) / get_unique_filename(outputFolder, name)).string();
    tell(false);
}

void KQSynergyImportViewModel::setDefaultFolders()
{
    FSRef documents{};
    if (FSFindFolder(kOnAppropriateDisk, kDocumentsFolderType, kCreateFolder, &documents) != noErr)
        return;
    NSString* path = FILE__Copy_FSRef_to_NSString(&documents);
    if (!path)
        return;
    for (CFStringRef key : {KQLocalNavigationLocationSynergyKey, KQLocalNavigationLocationSynergyOutputKey})
        platform::kq_setDefaultURL_forKey(CFStringToUTF8(path), key);
}

void KQSynergyImportViewModel::updateOutputPkgURL(const std::string& package)
{
    outputPkgURL_ = package;
    tell(false);
}

void KQSynergyImportViewModel::importStopButtonClicked()
{
    if (state_ == 2)
        stopImportProcess();
    else
        startImportProcess();
    tell(false);
}

void KQSynergyImportViewModel::startImportProcess()
{
    if (!synergyImporter_)
        return;
    const std::string stem = fs::path(outputPkgURL_).stem().string();
    CFRef<CFStringRef> base = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(stem.empty() ? "Synergy" : stem));
    temporaryMovie_ = KQTemporaryFilePath(base.get(), CFSTR("mov"));
    isUserCancelled_ = false;
    remainingTimeInterval_ = -1;
    currentImportProgress_ = 0;
    state_ = 2;
    std::weak_ptr<bool> alive = alive_;
    synergyImporter_->importToOutputURL_progressMinimalStep_progressBlock_completeBlock(
        temporaryMovie_, 0.01,
        [this, alive](double progress, double remaining) {
            dispatch_async_main([this, alive, progress, remaining] {
                if (alive.expired() || state_ != 2)
                    return;
                currentImportProgress_ = progress;
                remainingTimeInterval_ = remaining;
                tell(true);
            });
        },
        [this, alive](std::optional<std::string> xml, std::string movie, CFRef<CFErrorRef> error) {
            if (alive.expired())
                return;
            state_ = 1;
            currentImportProgress_ = 0;
            remainingTimeInterval_ = 0;
            CFRef<CFErrorRef> reworded = wrappingSynergyImporterError(error.get());
            if (isUserCancelled_) {
                std::error_code ignored;
                fs::remove(temporaryMovie_, ignored);
                xml.reset();
                movie.clear();
            }
            if (completionBlock_)
                completionBlock_(std::move(xml), std::move(movie), reworded);
            tell(false);
        });
}

void KQSynergyImportViewModel::stopImportProcess()
{
    if (state_ != 2)
        return;
    state_ = 1;
    isUserCancelled_ = true;
    synergyImporter_->cancel();
}

void KQSynergyImportViewModel::cleanUpBeforeWindowCloseItself()
{
    stopImportProcess();
    modelDidUpdateCallBack_ = nullptr;
    completionBlock_ = nullptr;
    importFolderURL_.clear();
    outputPkgURL_.clear();
}

const char* KQSynergyImportViewModel::descriptionForCode(CFIndex code)
{
    switch (code) {
    case ZBImportErrorInvalidContent: return "Not a valid Synergy folder";
    case ZBImportErrorClipNotComposable:
    case ZBImportErrorClipComposition: return "Unable to combine video files";
    case ZBImportErrorClipsImport: return "Error importing video files";
    default: return nullptr;
    }
}

CFRef<CFErrorRef> KQSynergyImportViewModel::errorWithRewording(CFErrorRef error)
{
    importFolderURL_.clear();
    const CFIndex code = CFErrorGetCode(error);
    CFRef<CFStringRef> description;
    if (const char* own = descriptionForCode(code))
        description = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(own));
    else
        description = CFRef<CFStringRef>::adopt(CFErrorCopyDescription(error));
    CFRef<CFStringRef> shown = CFRef<CFStringRef>::retain(KQTranslate(description.get(), kSynergyComment));
    CFRef<CFStringRef> suggestion;
    CFRef<CFArrayRef> options;
    CFRef<NSErrorRecoveryAttempter*> attempter;
    CFRef<CFDictionaryRef> info = CFRef<CFDictionaryRef>::adopt(CFErrorCopyUserInfo(error));
    const void* url = info ? CFDictionaryGetValue(info.get(), ZBErrorURLKey) : nullptr;
    if (url && CFGetTypeID(url) == CFStringGetTypeID()) {
        const std::string name = fs::path(CFStringToUTF8(static_cast<CFStringRef>(url))).filename().string();
        const std::string hint = CFStringToUTF8(KQTranslate(
            CFSTR("is in a format not supported by Quillmatch, and needs to be converted. Visit Fenwy Support for more information."),
            CFSTR("Will be preceded by a file name")));
        suggestion = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(name + " " + hint));
        const void* titles[] = {KQTranslate(CFSTR("OK"), kSynergyComment),
                                KQTranslate(CFSTR("Fenwy Support"), kSynergyComment)};
        options = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, titles, 2, &kCFTypeArrayCallBacks));
        attempter = CFRef<NSErrorRecoveryAttempter*>::adopt(new SynergyErrorRecovery);
    }
    return errorWithEntries(CFErrorGetDomain(error), code,
                            {{kCFErrorLocalizedDescriptionKey, shown.get()},
                             {kCFErrorLocalizedRecoverySuggestionKey, suggestion.get()},
                             {kCFErrorLocalizedRecoveryOptionsKey, options.get()},
                             {kCFErrorRecoveryAttempterKey, attempter.get()}});
}

bool KQSynergyImportViewModel::attemptRecoveryFromError_optionIndex(CFErrorRef, CFIndex index)
{
    if (index == 1)
        openSupportURL();
    return true;
}

std::string KQSynergyImportViewModel::supportURL()
{
    return "/support/quillmatch/external-video/handbreak/fix-failed-synergy-import-packages-using-handbrake";
}

void KQSynergyImportViewModel::openSupportURL()
{
    WEB__Open_Page_of_Site_Setting(CFSTR("KQSupportWebsite"), supportURL().c_str());
}
