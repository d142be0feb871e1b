#include "platform/media/status_names.h"

#include "platform/media/export/export_settings.h"
#include "platform/media/movie.h"
#include "platform/media/movie_files.h"
#include "platform/media/export/movie_flatten.h"
#include "platform/media/text_media.h"
#include "platform/toolbox/files.h"
#include "platform/toolbox/memory.h"

#include <utility>

namespace {

constexpr std::pair<OSStatus, const char*> kStatusNames[] = {
    {noErr, "noErr"},
    {dskFulErr, "dskFulErr"},
    {nsvErr, "nsvErr"},
    {ioErr, "ioErr"},
    {bdNamErr, "bdNamErr"},
    {fnfErr, "fnfErr"},
    {wPrErr, "wPrErr"},
    {dupFNErr, "dupFNErr"},
    {paramErr, "paramErr"},
    {badFileNumberErr, "badFileNumberErr"},
    {memFullErr, "memFullErr"},
    {nilHandleErr, "nilHandleErr"},
    {memSCErr, "memSCErr"},
    {dirNFErr, "dirNFErr"},
    {platform::media::flattenCancelledErr, "userCanceledErr"},
    {notAFileErr, "notAFileErr"},
    {errFSNotAFolder, "errFSNotAFolder"},
    {errFSNoMoreItems, "errFSNoMoreItems"},
    {errFSAttributeNotSupported, "errFSAttributeNotSupported"},
    {couldNotResolveDataRef, "couldNotResolveDataRef"},
    {invalidMedia, "invalidMedia"},
    {invalidTrack, "invalidTrack"},
    {invalidMovie, "invalidMovie"},
    {invalidTime, "invalidTime"},
    {userDataItemNotFound, "userDataItemNotFound"},
    {noMovieFound, "noMovieFound"},
    {platform::media::movieNeedsEncodingErr, "movieNeedsEncodingErr"},
    {platform::media::movieEncodingFailedErr, "movieEncodingFailedErr"},
    {platform::media::invalidExportSettingsErr, "invalidExportSettingsErr"},
    {afpAccessDenied, "afpAccessDenied"},
};

}  // namespace

const char* GetMacOSStatusErrorString(OSStatus status)
{
    for (const auto& [code, name] : kStatusNames)
        if (code == status)
            return name;
    return "";
}
