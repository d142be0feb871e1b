// The Synergy import window's state: the chosen folder and its importer, the package to make, and
// the running import with its progress. State 0: nothing chosen; 1: ready; 2: importing. The
// importer's progress arrives on its queue (only the two numbers are stored there); everything else
// runs on the main thread.
#pragma once

#include "importers/import_library/synergy_importer.h"
#include "platform/appkit/services/local_navigation.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>


class KQSynergyImportViewModel {
public:
    using UpdateBlock = std::function<void(bool progressOnly)>;
    using CompletionBlock = std::function<void(std::optional<std::string> xml, std::string movie, CFRef<CFErrorRef> error)>;

    void modelDidUpdateCallBack(UpdateBlock block) { modelDidUpdateCallBack_ = std::move(block); }
    void importCompletionBlock(CompletionBlock block) { completionBlock_ = std::move(block); }

    const std::string& importFolderURL() const { return importFolderURL_; }
    const std::string& outputPkgURL() const { return outputPkgURL_; }
    int synergyImporterState() const { return state_; }
    double remainingTimeInterval() const { return remainingTimeInterval_; }
    double currentImportProgress() const { return currentImportProgress_; }

    std::string stringValueForImportFolderPathTextField() const { return importFolderURL_; }
    bool importFolderChooseFileButtonEnabled() const { return state_ != 2; }
    std::string stringForImportFolderErrorLabel();
    std::string stringValueForOutputFolderPathTextField() const { return outputPkgURL_; }
    bool outpuFolderChooseFileButtonEnabled() const { return state_ != 2; }
    bool importButtonEnabled() const;
    bool shouldHideImportButton() const { return state_ == 2; }
    bool shouldHideProgressBar() const { return state_ < 2; }
    bool isImportInProgress() const { return state_ == 2; }
    double progressOfImport() const { return currentImportProgress_ * 100; }
    std::string stringValueForProgressErrorLabel() const;
    bool isUserCancelledTheProgress() const { return isUserCancelled_; }

    // A new importer for the folder (state 1) and a free package name for it in the remembered
    // output folder.
    void updateImportFolderURL(const std::string& folder);
    void updateOutputPkgURL(const std::string& package);
    // Gives both remembered folders the user's Documents folder unless they name an existing folder.
    static void setDefaultFolders();
    void importStopButtonClicked();
    void startImportProcess();
    void stopImportProcess();
    // Stops a running import, drops both blocks and both paths.
    void cleanUpBeforeWindowCloseItself();

    // The error with the window's own text for its code, and the conversion hint with the options
    // "OK" and "Fenwy Support" when it names a file; clears the chosen folder.
    CFRef<CFErrorRef> errorWithRewording(CFErrorRef error);
    CFRef<CFErrorRef> wrappingSynergyImporterError(CFErrorRef error) { return error ? errorWithRewording(error) : CFRef<CFErrorRef>(); }
    static const char* descriptionForCode(CFIndex code);
    // The owner's page about converting clips that failed to import.
    static std::string supportURL();
    static void openSupportURL();
    // The option chosen for a reworded error: "Fenwy Support" (1) opens the support page. Every
    // option counts as recovered.
    static bool attemptRecoveryFromError_optionIndex(CFErrorRef error, CFIndex index);

private:
    void tell(bool progressOnly) const
    {
        if (modelDidUpdateCallBack_)
            modelDidUpdateCallBack_(progressOnly);
    }

    std::string importFolderURL_;
    std::string outputPkgURL_;
    std::shared_ptr<ZBSynergyImporter> synergyImporter_;
    int state_ = 0;
    std::atomic<double> remainingTimeInterval_{0};
    std::atomic<double> currentImportProgress_{0};
    bool isUserCancelled_ = false;
    std::string temporaryMovie_;
    UpdateBlock modelDidUpdateCallBack_;
    CompletionBlock completionBlock_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

public:
    ~KQSynergyImportViewModel() { *alive_ = false; }
};
