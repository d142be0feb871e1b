// The inspector of IP capture: the saved camera feeds (at most 20), each with a name, an address,
// a user name and a password, added, edited and removed here; the feed to connect to and the
// capture preset ("HD 720" or "HD 1080"), all remembered in the user defaults (the passwords in the
// keychain, ip_feeds.h); and the connect button, passed on to its delegate, the IP capture window.
// One shared instance, shown in the shared inspector panel. Main thread.
#pragma once

#include "capture/ip/ip_feeds.h"
#include "objects/info_panel_window.h"

#include <string>
#include <vector>

class NSButton;
class NSPopUpButton;
class NSTextField;

class KQIPRecorderInspectorDelegate {
public:
    virtual ~KQIPRecorderInspectorDelegate() = default;
    virtual void connectToIPFeed() = 0;
};

class KQIPRecorderInspector final : public KQInspectorMode {
public:
    static KQIPRecorderInspector* defaultManager();
    KQIPRecorderInspector();

    NSString* inspectorTitle() const override;
    bool isResizable() const override { return false; }
    void loadView() override;
    bool tryToPerform_with(CFStringRef action, NSObject* sender) override;

    KQIPRecorderInspectorDelegate* inspectorDelegate() const { return inspectorDelegate_; }
    void setInspectorDelegate(KQIPRecorderInspectorDelegate* delegate) { inspectorDelegate_ = delegate; }

    const std::vector<std::string>& presets() const { return presets_; }
    const std::string& feedPreset() const { return feedPreset_; }
    void setFeedPreset(const std::string& preset);
    const KQIPFeedList& feedList() const { return feedList_; }
    KQIPFeedDataModel* selectedFeedDM() const { return selectedFeedDM_.get(); }
    void setSelectedFeedDM(KQIPFeedDataModel* feed);
    KQIPFeedDataModel* currentEditingFeedDM() const { return currentEditingFeedDM_.get(); }
    SInt32 currentSelectedRow() const { return currentSelectedRow_; }
    // The feed at the row (-1: none) becomes the one edited; its values fill the fields.
    void setCurrentSelectedRow(SInt32 row);

    // The edited feed's values, each saved with the list at once; the name is kept when emptied.
    void setFeedName(const std::string& name);
    void setFeedPath(const std::string& path);
    void setFeedUsername(const std::string& username);
    void setFeedPassword(const std::string& password);

    // Reads the preset, the list and the selected feed from the user defaults.
    void loadFromUserDefaults();
    void addFeed();
    void removeFeed();
    std::string uniqueFeedName(const std::string& name) const;
    void connectToFeed();

    // The controls, for tests.
    NSPopUpButton* feedListPopUp() const { return feedListPopUp_; }
    NSPopUpButton* feedsPopUpButton() const { return feedsPopUpButton_; }
    NSPopUpButton* presetsPopUpButton() const { return presetsPopUpButton_; }
    NSTextField* feedNameField() const { return feedNameField_; }
    NSTextField* feedAddressField() const { return feedAddressField_; }
    NSTextField* feedUsernameField() const { return feedUsernameField_; }
    NSTextField* feedPasswordField() const { return feedPasswordField_; }
    NSButton* connectButton() const { return connectButton_; }

private:
    void saveList();
    void feedlistChanged();
    void syncFeedInfoWithEditingFeed();
    void refreshControls();
    SInt32 indexOf(const KQIPFeedDataModel* feed) const;

    std::vector<std::string> presets_{"HD 720", "HD 1080"};
    std::string feedPreset_;
    KQIPFeedList feedList_;
    CFRef<KQIPFeedDataModel*> selectedFeedDM_;
    CFRef<KQIPFeedDataModel*> currentEditingFeedDM_;
    SInt32 currentSelectedRow_ = -1;
    KQIPRecorderInspectorDelegate* inspectorDelegate_ = nullptr;

    NSPopUpButton* feedListPopUp_ = nullptr;
    NSPopUpButton* feedsPopUpButton_ = nullptr;
    NSPopUpButton* presetsPopUpButton_ = nullptr;
    NSTextField* feedNameField_ = nullptr;
    NSTextField* feedAddressField_ = nullptr;
    NSTextField* feedUsernameField_ = nullptr;
    NSTextField* feedPasswordField_ = nullptr;
    NSButton* addPresetButton_ = nullptr;
    NSButton* removePresetButton_ = nullptr;
    NSButton* connectButton_ = nullptr;
};
