#include "platform/appkit/text/attributed_string.h"

namespace {

constexpr CFTypeID kTextAttachmentTypeID = 0x4E535441;     // 'NSTA'
constexpr CFTypeID kAttributedStringTypeID = 0x4E534153;   // 'NSAS'
constexpr UniChar kAttachmentCharacter = 0xFFFC;

}  // namespace

CFTypeID NSTextAttachment::typeID() const
{
    return kTextAttachmentTypeID;
}

NSAttributedString* NSAttributedString::newWithAttachment(NSTextAttachment* attachment)
{
    if (!attachment)
        return nullptr;
    auto* string = new NSAttributedString;
    string->string_ = CFRef<CFStringRef>::adopt(CFStringCreateWithCharacters(nullptr, &kAttachmentCharacter, 1));
    string->attachments_.push_back(CFRef<NSTextAttachment*>::retain(attachment));
    return string;
}

NSTextAttachment* NSAttributedString::attachmentAtIndex(CFIndex index) const
{
    if (index < 0 || index >= static_cast<CFIndex>(attachments_.size()))
        return nullptr;
    return attachments_[static_cast<std::size_t>(index)].get();
}

CFTypeID NSAttributedString::typeID() const
{
    return kAttributedStringTypeID;
}
