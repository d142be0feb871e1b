#include "core/files/folder_size.h"

#include "platform/appkit/services/file_system.h"
#include "platform/appkit/services/main_queue.h"
#include "platform/cf/string.h"

#include <filesystem>
#include <system_error>
#include <thread>

UInt64 Folder_Size_in_Bytes(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::error_code error;
    UInt64 total = 0;
    for (fs::recursive_directory_iterator it(folder, error), end;
         !error && it != end; it.increment(error)) {
        total += platform::itemSizeFollowingLinks(it->path().string());
    }
    return total;
}

void calculateFolderSize(CFURLRef self, std::function<void(UInt64 bytes)> completion)
{
    if (!self || !completion)
        return;
    const auto path = CFRef<CFStringRef>::adopt(CFURLCopyFileSystemPath(self, kCFURLPOSIXPathStyle));
    std::thread([folder = CFStringToUTF8(path.get()), completion = std::move(completion)]() mutable {
        const UInt64 total = Folder_Size_in_Bytes(folder);
        dispatch_async_main([completion = std::move(completion), total] { completion(total); });
    }).detach();
}
