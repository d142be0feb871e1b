// Stroke patterns: the dash lengths that a stroke's pattern type stands for, and the list of
// patterns offered to the user in menu order. Patterns never change once made; the default model
// and its patterns live for the process. Main thread only.
#pragma once

#include "drawing/sketchwork/export.h"
#include "platform/appkit/graphics.h"

#include <array>
#include <vector>

// Dash lengths (on, off, …) of a line of width 1.
SKETCHWORK_EXPORT extern const std::array<CGFloat, 2> ZBStrokePatternDashedLengths;
SKETCHWORK_EXPORT extern const std::array<CGFloat, 2> ZBStrokePatternDottedLengths;
SKETCHWORK_EXPORT extern const std::array<CGFloat, 4> ZBStrokePatternDashedDottedLengths;

class SKETCHWORK_EXPORT ZBStrokePattern : public NSObject {
public:
    // Copies count lengths when lengths is given.
    ZBStrokePattern(const CGFloat* lengths, SInt64 count, int patternType);

    int patternType() const { return patternType_; }
    SInt64 patternLengthCount() const { return static_cast<SInt64>(lengths_.size()); }
    // The lengths for a line of the width: each length times the width, except that a length of
    // exactly 1 (a dot) gives the width only when absolute, else stays 1.
    std::vector<CGFloat> newPatternLengthsForWidth_absoluteFlag(CGFloat width, bool absolute) const;
    std::vector<CGFloat> newPatternLengthsForWidth(CGFloat width) const;
    std::vector<CGFloat> newPatternLengthsForAbsoluteWidth(CGFloat width) const;
    // Strokes of the context from now on follow this pattern at the width (absolute lengths).
    void setInContext(CGContextRef context, CGFloat width) const;

    NSString* copyDescription() const override;
    CFTypeID typeID() const override;

private:
    std::vector<CGFloat> lengths_;
    int patternType_;
};

class SKETCHWORK_EXPORT ZBStrokePatternModel : public NSObject {
public:
    // Empty.
    ZBStrokePatternModel() = default;
    // The shared model: solid (0), dashed (1), dotted (3), dashed-dotted (2), in that order.
    static ZBStrokePatternModel* defaultModel();

    std::vector<CFRef<ZBStrokePattern*>>& strokePatterns() { return patterns_; }
    // The first pattern of the type; null when none. Not owned by the caller.
    ZBStrokePattern* strokePatternForType(int type) const;
    // Strokes of the context from now on follow the default model's pattern of the type at the
    // width; nothing for solid lines (type 0), an unknown type or a width not above 0.
    static void setPatternOfType_width_inContext(int type, CGFloat width, CGContextRef context);

    CFTypeID typeID() const override;

private:
    std::vector<CFRef<ZBStrokePattern*>> patterns_;
};
