#include "movie/digit_display.h"

#include <map>

namespace {

// A stroke break in the point lists.
constexpr CGPoint kBreak{-1, -1};

using Points = std::vector<CGPoint>;

const std::map<UniChar, Points>& characterTable()
{
    static const std::map<UniChar, Points> table = {
        {'+', {{0.1, 0.5}, {0.9, 0.5}, kBreak, {0.5, 0.2}, {0.5, 0.8}}},
        {'-', {{0.1, 0.5}, {0.9, 0.5}}},
        {'.', {{0.5, 0}, {0.5, 0.05}}},
        {'0', {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}}},
        {'1', {{0.5, 0}, {0.5, 1}}},
        {'2', {{0, 1}, {1, 1}, {1, 0.5}, {0, 0.5}, {0, 0}, {1, 0}}},
        {'3', {{0, 1}, {1, 1}, {1, 0.5}, {0.05, 0.5}, kBreak, {1, 0.5}, {1, 0}, {0, 0}}},
        {'4', {{0, 1}, {0, 0.5}, {1, 0.5}, {1, 1}, kBreak, {1, 1}, {1, 0}}},
        {'5', {{1, 1}, {0, 1}, {0, 0.5}, {1, 0.5}, {1, 0}, {0, 0}}},
        {'6', {{1, 1}, {0, 1}, {0, 0.5}, {1, 0.5}, {1, 0}, {0, 0}, {0, 0.5}}},
        {'7', {{0, 1}, {1, 1}, {1, 0}}},
        {'8', {{0.5, 0.5}, {0, 0.5}, {0, 1}, {1, 1}, {1, 0.5}, {0, 0.5}, {0, 0}, {1, 0}, {1, 1}}},
        {'9', {{1, 0.5}, {0, 0.5}, {0, 1}, {1, 1}, {1, 0}, {0, 0}}},
        {':', {{0.5, 0}, {0.5, 0.05}, kBreak, {0.5, 0.75}, {0.5, 0.8}}},
    };
    return table;
}

bool isBreak(const CGPoint& p)
{
    return p.x == kBreak.x && p.y == kBreak.y;
}

bool closeUp(UniChar character)
{
    return character == '.' || character == ':';
}

}  // namespace

std::vector<std::vector<CGPoint>> DIGITAL_NUMBER_DISPLAY__Character_Strokes(UniChar character, double lineWidth,
                                                                           CGRect cell, double slant)
{
    std::vector<std::vector<CGPoint>> strokes;
    const auto found = characterTable().find(character);
    const double w = cell.size.width;
    const double h = cell.size.height;
    if (found == characterTable().end() || w <= 0 || h <= 0)
        return strokes;
    const double r = lineWidth / 2;
    const double rUp = r * w / h;
    strokes.emplace_back();
    for (const CGPoint& p : found->second) {
        if (isBreak(p)) {
            strokes.emplace_back();
            continue;
        }
        const double y = (p.y * (1 - 2 * rUp) + rUp) * h / w;   // in cell widths
        const double x = p.x * (1 - 2 * r) + r + slant * y;
        strokes.back().push_back(CGPoint{cell.origin.x + x * w, cell.origin.y + y * w});
    }
    return strokes;
}

std::vector<CGRect> DIGITAL_NUMBER_DISPLAY__Character_Cells(CFStringRef text, double gap, CGRect cell)
{
    std::vector<CGRect> cells;
    if (!text)
        return cells;
    const double w = cell.size.width;
    const double closer = w * gap / 1.1;
    for (CFIndex i = 0; i < CFStringGetLength(text); ++i) {
        const UniChar character = CFStringGetCharacterAtIndex(text, i);
        if (closeUp(character))
            cell.origin.x -= closer;
        cells.push_back(cell);
        cell.origin.x += (1 + gap) * w;
        if (closeUp(character))
            cell.origin.x -= closer;
    }
    return cells;
}

SInt32 DIGITAL_NUMBER_DISPLAY__Draw_CHARACTER_v2(CGContextRef context, UniChar character, double lineWidth, CGRect cell,
                                                double slant)
{
    const auto strokes = DIGITAL_NUMBER_DISPLAY__Character_Strokes(character, lineWidth, cell, slant);
    if (strokes.empty())
        return 0;
    CGContextSaveGState(context);
    CGContextSetLineWidth(context, lineWidth * cell.size.width);
    CGContextSetLineCap(context, kCGLineCapRound);
    CGContextSetLineJoin(context, kCGLineJoinRound);
    CGContextBeginPath(context);
    for (const auto& stroke : strokes) {
        if (stroke.empty())
            continue;
        CGContextMoveToPoint(context, stroke.front().x, stroke.front().y);
        for (size_t i = 1; i < stroke.size(); ++i)
            CGContextAddLineToPoint(context, stroke[i].x, stroke[i].y);
    }
    CGContextStrokePath(context);
    CGContextRestoreGState(context);
    return 0;
}

SInt32 DIGITAL_NUMBER_DISPLAY__Draw_STRING_v3__805(CGContextRef context, CFStringRef text, double gap, double lineWidth,
                                                  CGRect cell, double slant)
{
    const std::vector<CGRect> cells = DIGITAL_NUMBER_DISPLAY__Character_Cells(text, gap, cell);
    for (size_t i = 0; i < cells.size(); ++i)
        DIGITAL_NUMBER_DISPLAY__Draw_CHARACTER_v2(context, CFStringGetCharacterAtIndex(text, static_cast<CFIndex>(i)),
                                                  lineWidth, cells[i], slant);
    return 0;
}
