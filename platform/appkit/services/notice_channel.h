// The private channel between our process and a child it started: the launcher gives the child
// one end of a socket pair as file descriptor kNoticeChannelDescriptor and names it in the
// environment variable kNoticeChannelVariable; the child's distributed notices travel over it as
// frames (4-byte big-endian length, then a binary property list {"name", "userInfo"}).
// Used by the distributed notification centre and the child-process launcher only.
#pragma once

#include "platform/cf/dictionary.h"
#include "platform/cf/string.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace platform {

inline constexpr const char* kNoticeChannelVariable = "QUILL_NOTICE_FD";
inline constexpr int kNoticeChannelDescriptor = 3;
inline constexpr std::size_t kNoticeFrameMaxBytes = 1024 * 1024;

// The frame of a notice, length prefix included; none when userInfo is no property list or the
// frame would exceed kNoticeFrameMaxBytes.
std::optional<std::vector<UInt8>> encodeNoticeFrame(CFStringRef name, CFDictionaryRef userInfo);
// The payload (without the prefix) of a frame, with its name and userInfo (null when absent);
// none for a malformed payload.
struct DecodedNotice {
    CFRef<CFStringRef> name;
    CFRef<CFDictionaryRef> userInfo;
};
std::optional<DecodedNotice> decodeNoticePayload(const UInt8* bytes, std::size_t length);

// Splits a byte stream into frames. feed() returns false once the stream is broken (a frame
// larger than the bound, or one that does not decode); the reader then ignores further bytes.
class NoticeFrameReader {
public:
    using Handler = std::function<void(DecodedNotice&&)>;
    explicit NoticeFrameReader(Handler handler) : handler_(std::move(handler)) {}
    bool feed(const UInt8* bytes, std::size_t length);

private:
    Handler handler_;
    std::vector<UInt8> pending_;
    bool broken_ = false;
};

// The descriptor named by kNoticeChannelVariable when it is open in this process; -1 otherwise.
int inheritedNoticeChannel();

// Hands a notice that came from one of our children over its channel to the distributed centre's
// observers. Main thread.
void deliverNoticeFromChild(DecodedNotice&& notice);

}  // namespace platform
