#include "output_sections.h"

#include "core/resource_pictures.h"
#include "platform/cf/string.h"

#include <algorithm>
#include <cmath>

namespace {

void setColour(CGContextRef context, const RGBColor& colour)
{
    CGContextSetRGBFillColor(context, colour.red / 65535.0, colour.green / 65535.0, colour.blue / 65535.0, 1);
    CGContextSetRGBStrokeColor(context, colour.red / 65535.0, colour.green / 65535.0, colour.blue / 65535.0, 1);
}

struct Replay {
    CGContextRef context;
    CGFloat left;
    CGFloat top;

    CGPoint at(Point p) const { return CGPointMake(left + p.h, top - p.v); }

    void operator()(const OutputPicture::Text& item) const
    {
        setColour(context, item.colour);
        CGContextShowTextAtPoint(context, item.text.get(), item.style, at(item.baseline));
    }
    void operator()(const OutputPicture::Line& item) const
    {
        setColour(context, item.colour);
        CGContextSetLineWidth(context, item.penSize);
        CGContextBeginPath(context);
        CGContextMoveToPoint(context, at(item.from).x, at(item.from).y);
        CGContextAddLineToPoint(context, at(item.to).x, at(item.to).y);
        CGContextStrokePath(context);
        CGContextSetLineWidth(context, 1);
    }
    void operator()(const OutputPicture::Frame& item) const
    {
        setColour(context, item.colour);
        const Rect& r = item.rect;
        CGContextStrokeRect(context, CGRectMake(left + r.left + 0.5, top - r.bottom + 0.5, r.right - r.left - 1, r.bottom - r.top - 1));
    }
    void operator()(const OutputPicture::Picture& item) const
    {
        Rect box;
        QDX_Draw_Picture(static_cast<SInt16>(std::lround(left + item.top_left.h)), item.top_left.v, item.id, context,
                         top, box);
    }
};

// How many times size fits into length, rounded up; at least 1.
SInt32 piecesOf(SInt32 length, SInt32 size)
{
    return std::max<SInt32>(1, (length + size - 1) / size);
}

}  // namespace

void Draw_Output_Picture(CGContextRef context, const OutputPicture& picture, CGFloat left, CGFloat top)
{
    CGContextSaveGState(context);
    const Replay replay{context, left, top};
    for (const auto& item : picture.items)
        std::visit(replay, item);
    CGContextRestoreGState(context);
}

void OutputPen::moveTo(SInt16 h, SInt16 v)
{
    pen_ = {v, h};
}

void OutputPen::moveLines(double lines, SInt16 margin)
{
    pen_ = {static_cast<SInt16>(pen_.v + std::lround(lines * lineHeight())), margin};
}

SInt16 OutputPen::lineHeight() const
{
    return static_cast<SInt16>(std::lround(style_.fontSize * 1.3));
}

SInt16 OutputPen::textWidth(CFStringRef text) const
{
    return static_cast<SInt16>(std::ceil(CGTextMeasure(text, style_).width));
}

void OutputPen::drawText(CFStringRef text)
{
    if (!text)
        return;
    section_.picture.items.emplace_back(OutputPicture::Text{pen_, CFRef<CFStringRef>::retain(text), style_, colour_});
    pen_.h = static_cast<SInt16>(pen_.h + textWidth(text));
    updateExtent();
}

void OutputPen::drawTextClipped(CFStringRef text, SInt16 width)
{
    if (!text || textWidth(text) <= width) {
        drawText(text);
        return;
    }
    CFIndex length = CFStringGetLength(text);
    CFRef<CFStringRef> cut;
    do {
        --length;
        const auto head = CFRef<CFStringRef>::adopt(CFStringCreateWithSubstring(nullptr, text, CFRangeMake(0, length)));
        cut = CFRef<CFStringRef>::adopt(CFStringCreateWithUTF8(CFStringToUTF8(head.get()) + "\u2026"));
    } while (length > 0 && textWidth(cut.get()) > width);
    drawText(cut.get());
}

void OutputPen::frameRect(const Rect& rect)
{
    section_.picture.items.emplace_back(OutputPicture::Frame{rect, colour_});
}

void OutputPen::lineTo(SInt16 h, SInt16 v, SInt16 penSize)
{
    section_.picture.items.emplace_back(OutputPicture::Line{pen_, {v, h}, penSize, colour_});
    pen_ = {v, h};
    updateExtent();
}

void OutputPen::updateExtent()
{
    section_.extent.bottom = std::max<SInt16>(section_.extent.bottom, static_cast<SInt16>(pen_.v + lineHeight() / 3));
    section_.extent.right = std::max(section_.extent.right, pen_.h);
}

OutputTableCell Output_Table_Cell_At(const std::vector<OutputSection>& sections, Point where)
{
    OutputTableCell answer;
    for (std::size_t n = 0; n < sections.size(); ++n) {
        const OutputSection& section = sections[n];
        if (where.v < section.top || where.v >= section.top + section.height())
            continue;
        answer.section = static_cast<SInt32>(n + 1);
        answer.type = section.type;
        if (section.type < kOutputSectionCodeMatrixTable || section.type > kOutputSectionOrganisedCodeMatrixTable ||
            section.columns < 1 || section.rows < 1)
            return answer;
        const Rect& table = section.table_rect;
        const SInt32 top = section.top + table.top;
        const SInt32 column_width = (table.right - table.left) / section.columns;
        const SInt32 row_height = (table.bottom - table.top) / section.rows;
        if (column_width < 1 || row_height < 1 || where.h < table.left || where.h >= table.right || where.v < top ||
            where.v >= section.top + table.bottom)
            return answer;
        answer.column = (where.h - table.left) / column_width + 1;
        answer.row = (where.v - top) / row_height + 1;
        answer.cell = {static_cast<SInt16>(top + (answer.row - 1) * row_height),
                       static_cast<SInt16>(table.left + (answer.column - 1) * column_width),
                       static_cast<SInt16>(top + answer.row * row_height + 1),
                       static_cast<SInt16>(table.left + answer.column * column_width + 1)};
        return answer;
    }
    return answer;
}

OutputPage Output_Page_Query(const std::vector<OutputSection>& sections, SInt32 page, SInt32 width, SInt32 height)
{
    OutputPage answer;
    const auto count = static_cast<SInt32>(sections.size());
    SInt32 s = 1;
    while (s <= count) {
        SInt32 e = s;
        SInt32 sum = sections[s - 1].height();
        while (sum < height && e < count)
            sum += sections[e++].height();
        if (sum > height && e > s)
            sum -= sections[--e].height();
        SInt32 widest = 0;
        for (SInt32 n = s; n <= e; ++n)
            widest = std::max(widest, sections[n - 1].width());
        const SInt32 nx = piecesOf(widest, width);
        const SInt32 ny = piecesOf(sum, height);
        const SInt32 index = page - answer.total - 1;
        if (index >= 0 && index < nx * ny) {
            const SInt32 j = index / nx + 1;
            const SInt32 i = index % nx + 1;
            answer.rect = {static_cast<SInt16>((j - 1) * height), static_cast<SInt16>((i - 1) * width),
                           static_cast<SInt16>(j * height), static_cast<SInt16>(i * width)};
            answer.first = s;
            answer.last = e;
        }
        answer.total += nx * ny;
        s = e + 1;
    }
    return answer;
}

void OutputPen::drawPicture(SInt16 id)
{
    const Rect bounds = Get_Picture_Rect(id);
    if (bounds.right <= bounds.left)
        return;
    section_.picture.items.emplace_back(OutputPicture::Picture{pen_, id});
    pen_ = {static_cast<SInt16>(pen_.v + bounds.bottom - bounds.top), static_cast<SInt16>(pen_.h + bounds.right - bounds.left)};
    section_.extent.bottom = std::max(section_.extent.bottom, pen_.v);
    updateExtent();
}
