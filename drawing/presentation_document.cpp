#include "drawing/presentation_document.h"

#include <cstdio>
#include <string>

namespace {

constexpr CFTypeID kLabelTypeID = 0x4B51504C;      // 'KQPL'
constexpr CFTypeID kInstanceTypeID = 0x4B515049;   // 'KQPI'
constexpr CFTypeID kRowTypeID = 0x4B515052;        // 'KQPR'
constexpr CFTypeID kDocumentTypeID = 0x4B515044;   // 'KQPD'
constexpr CFTypeID kArchivedColorTypeID = 0x4B514143;   // 'KQAC'

// The colour space number of a device-RGB colour in a colour's archived form.
constexpr SInt64 kDeviceRGBColorSpace = 2;

CFRef<CFStringRef> copiedText(CFStringRef text)
{
    return CFRef<CFStringRef>::adopt(text ? CFStringCreateCopy(kCFAllocatorDefault, text) : nullptr);
}

// The components as the colour's archived form writes them: "r g b", then " a" unless opaque,
// ending with a NUL byte.
CFDataRef createRGBText(const NSColor* color)
{
    char text[128];
    int length = std::snprintf(text, sizeof text, "%.9g %.9g %.9g", color->redComponent(), color->greenComponent(),
                               color->blueComponent());
    if (color->alphaComponent() != 1)
        length += std::snprintf(text + length, sizeof text - length, " %.9g", color->alphaComponent());
    return CFDataCreate(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(text), length + 1);
}

// A platform colour in its keyed archived form (class "NSColor").
class ArchivedColor : public NSObject, public NSCoding {
public:
    explicit ArchivedColor(const NSColor* color) : color_(color) {}
    CFTypeID typeID() const override { return kArchivedColorTypeID; }
    const char* classNameForKeyedArchiver() const override { return "NSColor"; }
    void encodeWithCoder(NSCoder* coder) const override
    {
        coder->encodeInt64_forKey(kDeviceRGBColorSpace, CFSTR("NSColorSpace"));
        const auto rgb = CFRef<CFDataRef>::adopt(createRGBText(color_));
        coder->encodeObject_forKey(rgb.get(), CFSTR("NSRGB"));
    }

private:
    const NSColor* color_;
};

NSObject* decodeColor(NSCoder* decoder)
{
    const auto* rgb = dynamic_cast<const NSData*>(decoder->decodeObjectOfClass_forKey(kNSDataArchiveClass, CFSTR("NSRGB")));
    if (!rgb)
        return nullptr;
    const std::string text(reinterpret_cast<const char*>(CFDataGetBytePtr(rgb)),
                           static_cast<std::size_t>(CFDataGetLength(rgb)));
    double red = 0, green = 0, blue = 0, alpha = 1;
    if (std::sscanf(text.c_str(), "%lf %lf %lf %lf", &red, &green, &blue, &alpha) < 3)
        return nullptr;
    NSColor* color = NSColor::colorWithDeviceRed_green_blue_alpha(red, green, blue, alpha);
    color->retain();
    return color;
}

const NSKeyedArchiveClass kColorArchiveClass{"NSColor", &decodeColor};

// The text under the key; null when absent or null.
CFStringRef decodeText(NSCoder* decoder, CFStringRef key)
{
    return dynamic_cast<const NSString*>(decoder->decodeObjectOfClass_forKey(kNSStringArchiveClass, key));
}

// The list of elements of the class under the key; null when absent or null.
CFArrayRef decodeList(NSCoder* decoder, const NSKeyedArchiveClass& elementClass, CFStringRef key)
{
    return dynamic_cast<const NSArray*>(decoder->decodeObjectOfClasses_forKey({&kNSArrayArchiveClass, &elementClass}, key));
}

SInt32 decodeInt32(NSCoder* decoder, CFStringRef key) { return static_cast<SInt32>(decoder->decodeInt64ForKey(key)); }

}  // namespace

// ---- labels ----

const NSKeyedArchiveClass KQPresentationLabel::kArchiveClass{"KQPresentationLabel", &KQPresentationLabel::decode};

void KQPresentationLabel::setName(CFStringRef name) { name_ = copiedText(name); }
void KQPresentationLabel::setGroup(CFStringRef group) { group_ = copiedText(group); }
CFTypeID KQPresentationLabel::typeID() const { return kLabelTypeID; }

void KQPresentationLabel::encodeWithCoder(NSCoder* coder) const
{
    coder->encodeObject_forKey(name_.get(), CFSTR("name"));
    coder->encodeObject_forKey(group_.get(), CFSTR("group"));
}

NSObject* KQPresentationLabel::decode(NSCoder* decoder)
{
    auto* label = new KQPresentationLabel;
    label->setName(decodeText(decoder, CFSTR("name")));
    label->setGroup(decodeText(decoder, CFSTR("group")));
    return label;
}

// ---- instances ----

const NSKeyedArchiveClass KQPresentationInstance::kArchiveClass{"KQPresentationInstance",
                                                                 &KQPresentationInstance::decode};

void KQPresentationInstance::setLabelList(CFArrayRef labels) { labelList_ = CFRef<CFArrayRef>::retain(labels); }
void KQPresentationInstance::setNote(CFStringRef note) { note_ = CFRef<CFStringRef>::retain(note); }
CFTypeID KQPresentationInstance::typeID() const { return kInstanceTypeID; }

void KQPresentationInstance::encodeWithCoder(NSCoder* coder) const
{
    coder->encodeDouble_forKey(startTime_, CFSTR("startTime"));
    coder->encodeDouble_forKey(duration_, CFSTR("duration"));
    coder->encodeDouble_forKey(endTime_, CFSTR("endTime"));
    coder->encodeInt64_forKey(rowNumber_, CFSTR("rowNumber"));
    coder->encodeInt64_forKey(number_, CFSTR("number"));
    coder->encodeObject_forKey(labelList_.get(), CFSTR("labelList"));
    coder->encodeObject_forKey(note_.get(), CFSTR("note"));
}

NSObject* KQPresentationInstance::decode(NSCoder* decoder)
{
    auto* instance = new KQPresentationInstance;
    instance->startTime_ = decoder->decodeDoubleForKey(CFSTR("startTime"));
    instance->duration_ = decoder->decodeDoubleForKey(CFSTR("duration"));
    instance->endTime_ = decoder->decodeDoubleForKey(CFSTR("endTime"));
    instance->rowNumber_ = decodeInt32(decoder, CFSTR("rowNumber"));
    instance->number_ = decodeInt32(decoder, CFSTR("number"));
    instance->setLabelList(decodeList(decoder, KQPresentationLabel::kArchiveClass, CFSTR("labelList")));
    instance->setNote(decodeText(decoder, CFSTR("note")));
    return instance;
}

// ---- rows ----

const NSKeyedArchiveClass KQPresentationRow::kArchiveClass{"KQPresentationRow", &KQPresentationRow::decode};

void KQPresentationRow::setName(CFStringRef name) { name_ = copiedText(name); }
void KQPresentationRow::setInstanceList(CFArrayRef instances) { instanceList_ = CFRef<CFArrayRef>::retain(instances); }
void KQPresentationRow::setColor(NSColor* color) { color_ = CFRef<NSColor*>::retain(color); }
CFTypeID KQPresentationRow::typeID() const { return kRowTypeID; }

void KQPresentationRow::encodeWithCoder(NSCoder* coder) const
{
    coder->encodeInt64_forKey(number_, CFSTR("number"));
    coder->encodeObject_forKey(name_.get(), CFSTR("name"));
    coder->encodeObject_forKey(instanceList_.get(), CFSTR("instanceList"));
    const auto color = color_ ? CFRef<ArchivedColor*>::adopt(new ArchivedColor(color_.get())) : CFRef<ArchivedColor*>();
    coder->encodeObject_forKey(color.get(), CFSTR("color"));
}

NSObject* KQPresentationRow::decode(NSCoder* decoder)
{
    auto* row = new KQPresentationRow;
    row->number_ = decodeInt32(decoder, CFSTR("number"));
    row->setName(decodeText(decoder, CFSTR("name")));
    row->setInstanceList(decodeList(decoder, KQPresentationInstance::kArchiveClass, CFSTR("instanceList")));
    row->setColor(dynamic_cast<NSColor*>(decoder->decodeObjectOfClass_forKey(kColorArchiveClass, CFSTR("color"))));
    return row;
}

// ---- the document ----

const NSKeyedArchiveClass KQPresentationDocument::kArchiveClass{"KQPresentationDocument",
                                                                 &KQPresentationDocument::decode};

void KQPresentationDocument::setPackagePath(CFStringRef path) { packagePath_ = copiedText(path); }
void KQPresentationDocument::setAvReferencePath(CFStringRef path) { avReferencePath_ = copiedText(path); }
void KQPresentationDocument::setReferringMoviePathList(CFArrayRef paths)
{
    referringMoviePathList_ = CFRef<CFArrayRef>::retain(paths);
}
void KQPresentationDocument::setRowList(CFArrayRef rows) { rowList_ = CFRef<CFArrayRef>::retain(rows); }
CFTypeID KQPresentationDocument::typeID() const { return kDocumentTypeID; }

void KQPresentationDocument::encodeWithCoder(NSCoder* coder) const
{
    coder->encodeObject_forKey(packagePath_.get(), CFSTR("packagePath"));
    coder->encodeObject_forKey(avReferencePath_.get(), CFSTR("avReferencePath"));
    coder->encodeObject_forKey(referringMoviePathList_.get(), CFSTR("referringMoviePathList"));
    coder->encodeObject_forKey(rowList_.get(), CFSTR("rowList"));
}

NSObject* KQPresentationDocument::decode(NSCoder* decoder)
{
    auto* document = new KQPresentationDocument;
    document->setPackagePath(decodeText(decoder, CFSTR("packagePath")));
    document->setAvReferencePath(decodeText(decoder, CFSTR("avReferencePath")));
    document->setReferringMoviePathList(decodeList(decoder, kNSStringArchiveClass, CFSTR("referringMoviePathList")));
    document->setRowList(decodeList(decoder, KQPresentationRow::kArchiveClass, CFSTR("rowList")));
    return document;
}

KQPresentationDocument* KQPresentationDocument::unarchive(CFDataRef data, CFErrorRef* error)
{
    return dynamic_cast<KQPresentationDocument*>(NSKeyedUnarchiver::unarchivedObjectOfClasses(
        {&kArchiveClass, &KQPresentationRow::kArchiveClass, &KQPresentationInstance::kArchiveClass,
         &KQPresentationLabel::kArchiveClass, &kColorArchiveClass, &kNSArrayArchiveClass, &kNSStringArchiveClass,
         &kNSDataArchiveClass},
        data, error));
}
