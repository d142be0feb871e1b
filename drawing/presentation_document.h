// The presentation document handed to the companion application: the selected instances of one
// timeline as a keyed archive whose root is a KQPresentationDocument. The class names, keys,
// value kinds (int32, double, objects) and the shape of the graph are a file format shared with
// the companion. Every key is written, an unset text or list as the archive's null. Texts are
// copied when set; lists, the colour and the note are retained. Main thread only.
#pragma once

#include "platform/appkit/color.h"
#include "platform/cf/array.h"
#include "platform/cf/keyed_archive.h"

class KQPresentationLabel : public NSObject, public NSCoding {
public:
    static const NSKeyedArchiveClass kArchiveClass;
    static KQPresentationLabel* make() { return new KQPresentationLabel; }

    CFStringRef name() const { return name_.get(); }
    void setName(CFStringRef name);
    CFStringRef group() const { return group_.get(); }
    void setGroup(CFStringRef group);

    CFTypeID typeID() const override;
    const char* classNameForKeyedArchiver() const override { return "KQPresentationLabel"; }
    void encodeWithCoder(NSCoder* coder) const override;

private:
    KQPresentationLabel() = default;
    static NSObject* decode(NSCoder* decoder);
    CFRef<CFStringRef> name_;
    CFRef<CFStringRef> group_;
};

class KQPresentationInstance : public NSObject, public NSCoding {
public:
    static const NSKeyedArchiveClass kArchiveClass;
    static KQPresentationInstance* make() { return new KQPresentationInstance; }

    double startTime() const { return startTime_; }
    void setStartTime(double seconds) { startTime_ = seconds; }
    double duration() const { return duration_; }
    void setDuration(double seconds) { duration_ = seconds; }
    double endTime() const { return endTime_; }
    void setEndTime(double seconds) { endTime_ = seconds; }
    SInt32 rowNumber() const { return rowNumber_; }
    void setRowNumber(SInt32 number) { rowNumber_ = number; }
    SInt32 number() const { return number_; }
    void setNumber(SInt32 number) { number_ = number; }
    // KQPresentationLabel objects; null until set.
    CFArrayRef labelList() const { return labelList_.get(); }
    void setLabelList(CFArrayRef labels);
    CFStringRef note() const { return note_.get(); }
    void setNote(CFStringRef note);

    CFTypeID typeID() const override;
    const char* classNameForKeyedArchiver() const override { return "KQPresentationInstance"; }
    void encodeWithCoder(NSCoder* coder) const override;

private:
    KQPresentationInstance() = default;
    static NSObject* decode(NSCoder* decoder);
    double startTime_ = 0;
    double duration_ = 0;
    double endTime_ = 0;
    SInt32 rowNumber_ = 0;
    SInt32 number_ = 0;
    CFRef<CFArrayRef> labelList_;
    CFRef<CFStringRef> note_;
};

class KQPresentationRow : public NSObject, public NSCoding {
public:
    static const NSKeyedArchiveClass kArchiveClass;
    static KQPresentationRow* make() { return new KQPresentationRow; }

    SInt32 number() const { return number_; }
    void setNumber(SInt32 number) { number_ = number; }
    CFStringRef name() const { return name_.get(); }
    void setName(CFStringRef name);
    // KQPresentationInstance objects; null until set.
    CFArrayRef instanceList() const { return instanceList_.get(); }
    void setInstanceList(CFArrayRef instances);
    NSColor* color() const { return color_.get(); }
    void setColor(NSColor* color);

    CFTypeID typeID() const override;
    const char* classNameForKeyedArchiver() const override { return "KQPresentationRow"; }
    void encodeWithCoder(NSCoder* coder) const override;

private:
    KQPresentationRow() = default;
    static NSObject* decode(NSCoder* decoder);
    SInt32 number_ = 0;
    CFRef<CFStringRef> name_;
    CFRef<CFArrayRef> instanceList_;
    CFRef<NSColor*> color_;
};

class KQPresentationDocument : public NSObject, public NSCoding {
public:
    static const NSKeyedArchiveClass kArchiveClass;
    static KQPresentationDocument* make() { return new KQPresentationDocument; }

    CFStringRef packagePath() const { return packagePath_.get(); }
    void setPackagePath(CFStringRef path);
    CFStringRef avReferencePath() const { return avReferencePath_.get(); }
    void setAvReferencePath(CFStringRef path);
    // Texts; null until set.
    CFArrayRef referringMoviePathList() const { return referringMoviePathList_.get(); }
    void setReferringMoviePathList(CFArrayRef paths);
    // KQPresentationRow objects; null until set.
    CFArrayRef rowList() const { return rowList_.get(); }
    void setRowList(CFArrayRef rows);

    // The document read back from an archive (autoreleased); null for anything else.
    static KQPresentationDocument* unarchive(CFDataRef data, CFErrorRef* error);

    CFTypeID typeID() const override;
    const char* classNameForKeyedArchiver() const override { return "KQPresentationDocument"; }
    void encodeWithCoder(NSCoder* coder) const override;

private:
    KQPresentationDocument() = default;
    static NSObject* decode(NSCoder* decoder);
    CFRef<CFStringRef> packagePath_;
    CFRef<CFStringRef> avReferencePath_;
    CFRef<CFArrayRef> referringMoviePathList_;
    CFRef<CFArrayRef> rowList_;
};
