#include "capture/ip/ip_feed_panel.h"

#include "capture/ip/ip_alerts.h"
#include "core/text/translation.h"
#include "platform/appkit/services/array_controller.h"
#include "platform/appkit/controls/controls.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/cf/number.h"
#include "platform/cf/string.h"

#include <algorithm>

namespace {

constexpr std::size_t kMaximumFeeds = 20;
const CFStringRef kPresetKey = CFSTR("KQIPRecorderFeedPreset");
const CFStringRef kSelectedFeedKey = CFSTR("KQIPRecorderSelectedFeedKey");
constexpr CGFloat kWidth = 320;
constexpr CGFloat kHeight = 330;

std::string textOf(const NSControl* control)
{
    return CFStringToUTF8(control->stringValue());
}

template <typename View>
View* place(NSView* content, View* view)
{
    content->addSubview(view);
    view->release();
    return view;
}

void addLabel(NSView* content, const char* text, CGFloat y)
{
    NSTextField* label = NSTextField::labelWithString(IPCaptureText(IPCaptureTranslated(text, "IP inspector")).get());
    label->setFrame(NSMakeRect(10, y + 3, 85, 18));
    content->addSubview(label);
}

}  // namespace

KQIPRecorderInspector* KQIPRecorderInspector::defaultManager()
{
    static KQIPRecorderInspector* shared = new KQIPRecorderInspector;
    return shared;
}

KQIPRecorderInspector::KQIPRecorderInspector()
{
    loadFromUserDefaults();
}

NSString* KQIPRecorderInspector::inspectorTitle() const
{
    return KQTranslate(CFSTR("IP Capture"), CFSTR("IP inspector"));
}

void KQIPRecorderInspector::loadFromUserDefaults()
{
    NSUserDefaults* defaults = NSUserDefaults::standardUserDefaults();
    CFTypeRef stored = defaults->objectForKey(kPresetKey);
    if (!stored || CFGetTypeID(stored) != CFStringGetTypeID()) {
        defaults->setObject_forKey(IPCaptureText(presets_.front()).get(), kPresetKey);
        stored = defaults->objectForKey(kPresetKey);
    }
    const std::string preset = CFStringToUTF8(static_cast<CFStringRef>(stored));
    feedPreset_ = std::find(presets_.begin(), presets_.end(), preset) != presets_.end() ? preset : presets_.front();
    feedList_ = loadFeedListFromUserDefaults();
    long index = -1;
    const CFTypeRef selected = defaults->objectForKey(kSelectedFeedKey);
    if (selected && CFGetTypeID(selected) == CFNumberGetTypeID())
        CFNumberGetValue(static_cast<CFNumberRef>(selected), kCFNumberLongType, &index);
    const auto at = static_cast<std::size_t>(index);
    selectedFeedDM_ = at < feedList_.size() ? feedList_[at] : feedList_.empty() ? CFRef<KQIPFeedDataModel*>() : feedList_.front();
    currentEditingFeedDM_ = {};
    currentSelectedRow_ = -1;
}

SInt32 KQIPRecorderInspector::indexOf(const KQIPFeedDataModel* feed) const
{
    const auto found = std::find_if(feedList_.begin(), feedList_.end(), [feed](const auto& entry) { return entry.get() == feed; });
    return found == feedList_.end() ? -1 : static_cast<SInt32>(found - feedList_.begin());
}

void KQIPRecorderInspector::setFeedPreset(const std::string& preset)
{
    feedPreset_ = preset;
    NSUserDefaults::standardUserDefaults()->setObject_forKey(IPCaptureText(preset).get(), kPresetKey);
}

void KQIPRecorderInspector::setSelectedFeedDM(KQIPFeedDataModel* feed)
{
    selectedFeedDM_ = CFRef<KQIPFeedDataModel*>::retain(feed);
    const SInt32 index = indexOf(feed);
    const long stored = index < 0 ? static_cast<long>(NSNotFound) : index;
    const auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberLongType, &stored));
    NSUserDefaults::standardUserDefaults()->setObject_forKey(number.get(), kSelectedFeedKey);
}

void KQIPRecorderInspector::saveList()
{
    willChangeValueForKey(this, CFSTR("feedList"));
    saveFeedListToUserDefaults(feedList_);
    didChangeValueForKey(this, CFSTR("feedList"));
    refreshControls();
}

void KQIPRecorderInspector::setCurrentSelectedRow(SInt32 row)
{
    currentSelectedRow_ = row >= 0 && static_cast<std::size_t>(row) < feedList_.size() ? row : -1;
    currentEditingFeedDM_ = currentSelectedRow_ < 0 ? CFRef<KQIPFeedDataModel*>() : feedList_[currentSelectedRow_];
    syncFeedInfoWithEditingFeed();
}

void KQIPRecorderInspector::syncFeedInfoWithEditingFeed()
{
    refreshControls();
}

void KQIPRecorderInspector::setFeedName(const std::string& name)
{
    if (!currentEditingFeedDM_ || name.empty())
        return refreshControls();   // an emptied name gets its former one back
    currentEditingFeedDM_->setFeedName(name);
    saveList();
}

void KQIPRecorderInspector::setFeedPath(const std::string& path)
{
    if (!currentEditingFeedDM_)
        return;
    currentEditingFeedDM_->setFeedPath(path);
    saveList();
}

void KQIPRecorderInspector::setFeedUsername(const std::string& username)
{
    if (!currentEditingFeedDM_)
        return;
    currentEditingFeedDM_->setFeedUsername(username);
    saveList();
}

void KQIPRecorderInspector::setFeedPassword(const std::string& password)
{
    if (!currentEditingFeedDM_)
        return;
    currentEditingFeedDM_->setFeedPassword(password);
    saveList();
}

std::string KQIPRecorderInspector::uniqueFeedName(const std::string& name) const
{
    auto taken = [this](const std::string& candidate) {
        return std::any_of(feedList_.begin(), feedList_.end(), [&](const auto& feed) { return feed->feedName() == candidate; });
    };
    std::string candidate = name;
    for (int k = 1; taken(candidate); ++k)
        candidate = name + " (" + std::to_string(k) + ")";
    return candidate;
}

void KQIPRecorderInspector::addFeed()
{
    if (feedList_.size() >= kMaximumFeeds) {
        IPCaptureAlert("Maximum number of feeds exceeded", "");
        return;
    }
    auto feed = CFRef<KQIPFeedDataModel*>::adopt(KQIPFeedDataModel::create());
    feed->setFeedName(uniqueFeedName(IPCaptureTranslated("New Feed", "IP inspector")));
    feedList_.push_back(feed);
    if (!selectedFeedDM_)
        setSelectedFeedDM(feedList_.front().get());
    setCurrentSelectedRow(static_cast<SInt32>(feedList_.size()) - 1);
    saveList();
}

void KQIPRecorderInspector::removeFeed()
{
    if (currentSelectedRow_ < 0 || feedList_.empty())
        return;
    const SInt32 row = currentSelectedRow_;
    forgetFeedPassword(*feedList_[row]);
    feedList_.erase(feedList_.begin() + row);
    feedlistChanged();
    setCurrentSelectedRow(feedList_.empty() ? -1 : std::max(row - 1, 0));
    saveList();
}

void KQIPRecorderInspector::feedlistChanged()
{
    if (indexOf(selectedFeedDM_.get()) < 0)
        setSelectedFeedDM(feedList_.empty() ? nullptr : feedList_.front().get());
    else
        setSelectedFeedDM(selectedFeedDM_.get());   // its index may have changed
}

void KQIPRecorderInspector::connectToFeed()
{
    if (inspectorDelegate_)
        inspectorDelegate_->connectToIPFeed();
}

void KQIPRecorderInspector::loadView()
{
    auto* content = new NSView(NSMakeRect(0, 0, kWidth, kHeight));
    setView(content);
    content->release();
    auto button = [&](NSRect frame, const char* title, CFStringRef action) {
        NSButton* made = place(content, new NSButton(frame));
        made->setTitle(IPCaptureText(IPCaptureTranslated(title, "IP inspector")).get());
        made->setTarget(this);
        made->setAction(action);
        return made;
    };
    auto popUp = [&](NSRect frame, CFStringRef action) {
        NSPopUpButton* made = place(content, new NSPopUpButton(frame, false));
        made->setTarget(this);
        made->setAction(action);
        return made;
    };
    auto field = [&](NSTextField* made, const char* label, CGFloat y, CFStringRef action) {
        addLabel(content, label, y);
        place(content, made);
        made->setTarget(this);
        made->setAction(action);
        return made;
    };
    addLabel(content, "Feed list", 296);
    feedListPopUp_ = popUp(NSMakeRect(95, 294, 135, 26), CFSTR("selectFeedRow:"));
    addPresetButton_ = button(NSMakeRect(235, 294, 36, 26), "+", CFSTR("addFeed:"));
    removePresetButton_ = button(NSMakeRect(274, 294, 36, 26), "-", CFSTR("removeFeed:"));
    feedNameField_ = field(new NSTextField(NSMakeRect(95, 256, 215, 24)), "Name", 256, CFSTR("editFeedName:"));
    feedAddressField_ = field(new NSTextField(NSMakeRect(95, 226, 215, 24)), "Address", 226, CFSTR("editFeedPath:"));
    feedUsernameField_ = field(new NSTextField(NSMakeRect(95, 196, 215, 24)), "User name", 196, CFSTR("editFeedUsername:"));
    feedPasswordField_ = field(new NSSecureTextField(NSMakeRect(95, 166, 215, 24)), "Password", 166, CFSTR("editFeedPassword:"));
    addLabel(content, "Connect to", 116);
    feedsPopUpButton_ = popUp(NSMakeRect(95, 114, 215, 26), CFSTR("chooseFeed:"));
    addLabel(content, "Preset", 82);
    presetsPopUpButton_ = popUp(NSMakeRect(95, 80, 215, 26), CFSTR("choosePreset:"));
    connectButton_ = button(NSMakeRect(190, 20, 120, 32), "Connect", CFSTR("connectToFeed:"));
    refreshControls();
}

void KQIPRecorderInspector::refreshControls()
{
    if (!feedListPopUp_)
        return;
    feedListPopUp_->removeAllItems();
    feedsPopUpButton_->removeAllItems();
    for (const auto& feed : feedList_) {
        feedListPopUp_->addItemWithTitle(IPCaptureText(feed->feedName()).get());
        feedsPopUpButton_->addItemWithTitle(IPCaptureText(feed->feedName()).get());
    }
    feedListPopUp_->selectItemAtIndex(currentSelectedRow_);
    feedsPopUpButton_->selectItemAtIndex(indexOf(selectedFeedDM_.get()));
    presetsPopUpButton_->removeAllItems();
    for (const std::string& preset : presets_)
        presetsPopUpButton_->addItemWithTitle(IPCaptureText(preset).get());
    presetsPopUpButton_->selectItemWithTitle(IPCaptureText(feedPreset_).get());
    KQIPFeedDataModel* editing = currentEditingFeedDM_.get();
    const std::pair<NSTextField*, std::string> fields[] = {
        {feedNameField_, editing ? editing->feedName() : std::string()},
        {feedAddressField_, editing ? editing->feedPath() : std::string()},
        {feedUsernameField_, editing ? editing->feedUsername() : std::string()},
        {feedPasswordField_, editing ? editing->feedPassword() : std::string()},
    };
    for (const auto& [control, value] : fields) {
        control->setStringValue(IPCaptureText(value).get());
        control->setEnabled(editing != nullptr);
    }
    removePresetButton_->setEnabled(editing != nullptr);
    connectButton_->setEnabled(!feedList_.empty());
}

bool KQIPRecorderInspector::tryToPerform_with(CFStringRef action, NSObject* sender)
{
    const std::string name = CFStringToUTF8(action);
    auto* control = dynamic_cast<NSControl*>(sender);
    if (name == "addFeed:")
        addFeed();
    else if (name == "removeFeed:")
        removeFeed();
    else if (name == "connectToFeed:")
        connectToFeed();
    else if (name == "selectFeedRow:" && control)
        setCurrentSelectedRow(static_cast<SInt32>(static_cast<NSPopUpButton*>(control)->indexOfSelectedItem()));
    else if (name == "chooseFeed:" && control) {
        const auto index = static_cast<std::size_t>(static_cast<NSPopUpButton*>(control)->indexOfSelectedItem());
        if (index < feedList_.size())
            setSelectedFeedDM(feedList_[index].get());
    } else if (name == "choosePreset:" && control)
        setFeedPreset(CFStringToUTF8(static_cast<NSPopUpButton*>(control)->titleOfSelectedItem()));
    else if (name == "editFeedName:" && control)
        setFeedName(textOf(control));
    else if (name == "editFeedPath:" && control)
        setFeedPath(textOf(control));
    else if (name == "editFeedUsername:" && control)
        setFeedUsername(textOf(control));
    else if (name == "editFeedPassword:" && control)
        setFeedPassword(textOf(control));
    else
        return KQInspectorMode::tryToPerform_with(action, sender);
    return true;
}
