// The Synergy import window: a Synergy folder and a package to make are chosen, the import runs
// with its progress shown and can be stopped; a finished import becomes a movie package whose
// timeline takes the plays. One window at a time. Main thread.
#pragma once

#include "importers/synergy/synergy_import_model.h"
#include "platform/appkit/controls/controls.h"
#include "ui/windows/window_bases.h"

#include <functional>
#include <memory>
#include <string>

class KQSynergyImportWindowController : public KQWindowController, public NSWindowDelegate {
public:
    // Brings the open window to the front, or makes and shows one.
    static KQSynergyImportWindowController* presentWindow();
    static KQSynergyImportWindowController* openController();
    ~KQSynergyImportWindowController() override;

    void loadWindow() override;
    void windowDidLoad() override;
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;
    bool windowShouldClose(NSWindow* sender) override;

    KQSynergyImportViewModel& viewModel();
    void importFolderButtonClicked();
    void outputFolderButtonClicked();
    void importButtonClicked();
    void cancelButtonClicked();
    void updateUI();
    void updateProgress();
    void importCompletedWith(std::optional<std::string> xml, const std::string& movie, CFRef<CFErrorRef> error);
    // The package from the movie, then the XML into its timeline; the first failure is presented.
    bool createPackage(const std::string& xml, const std::string& movie);

    NSButton* importButton() const { return importButton_; }
    NSTextField* importFolderErrorMessageLabel() const { return importFolderErrorMessageLabel_; }
    NSTextField* outputFolderPathTextField() const { return outputFolderPathTextField_; }
    NSProgressIndicator* importProgressBar() const { return importProgressBar_; }

private:
    KQSynergyImportWindowController() = default;
    void cleanUpBeforeCloseWindow();
    void hideTopContainerView();

    std::unique_ptr<KQSynergyImportViewModel> viewModel_;
    NSView* topContainerView_ = nullptr;
    NSTextField* importFolderPathTextField_ = nullptr;
    NSTextField* importFolderErrorMessageLabel_ = nullptr;
    NSButton* importFolderChooseFileButton_ = nullptr;
    NSTextField* outputFolderPathTextField_ = nullptr;
    NSButton* outputFolderChooseFileButton_ = nullptr;
    NSProgressIndicator* importProgressBar_ = nullptr;
    NSTextField* progressErrorLabel_ = nullptr;
    NSButton* importButton_ = nullptr;
    NSButton* cancelButton_ = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
