#include "platform/appkit/text/paragraph_style.h"

namespace {

constexpr CFTypeID kParagraphStyleTypeID = 0x4E535053;   // 'NSPS'

}  // namespace

bool NSParagraphStyle::isEqual(const NSObject* other) const
{
    const auto* style = dynamic_cast<const NSParagraphStyle*>(other);
    return style && style->alignment_ == alignment_ && style->lineSpacing_ == lineSpacing_ &&
           style->minimumLineHeight_ == minimumLineHeight_ && style->maximumLineHeight_ == maximumLineHeight_;
}

CFTypeID NSParagraphStyle::typeID() const { return kParagraphStyleTypeID; }
