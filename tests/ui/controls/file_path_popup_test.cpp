#include "ui/controls/file_path_popup.h"

#include "platform/appkit/services/bindings.h"
#include "platform/appkit/controls/prompt.h"
#include "platform/cf/url.h"
#include "support/environment.h"
#include "ui/url_path_transformer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The object bound to the pop-up: keeps the path pushed to it.
class PathModel : public NSObject, public NSKeyValueCoding {
public:
    CFTypeID typeID() const override { return 0x50415448; }   // 'PATH'
    const NSKeyValueKeys& keyValueKeys() const override
    {
        static const NSKeyValueKeys keys = NSKeyValueKeys().property("url", &PathModel::url, &PathModel::setUrl);
        return keys;
    }
    CFTypeRef url() const { return url_.get(); }
    void setUrl(CFTypeRef url) { url_ = CFRef<CFTypeRef>::retain(url); }

private:
    CFRef<CFTypeRef> url_;
};

std::string text(CFStringRef string)
{
    return string ? CFStringToUTF8(string) : std::string();
}

CFRef<CFStringRef> cf(const std::string& string)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithCString(nullptr, string.c_str(), kCFStringEncodingUTF8));
}

class FilePopUp : public testing::Test {
protected:
    FilePopUp()
    {
        fs::create_directories(folder_);
        prompts_.reset();
    }
    ~FilePopUp() override
    {
        prompts_.reset();
        fs::remove_all(base_);
    }
    std::vector<std::string> titles() const
    {
        std::vector<std::string> all;
        for (NSInteger i = 0; i < popUp_->menu()->numberOfItems(); ++i) {
            const NSMenuItem* item = popUp_->menu()->itemAtIndex(i);
            all.push_back(item->isSeparatorItem() ? "---" : text(item->title()));
        }
        return all;
    }

    const fs::path base_ = fs::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") / "file_popup_test";
    const fs::path folder_ = base_ / "A" / "B";
    platform::ScriptedPrompts& prompts_ = testsupport::scriptedPrompts();
    CFRef<FileNSPopUpButton_XB*> popUp_ = CFRef<FileNSPopUpButton_XB*>::adopt(new FileNSPopUpButton_XB(NSMakeRect(0, 0, 200, 26)));
};

}  // namespace

TEST_F(FilePopUp, AFolderListsItsEnclosingFoldersThenOpenAndChoose)
{
    popUp_->setP_path(cf(folder_.string()).get());
    std::vector<std::string> shown = titles();
    ASSERT_GE(shown.size(), 6u);
    EXPECT_EQ(shown[0], "B");
    EXPECT_EQ(shown[1], "A");
    EXPECT_EQ(shown[2], "file_popup_test");
    EXPECT_EQ(shown[shown.size() - 4], "/") << "the list ends with the root folder";
    EXPECT_EQ((std::vector<std::string>(shown.end() - 3, shown.end())),
              (std::vector<std::string>{"---", "Open folder in finder", "Choose other"}));

    popUp_->setP_canSelectFolders(false);
    popUp_->f_rebuildMenu();
    EXPECT_EQ(titles(), (std::vector<std::string>{"B", "---", "Open folder in finder", "Choose other"}));

    popUp_->setP_path(cf((base_ / "gone.csv").string()).get());
    EXPECT_EQ(titles(), (std::vector<std::string>{"gone.csv", "---", "Choose other"})) << "no open item for a missing file";
    popUp_->setP_path(nullptr);
    EXPECT_EQ(titles(), (std::vector<std::string>{"No file chosen", "---", "Choose other"}));
}

TEST_F(FilePopUp, AnEnclosingFolderOrAChosenFileBecomesThePathThroughTheBinding)
{
    const auto model = CFRef<PathModel*>::adopt(new PathModel());
    const auto urlToPath = CFRef<XBURLToPathTransformer*>::adopt(new XBURLToPathTransformer());
    const void* keys[] = {NSValueTransformerBindingOption};
    const void* values[] = {urlToPath.get()};
    const auto options = CFRef<CFDictionaryRef>::adopt(
        CFDictionaryCreate(nullptr, keys, values, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    bind_toObject_withKeyPath_options(popUp_.get(), CFSTR("p_path"), model.get(), CFSTR("url"), options.get());
    const auto boundPath = [&] {
        const auto url = static_cast<CFURLRef>(model->url());
        return url ? text(CFRef<CFStringRef>::adopt(CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle)).get()) : std::string();
    };

    popUp_->setP_path(cf(folder_.string()).get());
    popUp_->menu()->itemAtIndex(1)->performAction();
    EXPECT_EQ(text(popUp_->p_path()), (base_ / "A").string());
    EXPECT_EQ(boundPath(), (base_ / "A").string());
    EXPECT_EQ(text(popUp_->titleOfSelectedItem()), "A");

    popUp_->setP_canSelectFolders(false);
    popUp_->setP_validFileExtensions({"xml", "csv"});
    platform::OpenPanelAnswer chosen;
    chosen.confirmed = true;
    chosen.path = (base_ / "names.csv").string();
    prompts_.queueOpenPanelAnswer(chosen);
    popUp_->f_choosePath(nullptr);
    ASSERT_EQ(prompts_.shownOpenPanels().size(), 1u);
    const platform::OpenPanelRequest& asked = prompts_.shownOpenPanels()[0].request;
    EXPECT_EQ(asked.title, "Choose file");
    EXPECT_EQ(asked.allowedExtensions, (std::vector<std::string>{"xml", "csv"}));
    EXPECT_EQ(asked.directory, base_.string()) << "the folder holding the path";
    EXPECT_EQ(boundPath(), (base_ / "names.csv").string());

    prompts_.queueOpenPanelAnswer({});
    popUp_->f_choosePath(nullptr);
    EXPECT_EQ(text(popUp_->p_path()), (base_ / "names.csv").string()) << "cancelling keeps the path";
    unbind(popUp_.get(), CFSTR("p_path"));
}

TEST(URLToPathTransformer, AFileURLAndItsPathBothWays)
{
    const auto transformer = CFRef<XBURLToPathTransformer*>::adopt(new XBURLToPathTransformer());
    const auto url = CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, CFSTR("/tmp/a.mov"), kCFURLPOSIXPathStyle, false));
    const CFRef<CFTypeRef> path = transformer->transformedValue(url.get());
    EXPECT_EQ(text(static_cast<CFStringRef>(path.get())), "/tmp/a.mov");
    const CFRef<CFTypeRef> back = transformer->reverseTransformedValue(path.get());
    EXPECT_TRUE(back && CFEqual(back.get(), url.get()));
    EXPECT_EQ(transformer->transformedValue(nullptr), nullptr);
    EXPECT_EQ(transformer->reverseTransformedValue(nullptr), nullptr);
}
