#include "drawing/sketchwork/stroke_pattern.h"

namespace {

constexpr CFTypeID kStrokePatternTypeID = 0x5A425350;        // 'ZBSP'
constexpr CFTypeID kStrokePatternModelTypeID = 0x5A42534D;   // 'ZBSM'

enum PatternType : int { kSolid = 0, kDashed = 1, kDashedDotted = 2, kDotted = 3 };

template <std::size_t N>
CFRef<ZBStrokePattern*> makePattern(const std::array<CGFloat, N>& lengths, int type)
{
    return CFRef<ZBStrokePattern*>::adopt(new ZBStrokePattern(lengths.data(), N, type));
}

}  // namespace

const std::array<CGFloat, 2> ZBStrokePatternDashedLengths{5, 5};
const std::array<CGFloat, 2> ZBStrokePatternDottedLengths{1, 5};
const std::array<CGFloat, 4> ZBStrokePatternDashedDottedLengths{10, 3, 1, 3};

ZBStrokePattern::ZBStrokePattern(const CGFloat* lengths, SInt64 count, int patternType)
    : lengths_(lengths ? std::vector<CGFloat>(lengths, lengths + std::max<SInt64>(count, 0)) : std::vector<CGFloat>{}),
      patternType_(patternType)
{
}

std::vector<CGFloat> ZBStrokePattern::newPatternLengthsForWidth_absoluteFlag(CGFloat width, bool absolute) const
{
    std::vector<CGFloat> result;
    result.reserve(lengths_.size());
    for (CGFloat length : lengths_)
        result.push_back(length == 1 && !absolute ? 1 : length * width);
    return result;
}

std::vector<CGFloat> ZBStrokePattern::newPatternLengthsForWidth(CGFloat width) const
{
    return newPatternLengthsForWidth_absoluteFlag(width, false);
}

std::vector<CGFloat> ZBStrokePattern::newPatternLengthsForAbsoluteWidth(CGFloat width) const
{
    return newPatternLengthsForWidth_absoluteFlag(width, true);
}

void ZBStrokePattern::setInContext(CGContextRef context, CGFloat width) const
{
    const std::vector<CGFloat> lengths = newPatternLengthsForAbsoluteWidth(width);
    CGContextSetLineDash(context, 0, lengths.data(), lengths.size());
}

NSString* ZBStrokePattern::copyDescription() const
{
    CFRef<CFStringRef> base = CFRef<CFStringRef>::adopt(NSObject::copyDescription());
    CFMutableStringRef text = CFStringCreateMutableCopy(nullptr, 0, base.get());
    CFStringAppend(text, CFSTR(", {\n"));
    for (std::size_t index = 0; index < lengths_.size(); ++index) {
        CFRef<CFStringRef> line = CFRef<CFStringRef>::adopt(CFStringCreateWithFormat(
            nullptr, nullptr, CFSTR("lenghts[%ld] = %f\n"), static_cast<long>(index), lengths_[index]));
        CFStringAppend(text, line.get());
    }
    CFStringAppend(text, CFSTR("}"));
    return const_cast<NSString*>(static_cast<CFStringRef>(text));
}

CFTypeID ZBStrokePattern::typeID() const { return kStrokePatternTypeID; }

ZBStrokePatternModel* ZBStrokePatternModel::defaultModel()
{
    static ZBStrokePatternModel* const model = [] {
        auto* made = new ZBStrokePatternModel();
        made->patterns_.push_back(CFRef<ZBStrokePattern*>::adopt(new ZBStrokePattern(nullptr, 0, kSolid)));
        made->patterns_.push_back(makePattern(ZBStrokePatternDashedLengths, kDashed));
        made->patterns_.push_back(makePattern(ZBStrokePatternDottedLengths, kDotted));
        made->patterns_.push_back(makePattern(ZBStrokePatternDashedDottedLengths, kDashedDotted));
        return made;
    }();
    return model;
}

ZBStrokePattern* ZBStrokePatternModel::strokePatternForType(int type) const
{
    for (const CFRef<ZBStrokePattern*>& pattern : patterns_)
        if (pattern->patternType() == type)
            return pattern.get();
    return nullptr;
}

CFTypeID ZBStrokePatternModel::typeID() const { return kStrokePatternModelTypeID; }

void ZBStrokePatternModel::setPatternOfType_width_inContext(int type, CGFloat width, CGContextRef context)
{
    if (type == 0 || !(width > 0))
        return;
    if (const ZBStrokePattern* pattern = defaultModel()->strokePatternForType(type))
        pattern->setInContext(context, width);
}
