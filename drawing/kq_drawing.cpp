#include "drawing/kq_drawing.h"

#include "platform/cf/plist.h"

namespace {

constexpr CFTypeID kDrawingTypeID = 0x4B514457;   // 'KQDW'

// A deep, mutable copy of a property-list value; null when it is not one.
CFTypeRef copyValue(CFTypeRef value)
{
    const auto data = CFRef<CFDataRef>::adopt(
        CFPropertyListCreateData(kCFAllocatorDefault, value, kCFPropertyListBinaryFormat_v1_0, 0, nullptr));
    if (!data)
        return nullptr;
    return CFPropertyListCreateWithData(kCFAllocatorDefault, data.get(), kCFPropertyListMutableContainersAndLeaves,
                                        nullptr, nullptr);
}

CFMutableArrayRef newArray() { return CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks); }

}  // namespace

const NSKeyedArchiveClass KQDrawing::kArchiveClass{"KQDrawing", &KQDrawing::decode};

KQDrawing::KQDrawing()
    : objects_(CFRef<CFMutableArrayRef>::adopt(newArray())), backgroundFill_(CFRef<ZBFill*>::adopt(new ZBFill()))
{
}

KQDrawing* KQDrawing::make() { return new KQDrawing(); }

KQDrawing* KQDrawing::copy() const
{
    auto* drawing = new KQDrawing();
    for (CFIndex i = 0; i < CFArrayGetCount(objects_.get()); ++i)
        drawing->addObject(CFArrayGetValueAtIndex(objects_.get(), i));
    drawing->duration_ = duration_;
    drawing->width_ = width_;
    drawing->height_ = height_;
    backgroundFill_->setUpObjectWithSelf(drawing->backgroundFill_.get());
    return drawing;
}

bool KQDrawing::isEmpty() const { return CFArrayGetCount(objects_.get()) == 0; }

void KQDrawing::setSize(double width, double height)
{
    width_ = width;
    height_ = height;
}

void KQDrawing::addObject(CFTypeRef object)
{
    const CFTypeRef copied = copyValue(object);
    if (!copied)
        return;
    CFArrayAppendValue(objects_.get(), copied);
    CFRelease(copied);
}

bool KQDrawing::isEqual(const NSObject* other) const
{
    const auto* drawing = dynamic_cast<const KQDrawing*>(other);
    return drawing && drawing->duration_ == duration_ && drawing->width_ == width_ && drawing->height_ == height_ &&
           CFEqual(drawing->objects_.get(), objects_.get());
}

CFTypeID KQDrawing::typeID() const { return kDrawingTypeID; }

void KQDrawing::encodeWithCoder(NSCoder* coder) const
{
    coder->encodeObject_forKey(objects_.get(), CFSTR("objects"));
    coder->encodeDouble_forKey(duration_, CFSTR("duration"));
    coder->encodeDouble_forKey(width_, CFSTR("width"));
    coder->encodeDouble_forKey(height_, CFSTR("height"));
}

NSObject* KQDrawing::decode(NSCoder* decoder)
{
    auto* drawing = new KQDrawing();
    const auto* objects = dynamic_cast<const NSArray*>(decoder->decodeObjectOfClasses_forKey(
        {&kNSArrayArchiveClass, &kNSDictionaryArchiveClass, &kNSStringArchiveClass, &kNSNumberArchiveClass,
         &kNSDataArchiveClass},
        CFSTR("objects")));
    if (objects)
        for (CFIndex i = 0; i < CFArrayGetCount(objects); ++i)
            drawing->addObject(CFArrayGetValueAtIndex(objects, i));
    if (decoder->containsValueForKey(CFSTR("duration")))
        drawing->duration_ = decoder->decodeDoubleForKey(CFSTR("duration"));
    drawing->width_ = decoder->decodeDoubleForKey(CFSTR("width"));
    drawing->height_ = decoder->decodeDoubleForKey(CFSTR("height"));
    return drawing;
}
