// The labels of instances: the record and its text forms, adding labels, group queries,
// duplicates, the sweep of new labels into the labels tree and the deferred redraw of linked label
// edit windows.
#include "labels.h"

#include "core/text/bytestrings.h"
#include "core/error_log.h"
#include "core/text/string_conversions.h"
#include "model/services.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/text_utils.h"
#include "instance.h"
#include "slot_pool.h"
#include "time_line.h"
#include "timeline_change.h"
#include "core/text/translation.h"
#include "core/undo_record.h"

#include <algorithm>
#include <array>
#include <new>
#include <unordered_set>
#include <optional>
#include <span>
#include <string>

namespace {

std::unique_ptr<xLabels_class__> copyForAppend(const xLabels_class__& source)
{
    auto label = std::make_unique<xLabels_class__>();
    XLABEL__Copy_SPECIFIC_values_from_label_to_label(&source, label.get());
    label->undo_state = 1;
    return label;
}

bool hasPath(const xLabels_class__& label)
{
    return CFArrayGetCount(label.c_LABELS_mut_array.get()) > 0;
}

// Room for every label of the sources at once, growing at least twice over as a push would: an
// append of a merge's chain then moves the list once.
void reserveForAppend(std::span<const instance_STRUCT* const> sources, xLabels_list& labels)
{
    std::size_t needed = labels.size();
    for (const instance_STRUCT* source : sources)
        needed += source->labels.size();
    if (needed > labels.capacity())
        labels.reserve(std::max(needed, 2 * labels.capacity()));
}

// The paths of the labels an append has shown on its target, to leave out a label whose path
// matches one of them. The first few are kept with their hashes and looked through, the same path
// object first, with nothing allocated; past them, all go into a hash set.
class ShownPaths {
public:
    // False when a matching path is shown already. The path has elements.
    bool add(CFArrayRef path)
    {
        if (!many_.empty())
            return many_.insert(path).second;
        const auto paths = std::span(paths_).first(count_);
        if (std::ranges::find(paths, path) != paths.end())
            return false;
        const std::size_t hash = timeline::labelPathHash(path);
        for (std::size_t i = 0; i < count_; ++i) {
            if (hashes_[i] == hash && timeline::labelPathsMatch(paths_[i], path))
                return false;
        }
        if (count_ < paths_.size()) {
            paths_[count_] = path;
            hashes_[count_++] = hash;
            return true;
        }
        many_.insert(paths.begin(), paths.end());
        return many_.insert(path).second;
    }

private:
    struct Hash {
        std::size_t operator()(CFArrayRef path) const { return timeline::labelPathHash(path); }
    };
    struct Match {
        bool operator()(CFArrayRef a, CFArrayRef b) const { return timeline::labelPathsMatch(a, b); }
    };

    static constexpr std::size_t kFew = 32;
    // Only the first count_ are set.
    std::array<CFArrayRef, kFew> paths_;
    std::array<std::size_t, kFew> hashes_;
    std::size_t count_ = 0;
    std::unordered_set<CFArrayRef, Hash, Match> many_;
};

using Text = CFRef<CFStringRef>;
using MutableText = CFRef<CFMutableStringRef>;
using MutablePath = CFRef<CFMutableArrayRef>;

bool isRemovedFromLabels(char16_t unit)
{
    return unit == u'\r' || unit == u'\n' || unit == 0;
}

// A copy of the text without carriage returns, line feeds and NULs.
MutableText cleaned(CFStringRef text)
{
    auto copy = MutableText::adopt(CFStringCreateMutableCopy(kCFAllocatorDefault, 0, text));
    std::erase_if(copy->mutableCharacters(), isRemovedFromLabels);
    return copy;
}

// The text without carriage returns, line feeds and NULs, as an immutable copy (the same object
// when the text is immutable and holds none of them).
Text cleanedCopy(CFStringRef text)
{
    if (!text)
        return {};
    if (std::ranges::none_of(text->characters(), isRemovedFromLabels))
        return Text::adopt(CFStringCreateCopy(kCFAllocatorDefault, text));
    return Text::adopt(CFStringCreateCopy(kCFAllocatorDefault, cleaned(text)));
}

bool isEmpty(CFStringRef text)
{
    return !text || CFStringGetLength(text) == 0;
}

CFStringRef pathElement(CFArrayRef path, CFIndex index)
{
    return static_cast<CFStringRef>(CFArrayGetValueAtIndex(path, index));
}

// The cleaned non-empty elements of the path, in order; null when none is left.
MutablePath cleanedPath(CFArrayRef path)
{
    const CFIndex count = CFArrayGetCount(path);
    auto result = MutablePath::adopt(CFArrayCreateMutable(kCFAllocatorDefault, count, &kCFTypeArrayCallBacks));
    for (CFIndex i = 0; i < count; ++i) {
        if (const Text element = cleanedCopy(pathElement(path, i)); !isEmpty(element))
            CFArrayAppendValue(result, element.get());
    }
    return CFArrayGetCount(result) > 0 ? std::move(result) : MutablePath();
}

// The first length units of the text as a byte string of the encoding; false when they do not fit.
bool startAsBytes(CFStringRef text, CFIndex length, Str255 bytes, CFStringEncoding encoding)
{
    if (length == CFStringGetLength(text))
        return CFStringGetPascalString(text, bytes, sizeof(Str255), encoding);
    const Text start = Text::adopt(CFStringCreateWithSubstring(kCFAllocatorDefault, text, CFRangeMake(0, length)));
    return CFStringGetPascalString(start, bytes, sizeof(Str255), encoding);
}


// A text of at most 255 ASCII characters as its bytes (the same in Mac Roman); false for any other.
bool asciiBytes(CFStringRef text, Str255 bytes)
{
    const std::u16string& units = text->characters();
    if (units.size() > 255 || !std::ranges::all_of(units, [](char16_t unit) { return unit < 0x80; }))
        return false;
    bytes[0] = static_cast<UInt8>(units.size());
    std::copy(units.begin(), units.end(), bytes + 1);
    return true;
}

// The byte form of the text: the longest start of it that fits 255 bytes of the interface encoding.
std::string byteTextOf(CFStringRef text)
{
    Str255 bytes = {0};
    const CFStringEncoding encoding = TRANSLATE_v2__Get_ENCODING();
    const bool ascii = text && encoding == kCFStringEncodingMacRoman && asciiBytes(text, bytes);
    for (CFIndex length = ascii ? 0 : std::min<CFIndex>(CFStringGetLength(text), 255); length > 0; --length) {
        if (startAsBytes(text, length, bytes, encoding))
            break;
        bytes[0] = 0;
    }
    return std::string(reinterpret_cast<const char*>(bytes + 1), bytes[0]);
}

// The byte form of the pooled text in the interface encoding, made once per encoding.
const LabelByteText& byteTextOf(const timeline::LabelTextPool::Texts& texts)
{
    const CFStringEncoding encoding = TRANSLATE_v2__Get_ENCODING();
    if (!texts.bytes || texts.bytes_encoding != encoding) {
        texts.bytes = byteTextOf(texts.text.get());
        texts.bytes_encoding = encoding;
    }
    return texts.bytes;
}

bool matchesVisibly(const xLabels_class__& label, CFArrayRef path)
{
    return label.visible && timeline::labelPathsMatch(label.c_LABELS_mut_array.get(), path);
}

// Marks and counts the visible labels whose path matches.
SInt32 markMatching(instance_STRUCT& record, CFArrayRef path)
{
    SInt32 count = 0;
    for (const auto& label : record.labels) {
        if (matchesVisibly(*label, path)) {
            label->matched = 1;
            ++count;
        }
    }
    return count;
}

SInt32 countDuplicates(instance_STRUCT& record)
{
    for (const auto& label : record.labels)
        label->matched = 0;
    SInt32 total = 0;
    for (const auto& label : record.labels) {
        if (label->visible && hasPath(*label) && !label->matched)
            total += std::max(markMatching(record, label->c_LABELS_mut_array.get()) - 1, 0);
    }
    return total;
}

// Deletes the first later label whose path matches an earlier label's; false when there is none.
bool deleteOneDuplicate(instance_STRUCT& record)
{
    auto& labels = record.labels;
    for (auto first = labels.begin(); first != labels.end(); ++first) {
        const CFArrayRef path = (*first)->c_LABELS_mut_array.get();
        if (!hasPath(**first))
            continue;
        const auto later = std::find_if(first + 1, labels.end(), [path](const auto& label) {
            return timeline::labelPathsMatch(label->c_LABELS_mut_array.get(), path);
        });
        if (later != labels.end()) {
            // A visible copy outlives a hidden first one, so the label stays shown.
            labels.erase(!(*first)->visible && (*later)->visible ? first : later);
            return true;
        }
    }
    return false;
}

bool pathHasTag(CFArrayRef path, CFStringRef tag)
{
    for (CFIndex i = 0; i < CFArrayGetCount(path); ++i) {
        if (CFStringFind(pathElement(path, i), tag, 0).location != kCFNotFound)
            return true;
    }
    return false;
}

bool isSelectedAndLive(const instance_STRUCT& record)
{
    return record.selected && !record.is_deleted();
}

}  // namespace

LabelByteText::LabelByteText(std::string_view bytes) : shared_(new Shared{{1}, std::string(bytes)}) {}

LabelByteText::LabelByteText(const LabelByteText& other) noexcept : shared_(other.shared_)
{
    if (shared_)
        shared_->holders.fetch_add(1, std::memory_order_relaxed);
}

LabelByteText& LabelByteText::operator=(const LabelByteText& other) noexcept
{
    LabelByteText held(other);
    std::swap(shared_, held.shared_);
    return *this;
}

LabelByteText::~LabelByteText()
{
    if (shared_ && shared_->holders.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete shared_;
}

void* xLabels_class__::operator new(std::size_t size)
{
    void* slot = size == sizeof(xLabels_class__) ? timeline::slotPool<xLabels_class__>().take() : nullptr;
    if (!slot)
        throw std::bad_alloc();
    return slot;
}

void xLabels_class__::operator delete(void* label) noexcept
{
    if (label)
        timeline::slotPool<xLabels_class__>().give(label);
}

SInt32 xLabels_class__::Copy_Label_CF_to_cStr()
{
    if (!c_label_cfMut) {
        Bug(CFSTR("c_label_cfMut - 0"));
        return -1;
    }
    Str255 bytes = {0};
    Copy_CFString_to_pStr(c_label_cfMut.get(), bytes);
    if (bytes[0] == 0 && CFStringGetLength(c_label_cfMut.get()) >= 256)
        Bug(CFSTR("Copy_Label_CF_to_cStr: text too long for its byte form"));
    c_label_Str.emplace(reinterpret_cast<const char*>(bytes + 1), bytes[0]);
    return 0;
}

SInt32 xLabels_class__::Copy_Label_cStr_to_CF()
{
    if (!c_label_Str) {
        Bug(CFSTR("c_label_Str is zero"));
        return 0;
    }
    const std::string_view bytes = timeline::labelByteText(*this);
    const Text text =
        Text::adopt(CFStringCreateWithBytes(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(bytes.data()),
                                            static_cast<CFIndex>(bytes.size()), TRANSLATE_v2__Get_ENCODING(), false));
    c_label_cfMut = text ? MutableText::adopt(CFStringCreateMutableCopy(kCFAllocatorDefault, 0, text.get()))
                         : MutableText();
    return 0;
}

SInt32 XLABEL__Copy_SPECIFIC_values_from_label_to_label(const xLabels_class__* source, xLabels_class__* target)
{
    if (!source || !target) {
        Bug(CFSTR("XLABEL__Copy_SPECIFIC_values_from_label_to_label: no label"));
        return -1;
    }
    target->label_type = source->label_type;
    target->label_code = source->label_code;
    target->visible = source->visible;
    target->undo_state = source->undo_state;
    target->special_marker = source->special_marker;
    if (source->c_label_Str) {
        target->c_label_Str = source->c_label_Str;
        if (!source->c_label_cfMut)   // else the source's own string follows
            target->Copy_Label_cStr_to_CF();
    }
    // Texts and paths are never changed in place once stored, so both labels hold the same ones.
    if (source->c_label_cfMut)
        target->c_label_cfMut = source->c_label_cfMut;
    target->c_LABELS_mut_array = hasPath(*source) ? source->c_LABELS_mut_array : MutablePath();
    return 0;
}

namespace timeline {

bool labelPathsMatch(CFArrayRef a, CFArrayRef b)
{
    const CFIndex count = CFArrayGetCount(a);
    if (count == 0 || count != CFArrayGetCount(b))
        return false;
    for (CFIndex i = 0; i < count; ++i) {
        if (!CFEqual(CFArrayGetValueAtIndex(a, i), CFArrayGetValueAtIndex(b, i)))
            return false;
    }
    return true;
}

std::size_t labelPathHash(CFArrayRef path)
{
    const CFIndex count = CFArrayGetCount(path);
    std::size_t hash = static_cast<std::size_t>(count);
    for (CFIndex n = 0; n < count; ++n)
        hash = hash * 31 + CFHash(CFArrayGetValueAtIndex(path, n));
    return hash;
}

void LabelBatch::resolve(CFArrayRef texts, std::vector<const Texts*>& labels)
{
    for (CFIndex i = 0; i < CFArrayGetCount(texts); ++i) {
        const CFStringRef text = pathElement(texts, i);
        if (!text || CFGetTypeID(text) != CFStringGetTypeID() || CFStringGetLength(text) == 0)
            continue;
        if (const Texts* found = made(text))
            labels.push_back(found);
        else
            Bug(CFSTR("invalid label:"));
    }
}

void LabelBatch::append(instance_STRUCT& record, std::span<const Texts* const> labels) const
{
    if (labels.empty())
        return;
    record.labels.reserve(record.labels.size() + labels.size());
    for (const Texts* texts : labels) {
        auto label = std::make_unique<xLabels_class__>();
        label->label_type = type_;
        label->label_code = code_;
        label->undo_state = undo_;
        label->c_label_cfMut = texts->text;
        label->c_LABELS_mut_array = texts->path;
        label->c_label_Str = texts->bytes;
        record.labels.push_back(std::move(label));
    }
    record.changed();
}

const LabelBatch::Texts* LabelBatch::made(CFStringRef text)
{
    const std::u16string& characters = text->characters();
    if (const auto found = made_.find(characters); found != made_.end())
        return found->second;
    const Texts* texts = nullptr;
    if (const Text clean = cleanedCopy(text); !isEmpty(clean)) {
        auto path = MutablePath::adopt(CFArrayCreateMutable(kCFAllocatorDefault, 1, &kCFTypeArrayCallBacks));
        CFArrayAppendValue(path, clean.get());
        texts = withBytes(pool_.intern(std::move(path)));
    }
    return made_.emplace(characters, texts).first->second;
}

const LabelBatch::Texts* LabelBatch::resolvePath(CFArrayRef path)
{
    if (const LabelTextPool::Texts* found = pool_.find(path))
        return withBytes(*found);
    MutablePath clean = cleanedPath(path);
    return clean ? withBytes(pool_.intern(std::move(clean))) : nullptr;
}

const LabelBatch::Texts* LabelBatch::withBytes(const LabelTextPool::Texts& pooled)
{
    std::unique_ptr<Texts>& texts = by_pooled_path_[pooled.path.get()];
    if (!texts)
        texts = std::make_unique<Texts>(Texts{pooled.text, pooled.path, byteTextOf(pooled)});
    return texts.get();
}

const LabelTextPool::Texts& LabelTextPool::intern(CFRef<CFMutableArrayRef> path)
{
    if (const auto found = texts_.find(path.get()); found != texts_.end())
        return found->second;
    dropUnusedWhenGrown();
    const CFArrayRef key = path.get();
    auto text = MutableText::adopt(CFStringCreateMutableCopy(kCFAllocatorDefault, 0, pathElement(key, 0)));
    return texts_.emplace(key, Texts{std::move(text), std::move(path)}).first->second;
}

const LabelTextPool::Texts* LabelTextPool::find(CFArrayRef path) const
{
    const auto found = texts_.find(path);
    return found == texts_.end() ? nullptr : &found->second;
}

void LabelTextPool::dropUnusedWhenGrown()
{
    constexpr std::size_t kLeastDropped = 64;
    if (texts_.size() < std::max(2 * kept_after_drop_, kLeastDropped))
        return;
    std::erase_if(texts_, [](const auto& entry) {
        return CFGetRetainCount(entry.second.text.get()) == 1 && CFGetRetainCount(entry.second.path.get()) == 1;
    });
    kept_after_drop_ = texts_.size();
}

void appendVisibleLabels(const instance_STRUCT& source, instance_STRUCT& target, bool skipDuplicates)
{
    appendVisibleLabels(std::span<const instance_STRUCT* const>(std::array{&source}), target, skipDuplicates);
}

void appendVisibleLabels(std::span<const instance_STRUCT* const> sources, instance_STRUCT& target, bool skipDuplicates)
{
    ShownPaths shown;
    if (skipDuplicates) {
        for (const auto& label : target.labels) {
            if (label->visible && hasPath(*label))
                shown.add(label->c_LABELS_mut_array.get());
        }
    }
    reserveForAppend(sources, target.labels);
    for (const instance_STRUCT* source : sources) {
        // The source may be the target: only the labels present at the start are visited.
        const std::size_t count = source->labels.size();
        for (std::size_t i = 0; i < count; ++i) {
            const xLabels_class__& label = *source->labels[i];
            if (!label.visible || !hasPath(label))
                continue;
            if (skipDuplicates && !shown.add(label.c_LABELS_mut_array.get()))
                continue;
            target.labels.push_back(copyForAppend(label));
        }
    }
    target.changed();
}

SInt32 visibleLabelCount(const instance_STRUCT& instance)
{
    const auto visible = std::ranges::count_if(instance.labels, [](const auto& label) { return label->visible != 0; });
    return static_cast<SInt32>(visible);
}

CFMutableArrayRef copyLabelPath(CFArrayRef path)
{
    if (CFArrayGetCount(path) == 0)
        return nullptr;
    CFMutableArrayRef copy = CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks);
    for (CFIndex i = 0; i < CFArrayGetCount(path); ++i) {
        const auto text = MutableText::adopt(CFStringCreateMutableCopy(kCFAllocatorDefault, 0, pathElement(path, i)));
        CFArrayAppendValue(copy, text.get());
    }
    return copy;
}

CFMutableArrayRef pathForEdit(xLabels_class__& label)
{
    const CFArrayRef path = label.c_LABELS_mut_array.get();
    if (!path)
        return nullptr;
    auto copy = MutablePath::adopt(CFArrayCreateMutableCopy(kCFAllocatorDefault, 0, path));
    label.c_LABELS_mut_array = copy;
    return copy.get();
}

CFStringRef labelName(const xLabels_class__& label)
{
    const CFArrayRef path = label.c_LABELS_mut_array.get();
    return CFArrayGetCount(path) > 0 ? pathElement(path, 0) : label.c_label_cfMut.get();
}

std::string_view labelByteText(const xLabels_class__& label)
{
    if (!label.c_label_Str)
        return {};
    const std::string_view all = *label.c_label_Str;
    return all.substr(0, all.find('\0'));
}

std::string foldCaseAndMarks(std::string_view text)
{
    std::string folded(text);
    platform::text::macRomanUppercaseStripMarks({reinterpret_cast<const UInt8*>(text.data()), text.size()},
                                                reinterpret_cast<UInt8*>(folded.data()));
    return folded;
}

}  // namespace timeline

// ---- Adding labels ----

SInt32 Time_Line__::XLABEL__Add_CF_Array(SInt32 row, SInt32 instance, CFStringRef text, SInt32 type,
                                         SInt32 second_value, SInt32 undo_value, CFArrayRef path)
{
    resetLastCodingCaptureOLabelModeIfNewEvent();
    return XLABEL__Add_CF_Array(row, instance, text, type, second_value, undo_value, path,
                                label_mode_state_ == kCodingModeLabels);
}

SInt32 Time_Line__::XLABEL__Add_CF_Array(SInt32 row, SInt32 instance, CFStringRef text, SInt32 type,
                                         SInt32 second_value, SInt32 undo_value, CFArrayRef path,
                                         bool mark_overlapping)
{
    if (row < 1 || instance < 1 || row > Number_Code_Rows())
        return 0;
    // A path the pool holds already is taken as it is, without a cleaned copy.
    const timeline::LabelTextPool::Texts* texts = path ? label_texts_.find(path) : nullptr;
    MutableText cleanText;
    MutablePath cleanPath;
    if (!texts) {
        cleanText = text ? cleaned(text) : MutableText();
        cleanPath = path ? cleanedPath(path) : MutablePath();
        if (isEmpty(cleanText) && !cleanPath) {
            Bug(CFSTR("invalid label:"));
            return 0;
        }
    }
    instance_STRUCT* record = Get_instance_struct_Handle(row, instance);
    if (!record)
        return -1;

    auto label = std::make_unique<xLabels_class__>();
    label->label_type = type;
    label->label_code = second_value;
    label->undo_state = undo_value;
    if (!texts && !cleanPath) {
        cleanPath = MutablePath::adopt(CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks));
        CFArrayAppendValue(cleanPath, Text::adopt(CFStringCreateCopy(kCFAllocatorDefault, cleanText)).get());
    }
    if (!texts)
        texts = &label_texts_.intern(std::move(cleanPath));
    label->c_label_cfMut = texts->text;
    label->c_LABELS_mut_array = texts->path;
    label->c_label_Str = byteTextOf(*texts);
    record->labels.push_back(std::move(label));
    record->changed();
    const auto position = static_cast<SInt32>(record->labels.size());

    if (mark_overlapping && !is_importing_xml_)
        markAllInstancesOverlappingThisInstanceAsBeingManuallyEdited(row, instance);
    modelServices().timelineWindow.update_linked_label_windows(*this, row, instance);
    return position;
}

void Time_Line__::resetLastCodingCaptureOLabelModeIfNewEvent()
{
    if (is_opening_from_file_ || is_importing_xml_) {
        label_mode_state_ = 0;
        return;
    }
    EventRef event = GetCurrentEvent();
    if (!event || GetEventTime(event) == last_label_event_time_)
        return;
    last_label_event_time_ = GetEventTime(event);
    label_mode_state_ = timelineCodingMode();
}

// ---- Group queries ----

namespace {

// The live record for a query, or null (a console line for a missing one).
instance_STRUCT* queriedRecord(const Time_Line__& timeline, SInt32 row, SInt32 instance)
{
    instance_STRUCT* record = timeline.Get_instance_struct_Handle(row, instance);
    if (!record) {
        Bug(CFSTR("No instance"));
        return nullptr;
    }
    return record->is_deleted() ? nullptr : record;
}

}  // namespace

SInt32 Time_Line__::XLABEL_GROUPS__Get_First_Visible_Label_Position_matching_Array(SInt32 row, SInt32 instance,
                                                                                   CFArrayRef path,
                                                                                   SInt32* absolute_position)
{
    if (!path || CFArrayGetCount(path) == 0)
        return 0;
    const instance_STRUCT* record = queriedRecord(*this, row, instance);
    if (!record)
        return 0;
    return timeline::firstVisibleLabel(record->labels, absolute_position, [path](const xLabels_class__& label) {
        return timeline::labelPathsMatch(label.c_LABELS_mut_array.get(), path);
    });
}

SInt32 Time_Line__::XLABEL_GROUPS__Count_Visible_Labels_matching_Array(SInt32 row, SInt32 instance, CFArrayRef path)
{
    if (!path || CFArrayGetCount(path) == 0)
        return 0;
    instance_STRUCT* record = queriedRecord(*this, row, instance);
    return record ? markMatching(*record, path) : 0;
}

SInt32 Time_Line__::XLABEL_GROUPS__Get_First_Visible_Label_with_TAG(SInt32 row, SInt32 instance, CFStringRef tag,
                                                                    SInt32* absolute_position)
{
    if (isEmpty(tag))
        return 0;
    const instance_STRUCT* record = queriedRecord(*this, row, instance);
    if (!record)
        return 0;
    return timeline::firstVisibleLabel(record->labels, absolute_position, [tag](const xLabels_class__& label) {
        return label.c_LABELS_mut_array && pathHasTag(label.c_LABELS_mut_array.get(), tag);
    });
}

// ---- Duplicates ----

SInt32 Time_Line__::XLABELS__count_duplicate_labels_in_instance(SInt32 row, SInt32 instance)
{
    instance_STRUCT* record = Get_instance_struct_Handle(row, instance);
    return record ? countDuplicates(*record) : 0;
}

SInt32 Time_Line__::XLABELS__Delete_duplicate_labels_in_instance(SInt32 row, SInt32 instance)
{
    instance_STRUCT* record = Get_instance_struct_Handle(row, instance);
    if (!record)
        return 0;
    int deletions = 0;
    while (deletions < 9'999 && deleteOneDuplicate(*record))
        ++deletions;
    changed_since_save_ = 1;
    return 0;
}

void Time_Line__::Permanently_Delete_Invisible_XLabels_in_Window()
{
    for (SInt32 row = 1; row <= Number_Code_Rows(); ++row) {
        for (SInt32 n = 1; n <= Get_Number_Of_Instances_In_row_Abs(row); ++n) {
            if (instance_STRUCT* record = Get_instance_struct_Handle(row, n))
                std::erase_if(record->labels, [](const auto& label) { return label->visible == 0; });
        }
    }
}

DuplicateLabelCount Time_Line__::XLABELS__Count_duplicate_labels_in_selected_instances()
{
    DuplicateLabelCount count;
    for (SInt32 row = 1; row <= Number_Code_Rows(); ++row) {
        for (SInt32 n = 1; n <= Get_Number_Of_Instances_In_row_Abs(row); ++n) {
            instance_STRUCT* record = Get_instance_struct_Handle(row, n);
            if (record && isSelectedAndLive(*record)) {
                ++count.instances;
                count.duplicates += countDuplicates(*record);
            }
        }
    }
    return count;
}

void Time_Line__::XLABELS__Delete_duplicate_labels_from_selected_instances()
{
    Prepare_Undo(kUndoTimelineEdit, window_ref_);
    UNDO__Remember_Whole_Timeline(1);
    Permanently_Delete_Invisible_XLabels_in_Window();
    for (SInt32 row = 1; row <= Number_Code_Rows(); ++row) {
        for (SInt32 n = 1; n <= Get_Number_Of_Instances_In_row_Abs(row); ++n) {
            const instance_STRUCT* record = Get_instance_struct_Handle(row, n);
            if (record && isSelectedAndLive(*record))
                XLABELS__Delete_duplicate_labels_in_instance(row, n);
        }
    }
    Note_Change(kTimelineChangeInstances);
}

// ---- New instances ----

void Time_Line__::Mark_existing_instances()
{
    for (SInt32 row = 1; row <= Number_Code_Rows(); ++row) {
        for (SInt32 n = 1; n <= Get_Number_Of_Instances_In_row_Abs(row); ++n) {
            if (instance_STRUCT* record = Get_instance_struct_Handle(row, n))
                record->existing_mark = 1;
        }
    }
}

