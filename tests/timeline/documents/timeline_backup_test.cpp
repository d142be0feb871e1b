// Backups of timeline files: whole copies or none, and nothing left behind by a copy that failed
// or by a process that was killed while copying.
#include "timeline/documents/timeline_backup.h"

#include "core/files_test_folder.h"

#include <signal.h>
#include <sys/resource.h>

#include <cstdlib>
#include <vector>

namespace {

using namespace files_test;

// Files larger than the limit cannot be written while the object lives (as on a full disk).
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limited = previous_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
        previousHandler_ = signal(SIGXFSZ, SIG_IGN);
    }
    ~ScopedFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &previous_);
        signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit previous_{};
    sighandler_t previousHandler_ = SIG_DFL;
};

class TimelineBackup : public testing::Test {
protected:
    TimelineBackup() { fs::remove_all(backups); }
    ~TimelineBackup() override { fs::remove_all(backups); }

    SInt32 backUp(const fs::path& file)
    {
        const FSRef parent = refOf(file.parent_path());
        return PACKAGE__Backup_Timeline_and_Movie_reference(&parent, CFURLGetString(fileURL(file)));
    }

    std::vector<fs::path> backupFiles() const
    {
        std::vector<fs::path> files;
        std::error_code error;
        for (const auto& item : fs::directory_iterator(backups, error))
            files.push_back(item.path());
        return files;
    }

    TemporaryFolder temp;
    const fs::path backups = fs::path(std::getenv("XDG_DATA_HOME")) / "Quillmatch" / "Backups" / "BACKUP folder";
};

TEST_F(TimelineBackup, ABackupIsAWholeCopyWithTheFilesPermissions)
{
    const fs::path file = temp.file("Match.TLcodes", std::string(100'000, 'x'));
    chmod(file.c_str(), 0600);
    ASSERT_EQ(backUp(file), 0);
    const std::vector<fs::path> files = backupFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(files[0].filename().string().starts_with("Match "));
    EXPECT_EQ(files[0].extension(), ".TLcodes");
    EXPECT_TRUE(contentsOf(files[0]) == contentsOf(file));
    EXPECT_EQ(permissionsOf(files[0]), 0600u);
}

TEST_F(TimelineBackup, ACopyThatFailsLeavesNoBackup)
{
    const fs::path file = temp.file("Match.TLcodes", std::string(100'000, 'x'));
    fs::create_directories(backups);
    {
        ScopedFileSizeLimit full(10'000);
        EXPECT_EQ(backUp(file), -1);
    }
    EXPECT_TRUE(backupFiles().empty());
}

TEST_F(TimelineBackup, CopiesOfKilledBackupsAreRemovedAtTheNextBackup)
{
    fs::create_directories(backups);
    const fs::path stale =
        backups / (".Match 2020-01-01 10-00-00.TLcodes." + std::to_string(endedProcessId()) + ".0.part");
    std::ofstream(stale) << "half";

    ASSERT_EQ(backUp(temp.file("Match.TLcodes", "whole")), 0);
    const std::vector<fs::path> files = backupFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(contentsOf(files[0]), "whole");
}

}  // namespace
