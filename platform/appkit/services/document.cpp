#include "platform/appkit/services/document.h"

#include "platform/appkit/services/document_controller.h"
#include "platform/appkit/services/key_value_observing.h"
#include "platform/appkit/services/notification_center.h"
#include "platform/appkit/views/window.h"
#include "platform/appkit/views/window_controller.h"
#include "platform/appkit/views/window_edited.h"
#include "platform/appkit/services/file_data.h"
#include "platform/cf/array.h"
#include "platform/cf/developer_log.h"
#include "platform/cf/error_recovery.h"

#include <algorithm>

namespace {

// The error's recovery option titles; empty when any is not a string.
std::vector<std::string> recoveryOptions(CFErrorRef error)
{
    CFDictionaryRef info = error->userInfo();
    const auto options = info ? static_cast<CFArrayRef>(CFDictionaryGetValue(info, kCFErrorLocalizedRecoveryOptionsKey)) : nullptr;
    std::vector<std::string> titles;
    if (!options || CFGetTypeID(options) != CFArrayGetTypeID())
        return titles;
    for (CFIndex i = 0; i < CFArrayGetCount(options); ++i) {
        const auto title = static_cast<CFStringRef>(CFArrayGetValueAtIndex(options, i));
        if (!title || CFGetTypeID(title) != CFStringGetTypeID())
            return {};
        titles.push_back(CFStringToUTF8(title));
    }
    return titles;
}

// The error's recovery attempter when it offers options to hand to one.
NSErrorRecoveryAttempter* recoveryAttempter(CFErrorRef error)
{
    CFDictionaryRef info = error->userInfo();
    const CFTypeRef attempter = info ? CFDictionaryGetValue(info, kCFErrorRecoveryAttempterKey) : nullptr;
    if (!attempter || recoveryOptions(error).empty())
        return nullptr;
    return dynamic_cast<NSErrorRecoveryAttempter*>(const_cast<NSObject*>(static_cast<const NSObject*>(attempter)));
}

constexpr CFTypeID kDocumentTypeID = 0x4E53444F;   // 'NSDO'

// The numbers taken by untitled documents, so that each gets the lowest one free.
std::vector<NSInteger>& untitledNumbers()
{
    static std::vector<NSInteger> numbers;
    return numbers;
}

NSInteger takeUntitledNumber()
{
    std::vector<NSInteger>& numbers = untitledNumbers();
    NSInteger number = 1;
    while (std::find(numbers.begin(), numbers.end(), number) != numbers.end())
        ++number;
    numbers.push_back(number);
    return number;
}

void giveBackUntitledNumber(NSInteger number)
{
    std::erase(untitledNumbers(), number);
}

std::string pathOfURL(CFURLRef url)
{
    if (!url)
        return {};
    const auto path = CFRef<CFStringRef>::adopt(CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle));
    return path ? CFStringToUTF8(path.get()) : std::string();
}

// The error's description and its recovery suggestion, as the alert shows them.
std::string errorText(CFErrorRef error)
{
    if (!error)
        return "The operation could not be completed.";
    const auto description = CFRef<CFStringRef>::adopt(CFErrorCopyDescription(error));
    std::string text = CFStringToUTF8(description.get());
    CFDictionaryRef info = error->userInfo();
    const auto suggestion = info ? static_cast<CFStringRef>(CFDictionaryGetValue(info, kCFErrorLocalizedRecoverySuggestionKey)) : nullptr;
    if (suggestion && CFGetTypeID(suggestion) == CFStringGetTypeID())
        text += " " + CFStringToUTF8(suggestion);
    return text;
}

}  // namespace

struct NSDocument::Observers {
    NSNotificationCenter::Token windowClose = 0;
    std::vector<NSNotificationCenter::Token> undo;
    ~Observers()
    {
        NSNotificationCenter::defaultCenter()->removeObserver(windowClose);
        for (NSNotificationCenter::Token token : undo)
            NSNotificationCenter::defaultCenter()->removeObserver(token);
    }
};

NSDocument::NSDocument() : untitledNumber_(takeUntitledNumber()), observers_(std::make_unique<Observers>())
{
    observers_->windowClose = NSNotificationCenter::defaultCenter()->addObserver(
        NSWindowWillCloseNotification, nullptr, [this](const NSNotification& notification) {
            const auto* window = static_cast<const NSWindow*>(notification.object());
            for (NSWindowController* controller : windowControllers_) {
                if (controller->isWindowLoaded() && controller->window() == window) {
                    windowControllerWindowWillClose(controller);
                    return;
                }
            }
        });
}

NSDocument::~NSDocument()
{
    observers_.reset();
    if (undoManager_)
        undoManager_->removeAllActions();
    for (NSWindowController* controller : windowControllers_) {
        controller->setDocument(nullptr);
        controller->release();
    }
    if (untitledNumber_)
        giveBackUntitledNumber(untitledNumber_);
}

void NSDocument::setError(CFErrorRef* error, CFErrorRef made)
{
    if (error)
        *error = made;
    else if (made)
        CFRelease(made);
}

CFTypeID NSDocument::typeID() const
{
    return kDocumentTypeID;
}

const NSKeyValueKeys& NSDocument::keyValueKeys() const
{
    static const NSKeyValueKeys keys = [] {
        NSKeyValueKeys table;
        table.add("fileURL", [](const NSObject& object) {
            return CFRef<CFTypeRef>::retain(static_cast<const NSDocument&>(object).fileURL());
        });
        table.add("displayName", [](const NSObject& object) {
            return CFRef<CFTypeRef>::adopt(static_cast<const NSDocument&>(object).copyDisplayName());
        });
        table.affectedBy("displayName", {"fileURL"});
        return table;
    }();
    return keys;
}

void NSDocument::setFileURL(CFURLRef url)
{
    if (url == fileURL_.get())
        return;
    NSKeyValueChangeScope change(this, CFSTR("fileURL"));
    fileURL_ = CFRef<CFURLRef>::retain(url);
    if (url && untitledNumber_) {
        giveBackUntitledNumber(untitledNumber_);
        untitledNumber_ = 0;
    }
    for (NSWindowController* controller : windowControllers_)
        controller->synchronizeWindowTitleWithDocumentName();
}

void NSDocument::setFileType(CFStringRef type)
{
    fileType_ = CFRef<CFStringRef>::retain(type);
}

CFStringRef NSDocument::copyDisplayName() const
{
    if (fileURL_) {
        const auto bare = CFRef<CFURLRef>::adopt(CFURLCreateCopyDeletingPathExtension(nullptr, fileURL_.get()));
        if (CFStringRef name = CFURLCopyLastPathComponent(bare ? bare.get() : fileURL_.get()))
            return name;
    }
    const NSInteger number = untitledNumber_ ? untitledNumber_ : 1;
    if (number == 1)
        return CFStringCreateWithUTF8("Untitled");
    return CFStringCreateWithUTF8("Untitled " + std::to_string(number));
}

NSUndoManager* NSDocument::undoManager()
{
    if (!undoManager_ && hasUndoManager()) {
        undoManager_ = CFRef<NSUndoManager*>::adopt(new NSUndoManager);
        NSUndoManager* manager = undoManager_.get();
        auto* center = NSNotificationCenter::defaultCenter();
        observers_->undo.push_back(center->addObserver(NSUndoManagerDidCloseUndoGroupNotification, manager,
                                                       [this, manager](const NSNotification&) {
            // A group closed at the top by an edit: one change.
            if (manager->groupingLevel() == 0 && !manager->isUndoing() && !manager->isRedoing() && manager->canUndo())
                updateChangeCount(NSChangeDone);
        }));
        observers_->undo.push_back(center->addObserver(NSUndoManagerDidUndoChangeNotification, manager,
                                                       [this](const NSNotification&) { updateChangeCount(NSChangeUndone); }));
        observers_->undo.push_back(center->addObserver(NSUndoManagerDidRedoChangeNotification, manager,
                                                       [this](const NSNotification&) { updateChangeCount(NSChangeRedone); }));
    }
    return undoManager_.get();
}

void NSDocument::updateChangeCount(NSDocumentChangeType change)
{
    switch (change) {
    case NSChangeDone:
    case NSChangeRedone:
        ++changeCount_;
        break;
    case NSChangeUndone:
        --changeCount_;
        break;
    case NSChangeCleared:
        changeCount_ = 0;
        break;
    }
    showEditedState_();
}

void NSDocument::showEditedState_() const
{
    for (NSWindowController* controller : windowControllers_)
        if (controller->isWindowLoaded())
            NSWindow_setDocumentEdited(controller->window(), isDocumentEdited());
}

bool NSDocument::isDocumentEdited() const
{
    return changeCount_ != 0;
}

CFErrorRef NSDocument::createError(CFStringRef description, CFStringRef suggestion)
{
    const void* keys[2];
    const void* values[2];
    CFIndex count = 0;
    if (description) {
        keys[count] = kCFErrorLocalizedDescriptionKey;
        values[count++] = description;
    }
    if (suggestion) {
        keys[count] = kCFErrorLocalizedRecoverySuggestionKey;
        values[count++] = suggestion;
    }
    const auto info = CFRef<CFDictionaryRef>::adopt(
        CFDictionaryCreate(nullptr, keys, values, count, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    return CFErrorCreate(nullptr, kCFErrorDomainCocoa, 0, info.get());
}

bool NSDocument::readFromURL_ofType_error(CFURLRef url, CFStringRef typeName, CFErrorRef* error)
{
    const auto data = CFRef<CFDataRef>::adopt(platform::createDataWithContentsOfFile(pathOfURL(url), kDocumentMaxFileBytes));
    if (!data) {
        setError(error, createError(CFSTR("The file could not be read."),
                                    CFSTR("It may be missing, unreadable or too large.")));
        return false;
    }
    return readFromData_ofType_error(data.get(), typeName, error);
}

bool NSDocument::readFromData_ofType_error(CFDataRef, CFStringRef, CFErrorRef* error)
{
    setError(error, createError(CFSTR("This kind of document cannot be read."), nullptr));
    return false;
}

CFDataRef NSDocument::dataOfType_error(CFStringRef, CFErrorRef* error)
{
    setError(error, createError(CFSTR("This kind of document cannot be written."), nullptr));
    return nullptr;
}

bool NSDocument::writeToURL_ofType_error(CFURLRef url, CFStringRef typeName, CFErrorRef* error)
{
    const auto data = CFRef<CFDataRef>::adopt(dataOfType_error(typeName, error));
    if (!data)
        return false;
    const bool written = platform::writeDataToFileAtomically(data.get(), pathOfURL(url));
    if (!written) {
        setError(error, createError(CFSTR("The document could not be saved."),
                                    CFSTR("The folder may be missing or not writable, or the disk full.")));
    }
    return written;
}

bool NSDocument::saveToURL_ofType_forSaveOperation_error(CFURLRef url, CFStringRef typeName,
                                                         NSSaveOperationType operation, CFErrorRef* error)
{
    if (!url) {
        setError(error, createError(CFSTR("The document could not be saved."), CFSTR("No file was given.")));
        return false;
    }
    if (!writeToURL_ofType_error(url, typeName, error))
        return false;
    if (operation != NSSaveToOperation) {
        setFileURL(url);
        setFileType(typeName);
        updateChangeCount(NSChangeCleared);
    }
    return true;
}

bool NSDocument::saveToURL_ofType_forSaveOperation(CFURLRef url, CFStringRef typeName, NSSaveOperationType operation)
{
    CFErrorRef error = nullptr;
    if (saveToURL_ofType_forSaveOperation_error(url, typeName, operation, &error)) {
        if (operation != NSSaveToOperation)
            NSDocumentController::sharedDocumentController()->noteNewRecentDocumentURL(url);
        return true;
    }
    platform::logSaveFailure(url ? pathOfURL(url) : "(no file)", errorText(error));
    presentError(error);
    if (error)
        CFRelease(error);
    return false;
}

bool NSDocument::prepareSavePanel(platform::SavePanelRequest& request)
{
    return true;
}

bool NSDocument::saveDocument()
{
    if (!fileURL_)
        return saveDocumentAs();
    return saveToURL_ofType_forSaveOperation(fileURL_.get(), fileType_.get(), NSSaveOperation);
}

bool NSDocument::saveDocumentAs()
{
    platform::SavePanelRequest request;
    const auto name = CFRef<CFStringRef>::adopt(copyDisplayName());
    request.proposedName = CFStringToUTF8(name.get());
    if (fileURL_) {
        const std::string path = pathOfURL(fileURL_.get());
        request.directory = path.substr(0, path.rfind('/'));
    }
    const std::vector<std::string> extensions =
        NSDocumentController::sharedDocumentController()->fileExtensionsFromType(fileType_.get());
    if (!extensions.empty())
        request.requiredExtension = extensions.front();
    if (!prepareSavePanel(request))
        return false;
    const platform::SavePanelAnswer answer = platform::prompts().runSavePanel(request);
    if (!answer.confirmed || answer.path.empty())
        return false;
    savePanelDidAnswer(answer);
    const auto path = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(answer.path));
    const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, path.get(), kCFURLPOSIXPathStyle, false));
    return saveToURL_ofType_forSaveOperation(url.get(), fileType_.get(), NSSaveAsOperation);
}

void NSDocument::addWindowController(NSWindowController* controller)
{
    if (!controller || std::find(windowControllers_.begin(), windowControllers_.end(), controller) != windowControllers_.end())
        return;
    controller->retain();
    windowControllers_.push_back(controller);
    controller->setDocument(this);
    showEditedState_();
}

void NSDocument::removeWindowController(NSWindowController* controller)
{
    const auto found = std::find(windowControllers_.begin(), windowControllers_.end(), controller);
    if (found == windowControllers_.end())
        return;
    windowControllers_.erase(found);
    controller->setDocument(nullptr);
    controller->release();
}

void NSDocument::showWindows()
{
    for (NSWindowController* controller : std::vector<NSWindowController*>(windowControllers_))
        controller->showWindow();
}

bool NSDocument::canCloseDocument()
{
    if (!isDocumentEdited())
        return true;
    const auto name = CFRef<CFStringRef>::adopt(copyDisplayName());
    platform::Alert alert;
    alert.messageText = "Do you want to save the changes made to the document \"" + CFStringToUTF8(name.get()) + "\"?";
    alert.informativeText = "Your changes will be lost if you don't save them.";
    alert.buttons = {"Save", "Cancel", "Don't Save"};
    switch (platform::prompts().runAlert(alert)) {
    case 0:
        return saveDocument();
    case 2:
        return true;
    default:
        return false;
    }
}

bool NSDocument::closesDocument(const NSWindowController* controller) const
{
    return controller->shouldCloseDocument() || windowControllers_.size() == 1;
}

bool NSDocument::shouldCloseWindowController(NSWindowController* controller)
{
    if (closing_ || !controller || !closesDocument(controller))
        return true;
    return canCloseDocument();
}

void NSDocument::windowControllerWindowWillClose(NSWindowController* controller)
{
    if (closing_)
        return;
    if (closesDocument(controller))
        close();
    else
        removeWindowController(controller);
}

void NSDocument::close()
{
    if (closing_)
        return;
    closing_ = true;
    const CFRef<NSDocument*> keep = CFRef<NSDocument*>::retain(this);
    for (NSWindowController* controller : std::vector<NSWindowController*>(windowControllers_)) {
        controller->close();
        removeWindowController(controller);
    }
    NSDocumentController::sharedDocumentController()->removeDocument(this);
}

void NSDocument::presentError(CFErrorRef error)
{
    platform::Alert alert;
    alert.style = platform::AlertStyle::critical;
    if (!error) {
        alert.messageText = "The operation could not be completed.";
        platform::prompts().runAlert(alert);
        return;
    }
    const auto description = CFRef<CFStringRef>::adopt(CFErrorCopyDescription(error));
    alert.messageText = CFStringToUTF8(description.get());
    if (CFDictionaryRef info = error->userInfo()) {
        const auto suggestion =
            static_cast<CFStringRef>(CFDictionaryGetValue(info, kCFErrorLocalizedRecoverySuggestionKey));
        if (suggestion && CFGetTypeID(suggestion) == CFStringGetTypeID())
            alert.informativeText = CFStringToUTF8(suggestion);
    }
    const std::vector<std::string> options = recoveryOptions(error);
    auto* attempter = recoveryAttempter(error);
    if (attempter)
        alert.buttons = options;
    const CFRef<CFErrorRef> keptError = CFRef<CFErrorRef>::retain(error);
    const int chosen = platform::prompts().runAlert(alert);
    if (attempter && chosen >= 0 && chosen < static_cast<int>(options.size()))
        attempter->attemptRecoveryFromError_optionIndex(error, chosen);
}
