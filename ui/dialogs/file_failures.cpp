#include "ui/dialogs/file_failures.h"

#include "core/files/file_refusals.h"
#include "core/text/translation.h"
#include "platform/appkit/services/file_data.h"
#include "platform/cf/developer_log.h"
#include "platform/saving/link_target.h"
#include "platform/toolbox/files.h"
#include "ui/dialogs/alerts.h"
#include "ui/dialogs/messages.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>

namespace {

CFRef<CFStringRef> translated(CFStringRef english)
{
    return CFRef<CFStringRef>::retain(KQTranslate(english, nullptr));
}

constexpr ConstStr255Param kNotSavedMessage = PSTR("The file '**1**' could not be saved: **2**. Its previous version is unchanged.");

// The translated message with the file's name as insert 1 and the reason as insert 2.
CFRef<CFMutableStringRef> filled(ConstStr255Param english, const std::string& path, CFStringRef reason)
{
    const auto name = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(std::filesystem::path(path).filename().string()));
    auto text = CFRef<CFMutableStringRef>::adopt(TRANSLATE_v2__MESSAGE_mut(english));
    Set_Message_Insert(g_Msg_REPLACE_1_cfMut, name.get());
    Set_Message_Insert(g_Msg_REPLACE_2_cfMut, reason);
    Replace_Message_Inserts_for_cfStr(text.get());
    return text;
}

void tell(ConstStr255Param english, const std::string& path, CFStringRef reason)
{
    Msg_cf(filled(english, path, reason).get());
}

// The notices shown for files written again and again, by path.
std::map<std::string, int>& savingNotices()
{
    static std::map<std::string, int> notices;
    return notices;
}

// A message made from the path and the translated English text that says why.
void tell(CFStringRef (*make)(const std::string&, CFStringRef), const std::string& path, ConstStr255Param why)
{
    const auto reason = CFRef<CFStringRef>::adopt(TRANSLATE_v2__MESSAGE(why));
    Msg(CFRef<CFStringRef>::adopt(make(path, reason.get())).get());
}

// Why a save through the symbolic link at path cannot be made, whatever its writer found; nothing
// when path is no link or its file can be replaced as far as the link goes.
CFRef<CFStringRef> linkReason(const std::string& path)
{
    const platform::saving::LinkTarget followed = platform::saving::followLinks(path);
    if (!followed.linked && followed.error == 0)
        return {};
    const auto withPath = [](CFStringRef english, const std::string& where) {
        const auto format = translated(english);
        const auto place = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(where));
        return CFRef<CFStringRef>::adopt(CFStringCreateWithFormat(nullptr, nullptr, format.get(), place.get()));
    };
    if (followed.error == ELOOP)
        return translated(CFSTR("its symbolic links lead round in a circle"));
    if (followed.error == ENOENT)
        return withPath(CFSTR("its symbolic link leads to \"%@\", which does not exist"), followed.path);
    if (followed.error != 0)
        return File_Error_Reason(followed.error);
    if (!platform::saving::endFolderWritable(followed))
        return withPath(CFSTR("its symbolic link leads into the folder \"%@\", which cannot be written"),
                        std::filesystem::path(followed.path).parent_path().string());
    return {};
}

// The reason to tell for a failed save of path: the link's when a link stood in the way.
CFRef<CFStringRef> saveReason(const std::string& path, CFStringRef reason)
{
    auto link = linkReason(path);
    return link ? link : CFRef<CFStringRef>::retain(reason);
}

}  // namespace

CFRef<CFStringRef> File_Error_Reason(int error_number)
{
    switch (error_number) {
    case ENOSPC:
    case EDQUOT:
        return translated(CFSTR("disk full"));
    case EACCES:
    case EPERM:
        return translated(CFSTR("permission denied"));
    case EROFS:
        return translated(CFSTR("the disk is read-only"));
    case ENOENT:
    case ENOTDIR:
        return translated(CFSTR("the file or its folder does not exist"));
    case EISDIR:
        return translated(CFSTR("it is a folder"));
    case ENAMETOOLONG:
        return translated(CFSTR("the name is too long"));
    case EFBIG:
        return translated(CFSTR("the file is too large"));
    default:
        return CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(std::strerror(error_number)));
    }
}

CFRef<CFStringRef> File_OSErr_Reason(OSErr code)
{
    switch (code) {
    case dskFulErr:
        return File_Error_Reason(ENOSPC);
    case afpAccessDenied:
        return File_Error_Reason(EACCES);
    case wPrErr:
        return File_Error_Reason(EROFS);
    case fnfErr:
    case dirNFErr:
        return File_Error_Reason(ENOENT);
    case bdNamErr:
        return File_Error_Reason(ENAMETOOLONG);
    default:
        return File_Error_Reason(EIO);
    }
}

CFRef<CFStringRef> File_Damaged_Reason(const char* what)
{
    const auto english = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(what));
    const auto format = translated(CFSTR("damaged: %@"));
    return CFRef<CFStringRef>::adopt(CFStringCreateWithFormat(nullptr, nullptr, format.get(), KQTranslate(english.get(), nullptr)));
}

void Tell_File_Not_Opened(const std::string& path, CFStringRef reason)
{
    tell(PSTR("The file '**1**' could not be opened: **2**."), path, reason);
}

void Tell_File_Not_Opened(const std::string& path, ConstStr255Param why)
{
    tell(FILE__Copy_Cannot_Open_Message, path, why);
}

void Tell_File_Opened_In_Part(const std::string& path, ConstStr255Param why)
{
    tell(FILE__Copy_Opened_In_Part_Message, path, why);
}

void Tell_File_Opened_In_Part(const std::string& path, std::span<const FilePartRead> parts)
{
    if (const auto message = CFRef<CFStringRef>::adopt(FILE__Copy_Opened_In_Part_Message(path, parts)))
        Msg(message.get());
}

bool Ask_Replace_File_Opened_In_Part(const std::string& path)
{
    return Msg_cf(kMsgKindYesNo, CFRef<CFStringRef>::adopt(FILE__Copy_Replace_Opened_In_Part_Question(path)).get()) == 1;
}

void Tell_File_Not_Saved(const std::string& path, CFStringRef given)
{
    const auto reason = saveReason(path, given);
    platform::logSaveFailure(path, CFStringToUTF8(reason.get()));
    tell(kNotSavedMessage, path, reason.get());
}

bool Tell_Link_Not_Followed(const std::string& path)
{
    const auto reason = linkReason(path);
    if (reason)
        Tell_File_Not_Saved(path, reason.get());
    return bool(reason);
}

void Notice_File_Not_Saved(const std::string& path, CFStringRef given)
{
    if (savingNotices().contains(path))
        return;
    const auto reason = saveReason(path, given);
    platform::logSaveFailure(path, CFStringToUTF8(reason.get()));
    platform::Alert notice;
    notice.messageText = CFStringToUTF8(filled(kNotSavedMessage, path, reason.get()).get());
    savingNotices()[path] = platform::prompts().beginNotice(notice);
}

bool Write_File_Noticing_Failure(CFDataRef data, const std::string& path)
{
    int failure = 0;
    const bool saved = platform::writeDataToFileAtomically(data, path, &failure);
    Notice_File_Save_Outcome(path, saved, failure);
    return saved;
}

void Notice_File_Save_Outcome(const std::string& path, bool saved, int failure)
{
    if (saved)
        Notice_File_Saved(path);
    else
        Notice_File_Not_Saved(path, File_Error_Reason(failure).get());
}

void Notice_File_Saved(const std::string& path)
{
    const auto shown = savingNotices().find(path);
    if (shown == savingNotices().end())
        return;
    platform::prompts().endNotice(shown->second);
    savingNotices().erase(shown);
}
