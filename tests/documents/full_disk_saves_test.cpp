// Saves on a disk that is full: the old file stays as it was and the user is told once per save.
// The disks are small file systems mounted for the test; it runs apart, in a mount namespace of
// its own (QUILL_PRIVATE_MOUNTS), and is skipped where none can be made.
#include "analysis/matrix/matrix_organiser.h"
#include "platform/appkit/services/user_defaults.h"
#include "platform/security/keychain.h"
#include "remote/outbound_connections.h"
#include "remote/saved_connections.h"
#include "support/environment.h"
#include "support/save_failure_log.h"
#include "ui/preferences/preference_store.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

using Prefs = Quillmatch_Preferences;

std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FullDisk : public testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("QUILL_PRIVATE_MOUNTS"))
            GTEST_SKIP() << "mounts small disks only in a mount namespace of its own";
        ASSERT_EQ(mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr), 0);
        testsupport::scriptedPrompts().reset();
    }
    void TearDown() override
    {
        for (const fs::path& disk : disks_)
            umount(disk.c_str());
    }

    // A disk of the size mounted over the folder (made when missing), private to this user.
    void mountDisk(const fs::path& folder, const char* size)
    {
        fs::create_directories(folder);
        const std::string options = std::string("size=") + size + ",mode=0700";
        ASSERT_EQ(mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()), 0) << folder;
        disks_.push_back(folder);
    }

    // Fills the disk that holds the folder to its last byte.
    static void fill(const fs::path& folder)
    {
        std::ofstream filler(folder / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), block.size()))
            filler.flush();
    }

    // The alerts shown since the test began.
    static std::vector<std::string> alerts()
    {
        std::vector<std::string> texts;
        for (const auto& shown : testsupport::scriptedPrompts().shown())
            texts.push_back(shown.alert.messageText);
        return texts;
    }

    std::vector<fs::path> disks_;
};

TEST_F(FullDisk, TheCodeMatrixOrganiserKeepsItsOldFileAndSaysSo)
{
    const fs::path disk = fs::temp_directory_path() / ("qm_full_organiser_" + std::to_string(getpid()));
    mountDisk(disk, "64k");
    const std::string path = (disk / "Plan").string();
    Code_Matrix_Organiser_V3_class__ organiser;
    organiser.Add_Row_With_Head_Label("Pass", 1);
    ASSERT_EQ(organiser.Save_To_File(path), 0);
    const std::string old = readBytes(path);

    for (int row = 1; row <= 9000; ++row)
        organiser.Add_Row_With_Head_Label("Label " + std::to_string(row), 1);
    organiser.modified = 1;
    EXPECT_EQ(organiser.Save_To_File(path), -1);
    EXPECT_EQ(readBytes(path), old);
    EXPECT_EQ(organiser.modified, 1);
    EXPECT_EQ(alerts(), std::vector<std::string>{"Could not save this file correctly."});
    EXPECT_EQ(std::distance(fs::directory_iterator(disk), fs::directory_iterator()), 1) << "nothing left beside it";
    fs::remove_all(disk / "Plan");
}

class FullPreferencesDisk : public FullDisk {
protected:
    void SetUp() override
    {
        FullDisk::SetUp();
        if (IsSkipped())
            return;
        platform::setKeychain(&keychain_);
        folder_ = platform::preferencesFolder();
        ASSERT_FALSE(folder_.empty());
        Prefs::discardShared();
        mountDisk(folder_, "1m");
    }
    void TearDown() override
    {
        Prefs::discardShared();
        platform::setKeychain(nullptr);
        FullDisk::TearDown();
    }

    platform::InMemoryKeychain keychain_;
    fs::path folder_;
};

TEST_F(FullPreferencesDisk, PreferencesThatCannotBeSavedAreToldOncePerSave)
{
    Prefs* store = Prefs::sharedQuillmatch_Preferences();
    store->writePanesLeftBySetUp();
    ASSERT_TRUE(fs::exists(folder_ / "Movies_preferences.plist"));
    const std::string old = readBytes(folder_ / "Movies_preferences.plist");
    fill(folder_);

    // Two panes changed: one message for the save, naming the first file and why.
    Prefs::setInteger_forPane_withKey_withInteger(CFSTR("Movies"), CFSTR("Limit_chapter_track_text_to_amount"), 99);
    Prefs::setInteger_forPane_withKey_withInteger(CFSTR("General"), CFSTR("full_screen_output_index"), 3);
    store->save_preferences_dictionaries();
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_NE(alerts()[0].find("_preferences.plist' could not be saved: disk full. Its previous version is unchanged."),
              std::string::npos)
        << alerts()[0];
    EXPECT_EQ(readBytes(folder_ / "Movies_preferences.plist"), old);

    store->save_preferences_dictionaries();
    EXPECT_EQ(alerts().size(), 2u) << "each failing save is told";

    fs::remove(folder_ / "filler");
    store->save_preferences_dictionaries();
    EXPECT_EQ(alerts().size(), 2u) << "a save that works says nothing";
    EXPECT_NE(readBytes(folder_ / "Movies_preferences.plist"), old);
}

TEST_F(FullPreferencesDisk, ConnectionsThatCannotBeSavedAreTold)
{
    COMM__connections& list = COMM__client_connections();
    list.add_connection("10.0.0.2", 9093, "", 1.5, true, false);
    COMM__saveConnections();
    EXPECT_TRUE(alerts().empty());
    const std::string old = readBytes(folder_ / platform::kUserDefaultsFileName);
    fill(folder_);

    list.add_connection("10.0.0.3", 9094, "", 2, false, false);
    const testsupport::SaveFailureLog log;
    COMM__saveConnections();
    EXPECT_EQ(alerts(), std::vector<std::string>{
                            "The file 'UserDefaults.plist' could not be saved: disk full. Its previous version is unchanged."});
    EXPECT_EQ(readBytes(folder_ / platform::kUserDefaultsFileName), old);
    // The user defaults' writer logs the failed save with the file's place.
    const std::vector<std::string> errors = log.errors();
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors[0], (folder_ / platform::kUserDefaultsFileName).string() + " could not be saved: " + std::strerror(ENOSPC));

    while (list.num_connections() > 0)
        list.remove_connection_id(list.get_id(0));
    fs::remove(folder_ / "filler");
    NSUserDefaults::standardUserDefaults()->removePersistentDomain();
}

}  // namespace
