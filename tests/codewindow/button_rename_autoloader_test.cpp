// The alternate-names autoloader: finding the names file, loading it into buttons, following the
// file's changes through the file watcher with one counted watch per file, and refusing files
// that are not regular small ".csv" files.
#include "codewindow/button_rename_autoloader.h"

#include "codewindow/labels_tree.h"
#include "core/files/well_known_folders.h"
#include "support/environment.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class RenameAutoloader : public testing::Test {
protected:
    RenameAutoloader()
    {
        folder = fs::temp_directory_path() / ("renames-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
        fs::create_directories(folder);
    }
    ~RenameAutoloader() override
    {
        for (CWButton* button : buttons) {
            autoloader().disableAutoloadingForButton(button);
            button->release();
        }
        fs::remove_all(folder);
    }
    static XBCodeWindowButtonRenameAutoloader& autoloader() { return XBCodeWindowButtonRenameAutoloader::sharedAutoloader(); }
    static CFRef<CFURLRef> url(const fs::path& path)
    {
        const auto text = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(path.string()));
        return CFRef<CFURLRef>::adopt(CFURLCreateWithFileSystemPath(nullptr, text.get(), kCFURLPOSIXPathStyle, false));
    }
    static void write(const fs::path& path, const std::string& text)
    {
        const fs::path temporary = path.string() + ".new";
        std::ofstream(temporary, std::ios::binary) << text;
        fs::rename(temporary, path);
    }
    // A button that autoloads from the file, recorded with the document URL.
    CWButton* autoloading(const fs::path& file, CFURLRef documentURL = nullptr)
    {
        CWButton* button = CWButton::init();
        buttons.push_back(button);
        button->setP_autoloadRenamesURL(url(file).get());
        button->setP_autoloadRenames(true);
        autoloader().enableAutoloadingForButton_fromDocumentURL(button, documentURL);
        return button;
    }
    static std::string names(const CWButton* button)
    {
        return button->p_renames() ? CFStringToUTF8(CWLabelsTreeNode::saveToCSVLabelsTreeContents(button->p_renames())) : "";
    }

    static inline int count = 0;
    fs::path folder;
    std::vector<CWButton*> buttons;
};

TEST_F(RenameAutoloader, TwoButtonsFollowTheirFileUntilNeitherWatchesIt)
{
    const fs::path file = folder / "names.csv";
    write(file, "Left,Wide\n,Near");
    CWButton* first = autoloading(file);
    CWButton* second = autoloading(file);
    EXPECT_EQ(names(first), "\"Left\",\"Wide\"\n\"\",\"Near\"") << "loaded at once";

    write(file, "Right");
    EXPECT_TRUE(testsupport::runUntil([&] { return names(first) == "\"Right\"" && names(second) == "\"Right\""; }));

    first->setP_autoloadRenames(false);
    EXPECT_EQ(autoloader().currentlyWatchingURLForButton(first), nullptr);
    write(file, "Centre");
    EXPECT_TRUE(testsupport::runUntil([&] { return names(second) == "\"Centre\""; }))
        << "the other button still watches the file";
    EXPECT_EQ(names(first), "\"Right\"") << "a button that stopped keeps its names";

    write(file, "not,,a\n,tree,");
    testsupport::runUntil([] { return false; }, 0.5);
    EXPECT_EQ(names(second), "\"Centre\"") << "a file that is not a labels tree leaves the names";
}

TEST_F(RenameAutoloader, TheFileIsFoundBesideTheDocumentOrInTheUserDataFolder)
{
    const fs::path documents = folder / "documents";
    fs::create_directories(documents);
    write(documents / "beside.csv", "Beside");
    CWButton* beside = autoloading(folder / "moved" / "beside.csv", url(documents / "Match.CWcode2").get());
    EXPECT_EQ(names(beside), "\"Beside\"");

    const fs::path shared = CFStringToUTF8(
        FILE__Get_path_to_Documents_SubFolder__1103(CFSTR("RavelStone User Data"), CFSTR("code_window")));
    write(fs::path(shared) / "shared-names.csv", "Shared");
    CWButton* inShared = autoloading(folder / "gone" / "shared-names.csv", url(documents / "Match.CWcode2").get());
    EXPECT_EQ(names(inShared), "\"Shared\"");
    fs::remove(fs::path(shared) / "shared-names.csv");

    CWButton* nowhere = autoloading(folder / "nowhere.csv");
    EXPECT_EQ(autoloader().currentlyWatchingURLForButton(nowhere), nullptr);
    EXPECT_EQ(names(nowhere), "");
}

TEST_F(RenameAutoloader, OnlySmallRegularCSVFilesAreRead)
{
    const fs::path fifo = folder / "pipe.csv";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path big = folder / "big.csv";
    write(big, std::string(std::size_t(kMaxRenamesFileBytes) + 1, 'A'));
    const fs::path text = folder / "names.txt";
    write(text, "Left");
    for (const fs::path& path : {fifo, big, text, folder})
        EXPECT_EQ(CFRef<CFArrayRef>::adopt(XBReadRenamesFile(url(path).get())).get(), nullptr) << path;

    const fs::path utf16 = folder / "wide.csv";
    write(utf16, std::string("\xFF\xFE" "A\0" "\xE9\0", 6));
    const auto nodes = CFRef<CFArrayRef>::adopt(XBReadRenamesFile(url(utf16).get()));
    ASSERT_NE(nodes.get(), nullptr);
    EXPECT_EQ(CFStringToUTF8(CWLabelsTreeNode::saveToCSVLabelsTreeContents(nodes.get())), "\"A\u00e9\"");
}

}  // namespace
