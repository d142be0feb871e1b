// The paragraph attributes of a text: alignment (NSLeftTextAlignment and its kin), spacing between
// lines and the least and greatest line height (0: none). Held in attribute dictionaries under
// NSParagraphStyleAttributeName. Any thread.
#pragma once

#include "platform/appkit/text/font_metrics.h"
#include "platform/cf/base.h"

class NSParagraphStyle : public NSObject {
public:
    // Left aligned, no spacing, no line height limits.
    NSParagraphStyle() = default;

    UInt64 alignment() const { return alignment_; }
    void setAlignment(UInt64 alignment) { alignment_ = alignment; }
    CGFloat lineSpacing() const { return lineSpacing_; }
    void setLineSpacing(CGFloat spacing) { lineSpacing_ = spacing; }
    CGFloat minimumLineHeight() const { return minimumLineHeight_; }
    void setMinimumLineHeight(CGFloat height) { minimumLineHeight_ = height; }
    CGFloat maximumLineHeight() const { return maximumLineHeight_; }
    void setMaximumLineHeight(CGFloat height) { maximumLineHeight_ = height; }

    bool isEqual(const NSObject* other) const override;
    CFTypeID typeID() const override;

private:
    UInt64 alignment_ = NSLeftTextAlignment;
    CGFloat lineSpacing_ = 0;
    CGFloat minimumLineHeight_ = 0;
    CGFloat maximumLineHeight_ = 0;
};
