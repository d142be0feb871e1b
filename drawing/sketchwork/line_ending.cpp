#include "drawing/sketchwork/line_ending.h"

#include "drawing/sketchwork/library_archive.h"

const CFStringRef ZBLineEndingIdCodingKey = CFSTR("ZBLineEndingIdCodingKey");

const NSKeyedArchiveClass kZBLineEndingArchiveClass{"ZBLineEnding", sketchwork::decodeNew<ZBLineEnding>};

namespace {

constexpr CFTypeID kLineEndingShapeTypeID = 0x5A424C53;   // 'ZBLS'
constexpr CFTypeID kLineEndingTypeID = 0x5A424C45;        // 'ZBLE'

}  // namespace

ZBLineEndingShape* ZBLineEndingShape::shape() const { return lineEndingShapeWithId(lineEndingId()); }

const std::vector<ZBLineEndingShape*>& ZBLineEndingShape::lineEndingShapes()
{
    static ZBLineEndingSimpleArrowShape simpleArrow;
    static ZBLineEndingFilledArrowShape filledArrow;
    static ZBLineEndingRombShape romb;
    static ZBLineEndingClubShape club;
    static ZBLineEndingTerminationShape termination;
    static const std::vector<ZBLineEndingShape*> catalogue{&simpleArrow, &filledArrow, &romb, &club, &termination};
    return catalogue;
}

std::vector<ZBLineEndingType> ZBLineEndingShape::lineEndingTypes()
{
    std::vector<ZBLineEndingType> types;
    for (const ZBLineEndingShape* shape : lineEndingShapes())
        types.push_back(shape->type());
    return types;
}

ZBLineEndingShape* ZBLineEndingShape::lineEndingShapeWithId(CFStringRef lineEndingId)
{
    if (!lineEndingId)
        return nullptr;
    for (ZBLineEndingShape* shape : lineEndingShapes())
        if (CFEqual(shape->lineEndingId(), lineEndingId))
            return shape;
    return nullptr;
}

CFTypeID ZBLineEndingShape::typeID() const { return kLineEndingShapeTypeID; }

ZBLineEnding* ZBLineEnding::lineEndingWithId(CFStringRef lineEndingId)
{
    if (!lineEndingId)
        return nullptr;
    auto* ending = new ZBLineEnding();
    ending->setLineEndingId(lineEndingId);
    return ending;
}

void ZBLineEnding::setLineEndingId(CFStringRef lineEndingId)
{
    lineEndingId_ = lineEndingId ? CFRef<CFStringRef>::adopt(CFStringCreateCopy(nullptr, lineEndingId)) : CFRef<CFStringRef>();
}

const char* ZBLineEnding::classNameForKeyedArchiver() const { return "ZBLineEnding"; }

void ZBLineEnding::encodeWithCoder(NSCoder* coder) const
{
    if (lineEndingId_)
        coder->encodeObject_forKey(lineEndingId_.get(), ZBLineEndingIdCodingKey);
}

void ZBLineEnding::initWithCoder(NSCoder* decoder)
{
    setLineEndingId(static_cast<CFStringRef>(decoder->decodeObjectOfClass_forKey(kNSStringArchiveClass, ZBLineEndingIdCodingKey)));
}

CFTypeID ZBLineEnding::typeID() const { return kLineEndingTypeID; }
