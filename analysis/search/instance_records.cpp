#include "analysis/search/instance_records.h"

#include "objects/instance_label.h"
#include "platform/cf/array.h"
#include "platform/cf/dictionary.h"
#include "platform/cf/number.h"
#include "model/timeline/instance.h"
#include "model/timeline/labels.h"
#include "model/timeline/time_line.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <limits>
#include <span>
#include <string_view>

namespace {

const CFStringRef kNamesKey = CFSTR("p_allLabels.name");
const CFStringRef kGroupsKey = CFSTR("p_allLabels.group");
const CFStringRef kCodeKey = CFSTR("p_code");
const CFStringRef kNoteKey = CFSTR("p_instanceNote");

CFStringRef stringAt(CFArrayRef path, CFIndex index)
{
    if (!path || index >= CFArrayGetCount(path))
        return nullptr;
    auto value = static_cast<CFTypeRef>(CFArrayGetValueAtIndex(path, index));
    return value && CFGetTypeID(value) == CFStringGetTypeID() ? static_cast<CFStringRef>(value) : nullptr;
}

bool equalKeys(CFStringRef a, CFStringRef b)
{
    return a && b && CFEqual(a, b);
}

// The key path an expression reads, when it reads exactly one through functions that work element
// by element on arrays (every registered one but "count:"); else null.
CFStringRef soleKeyPath(NSExpression* expression, bool* elementWise)
{
    if (!expression)
        return nullptr;
    if (expression->expressionType() == NSKeyPathExpressionType)
        return expression->keyPath();
    if (expression->expressionType() != NSFunctionExpressionType)
        return nullptr;
    if (CFEqual(expression->function(), CFSTR("count:")))
        *elementWise = false;
    return soleKeyPath(expression->operand(), elementWise);
}

// Whether an expression's value is the same for every instance: a constant, or functions of one.
bool isConstant(NSExpression* expression)
{
    while (expression && expression->expressionType() == NSFunctionExpressionType)
        expression = expression->operand();
    return expression && expression->expressionType() == NSConstantValueExpressionType;
}

void setNumber(CFMutableDictionaryRef values, CFStringRef key, double value)
{
    auto number = CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberDoubleType, &value));
    CFDictionarySetValue(values, key, number.get());
}

CFMutableDictionaryRef newDictionary()
{
    return CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
}

}  // namespace

CFDictionaryRef f_copySearchValues(const InstanceSearchValues_XB& instance)
{
    CFMutableDictionaryRef values = newDictionary();
    auto names = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    auto groups = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    auto labels = CFRef<CFMutableArrayRef>::adopt(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
    for (size_t i = 0; i < instance.names.size(); ++i) {
        CFStringRef name = instance.names[i] ? instance.names[i] : CFSTR("");
        CFStringRef group = instance.groups[i] ? instance.groups[i] : CFSTR("");
        CFArrayAppendValue(names.get(), name);
        CFArrayAppendValue(groups.get(), group);
        auto pair = CFRef<CFMutableDictionaryRef>::adopt(newDictionary());
        CFDictionarySetValue(pair.get(), CFSTR("name"), name);
        CFDictionarySetValue(pair.get(), CFSTR("p_labelGroup"), group);
        CFArrayAppendValue(labels.get(), pair.get());
    }
    CFDictionarySetValue(values, CFSTR("p_allLabels"), labels.get());
    CFDictionarySetValue(values, kNamesKey, names.get());
    CFDictionarySetValue(values, kGroupsKey, groups.get());
    if (instance.code)
        CFDictionarySetValue(values, kCodeKey, instance.code);
    if (instance.note)
        CFDictionarySetValue(values, kNoteKey, instance.note);
    setNumber(values, CFSTR("p_startTime"), instance.start);
    setNumber(values, CFSTR("p_endTime"), instance.end);
    setNumber(values, CFSTR("p_duration"), instance.end - instance.start);
    return values;
}

// ---- InstanceRecords_XB

InstanceRecords_XB::InstanceRecords_XB()
{
    static std::atomic<UInt64> made{0};
    textsSerial_ = ++made;
}

UInt32 InstanceRecords_XB::numberOf(CFStringRef text)
{
    if (!text)
        return kInstanceRecordNoText;
    const std::u16string& characters = text->characters();
    if (std::any_of(characters.begin(), characters.end(), KQInstanceLabel::isControlCharacter)) {
        std::u16string clean = characters;
        std::erase_if(clean, KQInstanceLabel::isControlCharacter);
        return numberOf(std::u16string_view(clean));
    }
    return numberOf(std::u16string_view(characters));
}

UInt32 InstanceRecords_XB::numberOf(std::u16string_view characters)
{
    if (const auto found = numbers_.find(characters); found != numbers_.end())
        return found->second;
    texts_.push_back(CFRef<CFStringRef>::adopt(new NSString(std::u16string(characters))));
    roles_.push_back(0);
    const auto number = static_cast<UInt32>(texts_.size() - 1);
    numbers_.emplace(std::u16string_view(texts_.back()->characters()), number);
    return number;
}

void InstanceRecords_XB::appendRow(Time_Line__& timeline, UInt32 row, UInt32 firstInstance, const Earlier* earlier)
{
    const auto modelRow = static_cast<SInt32>(row + 1);
    const auto count = static_cast<UInt32>(std::max<SInt32>(0, timeline.Get_Number_of_VISIBLE_Instances_In_row(modelRow)));
    if (firstInstance >= count)
        return;
    CFStringRef rowName = timeline.Get_Row_Name_cfStr_Ptr(modelRow);
    // The code keeps its characters as they stand: only label texts drop control characters.
    const UInt32 code = rowName ? numberOf(std::u16string_view(rowName->characters())) : kInstanceRecordNoText;
    LabelPaths paths;
    for (UInt32 index = firstInstance; index < count; ++index) {
        const instance_STRUCT* instance = timeline.Get_instance_struct_Handle(modelRow, static_cast<SInt32>(index + 1));
        if (!instance)
            continue;
        InstanceRecord_XB record{row, index, instance->start_time, instance->end_time, code,
                                 kInstanceRecordNoText, static_cast<UInt32>(names_.size()), 0};
        if (const InstanceRecord_XB* kept = earlier ? earlier->of(*instance, index) : nullptr) {
            record.note = kept->note;
            record.labelCount = kept->labelCount;
            const auto from = earlier->records.names_.begin() + kept->firstLabel;
            names_.insert(names_.end(), from, from + kept->labelCount);
            const auto groups = earlier->records.groups_.begin() + kept->firstLabel;
            groups_.insert(groups_.end(), groups, groups + kept->labelCount);
        } else {
            fill(record, *instance, paths);
        }
        records_.push_back(record);
    }
}

void InstanceRecords_XB::remake(size_t index, const instance_STRUCT& instance)
{
    InstanceRecord_XB& record = records_.at(index);
    unusedLabels_ += record.labelCount;
    record.start = instance.start_time;
    record.end = instance.end_time;
    record.note = kInstanceRecordNoText;
    record.firstLabel = static_cast<UInt32>(names_.size());
    record.labelCount = 0;
    LabelPaths paths;
    fill(record, instance, paths);
}

void InstanceRecords_XB::fill(InstanceRecord_XB& record, const instance_STRUCT& instance, LabelPaths& paths)
{
    if (instance.free_text)
        record.note = numberOf(std::u16string_view(instance.free_text->characters()));
    for (const auto& label : instance.labels) {
        CFArrayRef path = label ? label->c_LABELS_mut_array.get() : nullptr;
        if (!path || CFArrayGetCount(path) == 0)
            continue;
        auto [numbers, fresh] = paths.try_emplace(path);
        if (fresh) {
            numbers->second = {numberOf(stringAt(path, 0)),
                               CFArrayGetCount(path) >= 2 ? numberOf(stringAt(path, 1)) : kInstanceRecordNoText};
            for (const auto [number, role] : {std::pair{numbers->second.first, kNameRole}, std::pair{numbers->second.second, kGroupRole}})
                if (number != kInstanceRecordNoText)
                    roles_[number] |= role;
        }
        names_.push_back(numbers->second.first);
        groups_.push_back(numbers->second.second);
        ++record.labelCount;
    }
}

InstanceRecords_XB InstanceRecords_XB::withTextsOf(const InstanceRecords_XB& others)
{
    InstanceRecords_XB records;
    records.texts_ = others.texts_;
    records.roles_ = others.roles_;
    // The views are of the texts' own characters, which the copies share.
    records.numbers_ = others.numbers_;
    return records;
}

void InstanceRecords_XB::clearRecords()
{
    records_.clear();
    names_.clear();
    groups_.clear();
    unusedLabels_ = 0;
}

CFDictionaryRef InstanceRecords_XB::copyValues(const InstanceRecord_XB& record) const
{
    InstanceSearchValues_XB values{{}, {}, text(record.code), text(record.note), record.start, record.end};
    for (UInt32 i = 0; i < record.labelCount; ++i) {
        values.names.push_back(text(names_[record.firstLabel + i]));
        values.groups.push_back(text(groups_[record.firstLabel + i]));
    }
    return f_copySearchValues(values);
}

// ---- InstanceRecordFilter_XB

InstanceRecordFilter_XB::InstanceRecordFilter_XB(NSPredicate* predicate)
    : predicate_(CFRef<NSPredicate*>::retain(predicate))
{
    if (predicate)
        root_ = compile(predicate);
}

int InstanceRecordFilter_XB::cost(Kind kind)
{
    switch (kind) {
    case Kind::NumberGreater: return 0;
    case Kind::TextKey:
    case Kind::LabelsAny:
    case Kind::LabelsAll: return 1;
    case Kind::Values: return 3;
    default: return 2;
    }
}

size_t InstanceRecordFilter_XB::compile(NSPredicate* predicate)
{
    Node node;
    node.predicate = predicate;
    if (auto* compound = dynamic_cast<NSCompoundPredicate*>(predicate)) {
        const NSCompoundPredicateType type = compound->compoundPredicateType();
        node.kind = type == NSNotPredicateType ? Kind::Not : type == NSAndPredicateType ? Kind::All : Kind::Any;
        for (const auto& sub : compound->subpredicates())
            node.children.push_back(compile(sub.get()));
        // Conditions have no side effects: the cheapest are tried first.
        std::stable_sort(node.children.begin(), node.children.end(),
                         [this](size_t a, size_t b) { return cost(nodes_[a].kind) < cost(nodes_[b].kind); });
        for (size_t child : node.children)
            if (nodes_[child].kind == Kind::NumberGreater)
                node.numberTests.push_back(nodes_[child].numberTest);
        for (const NumberTest& test : node.numberTests)
            node.bounds.add(test);
    } else if (auto* comparison = dynamic_cast<NSComparisonPredicate*>(predicate)) {
        bool elementWise = true;
        CFStringRef key = soleKeyPath(comparison->leftExpression(), &elementWise);
        const bool constantRight = isConstant(comparison->rightExpression());
        const NSComparisonPredicateModifier modifier = comparison->comparisonPredicateModifier();
        CFTypeRef right = comparison->rightExpression()->constantValue();
        node.key = key;
        if (!key || !constantRight) {
            node.kind = Kind::Values;
        } else if (modifier == NSDirectPredicateModifier && (equalKeys(key, kCodeKey) || equalKeys(key, kNoteKey))) {
            node.kind = Kind::TextKey;
            node.code = equalKeys(key, kCodeKey);
        } else if (modifier != NSDirectPredicateModifier && elementWise &&
                   (equalKeys(key, kNamesKey) || equalKeys(key, kGroupsKey))) {
            node.kind = modifier == NSAnyPredicateModifier ? Kind::LabelsAny : Kind::LabelsAll;
            node.groups = equalKeys(key, kGroupsKey);
        } else if (modifier == NSDirectPredicateModifier &&
                   comparison->leftExpression()->expressionType() == NSKeyPathExpressionType &&
                   comparison->predicateOperatorType() == NSGreaterThanPredicateOperatorType && right &&
                   CFGetTypeID(right) == CFNumberGetTypeID() &&
                   (equalKeys(key, CFSTR("p_startTime")) || equalKeys(key, CFSTR("p_endTime")) ||
                    equalKeys(key, CFSTR("p_duration")))) {
            node.kind = Kind::NumberGreater;
            node.numberTest.number = equalKeys(key, CFSTR("p_startTime")) ? Number::Start
                                     : equalKeys(key, CFSTR("p_endTime")) ? Number::End
                                                                          : Number::Duration;
            CFNumberGetValue(static_cast<CFNumberRef>(right), kCFNumberDoubleType, &node.numberTest.bound);
        } else {
            node.kind = Kind::Values;
        }
    }
    nodes_.push_back(std::move(node));
    return nodes_.size() - 1;
}

bool InstanceRecordFilter_XB::textResult(size_t index, const InstanceRecords_XB& records, UInt32 text, bool inArray)
{
    const Node& node = nodes_[index];
    int8_t* known = &nodes_[index].absent;
    if (text != kInstanceRecordNoText) {
        std::vector<int8_t>& results = (*results_)[index];
        if (results.size() <= text)
            results.resize(records.textCount(), -1);
        known = &results[text];
    }
    if (*known < 0) {
        auto values = CFRef<CFMutableDictionaryRef>::adopt(newDictionary());
        // A label without a group reads as the empty text, as for a live instance.
        CFStringRef value = text == kInstanceRecordNoText ? (inArray ? CFSTR("") : nullptr) : records.text(text);
        if (inArray) {
            const void* element[] = {value};
            auto array = CFRef<CFArrayRef>::adopt(CFArrayCreate(nullptr, element, 1, &kCFTypeArrayCallBacks));
            CFDictionarySetValue(values.get(), node.key, array.get());
        } else if (value) {
            CFDictionarySetValue(values.get(), node.key, value);
        }
        *known = node.predicate->evaluateWithObject(values.get()) ? 1 : 0;
    }
    return *known == 1;
}

void InstanceRecordFilter_XB::NumberBounds::add(const NumberTest& test)
{
    double& bound = test.number == Number::Start ? start : test.number == Number::End ? end : duration;
    bool& compared = test.number == Number::Start ? startCompared : test.number == Number::End ? endCompared : durationCompared;
    const bool never = std::isnan(test.bound) || (compared && std::isnan(bound));
    bound = never ? std::numeric_limits<double>::quiet_NaN() : compared ? std::max(bound, test.bound) : test.bound;
    compared = true;
}

inline bool InstanceRecordFilter_XB::anyNumberHolds(const Node& node, const InstanceRecord_XB& record)
{
    bool one = false;
    for (const NumberTest& test : node.numberTests)
        one |= test.holds(record);
    return one;
}

inline bool InstanceRecordFilter_XB::labelsHold(size_t index, const InstanceRecords_XB& records,
                                                const InstanceRecord_XB& record)
{
    const Node& node = nodes_[index];
    const bool any = node.kind == Kind::LabelsAny;
    const std::vector<UInt32>& texts = node.groups ? records.groups() : records.names();
    const std::vector<int8_t>& results = (*results_)[index];
    for (UInt32 i = 0; i < record.labelCount; ++i) {
        const UInt32 text = texts[record.firstLabel + i];
        // Most texts are known after the first records: their result is read in place.
        const int8_t known = text < results.size() ? results[text] : -1;
        if ((known < 0 ? textResult(index, records, text, true) : known == 1) == any)
            return any;
    }
    return !any;
}

inline bool InstanceRecordFilter_XB::holds(size_t index, const InstanceRecords_XB& records,
                                           const InstanceRecord_XB& record)
{
    const Kind kind = nodes_[index].kind;
    return kind == Kind::LabelsAny || kind == Kind::LabelsAll ? labelsHold(index, records, record)
                                                              : evaluate(index, records, record);
}

inline bool InstanceRecordFilter_XB::othersAllHold(const Node& node, const InstanceRecords_XB& records,
                                                   const InstanceRecord_XB& record, size_t known)
{
    for (size_t k = node.numberTests.size(); k < node.children.size(); ++k)
        if (k != known && !holds(node.children[k], records, record))
            return false;
    return true;
}

bool InstanceRecordFilter_XB::evaluate(size_t index, const InstanceRecords_XB& records, const InstanceRecord_XB& record)
{
    const Node& node = nodes_[index];
    switch (node.kind) {
    case Kind::Not:
        return node.children.size() == 1 && !holds(node.children.front(), records, record);
    case Kind::All:
        return node.bounds.hold(record) && othersAllHold(node, records, record);
    case Kind::Any:
        if (!node.numberTests.empty() && anyNumberHolds(node, record))
            return true;
        for (size_t k = node.numberTests.size(); k < node.children.size(); ++k)
            if (holds(node.children[k], records, record))
                return true;
        return false;
    case Kind::TextKey:
        return textResult(index, records, node.code ? record.code : record.note, false);
    case Kind::LabelsAny:
    case Kind::LabelsAll:
        return labelsHold(index, records, record);
    case Kind::NumberGreater:
        return node.numberTest.holds(record);
    case Kind::Values: {
        auto values = CFRef<CFDictionaryRef>::adopt(records.copyValues(record));
        return node.predicate->evaluateWithObject(values.get());
    }
    }
    return false;
}

bool InstanceRecordFilter_XB::readsNotes() const
{
    return std::ranges::any_of(nodes_, [](const Node& node) {
        return node.kind == Kind::Values || (node.kind == Kind::TextKey && !node.code);
    });
}

void InstanceRecordFilter_XB::useResultsOf(const InstanceRecords_XB& records)
{
    // Records made again take new serials: the results of those gone are dropped now and then.
    constexpr size_t kKeptRecordObjects = 4096;
    if (resultsBySerial_.size() >= kKeptRecordObjects)
        resultsBySerial_.clear();
    textsSerial_ = records.textsSerial();
    results_ = &resultsBySerial_[textsSerial_];
    results_->resize(nodes_.size());
}

bool InstanceRecordFilter_XB::matches(const InstanceRecords_XB& records, const InstanceRecord_XB& record)
{
    if (!predicate_)
        return false;
    if (!results_ || records.textsSerial() != textsSerial_)
        useResultsOf(records);
    return evaluate(root_, records, record);
}

size_t InstanceRecordFilter_XB::nextMatch(const InstanceRecords_XB& records, size_t first, Sifted& sifted)
{
    const std::vector<InstanceRecord_XB>& list = records.records();
    if (!predicate_)
        return list.size();
    if (!results_ || records.textsSerial() != textsSerial_)
        useResultsOf(records);
    if (const Node& root = nodes_[root_]; root.kind == Kind::All)
        return nextMatchOfAll(root, records, first, sifted);
    while (first < list.size() && !evaluate(root_, records, list[first]))
        ++first;
    return first;
}

void InstanceRecordFilter_XB::readLabels(const Node& node, const InstanceRecords_XB& records, Sifted::Labels& labels)
{
    using Form = Sifted::Labels::Form;
    labels.form = Form::Absent;
    for (size_t k = node.numberTests.size(); k < node.children.size(); ++k) {
        const size_t index = node.children[k];
        const Node& child = nodes_[index];
        if (child.kind != Kind::LabelsAny && child.kind != Kind::LabelsAll)
            continue;
        // Each label text is evaluated once, so that the sift tells exactly whether the condition
        // holds; the other texts are no label's.
        labels.child = k;
        labels.any = child.kind == Kind::LabelsAny;
        labels.texts = (child.groups ? records.groups() : records.names()).data();
        labels.may.assign(records.textCount() + 1, 0);
        labels.may[0] = textResult(index, records, kInstanceRecordNoText, true);
        for (UInt32 text = 0; text < records.textCount(); ++text)
            labels.may[text + 1] = records.isLabelText(text, child.groups) && textResult(index, records, text, true);
        labels.form = Form::Table;
        if (!labels.any)
            return;
        const auto may = [](std::uint8_t one) { return one != 0; };
        const auto first = std::ranges::find_if(labels.may, may);
        if (first == labels.may.end())
            labels.form = Form::Never;
        else if (std::find_if(first + 1, labels.may.end(), may) == labels.may.end()) {
            labels.form = Form::Sole;
            labels.sole = static_cast<UInt32>(first - labels.may.begin()) - 1;   // 0 stands for no text
        }
        return;
    }
}

namespace {

// The bits of the records of the block among those of `among` that pass the test: a whole block
// in one sweep, fewer one by one.
template <typename Test>
std::uint64_t siftedBits(std::span<const InstanceRecord_XB> block, std::uint64_t among, std::uint64_t all, Test test)
{
    std::uint64_t bits = 0;
    if (among == all) {
        for (size_t k = 0; k < block.size(); ++k)
            bits |= std::uint64_t{test(block[k])} << k;
        return bits;
    }
    for (std::uint64_t left = among; left != 0; left &= left - 1) {
        const auto k = static_cast<size_t>(std::countr_zero(left));
        bits |= std::uint64_t{test(block[k])} << k;
    }
    return bits;
}

// The bits of the records among those of `among` whose numbers lie above the bounds, comparing
// only the numbers compared.
template <bool Start, bool End, bool Duration>
std::uint64_t boundsSift(const double (&bound)[3], std::span<const InstanceRecord_XB> block, std::uint64_t among,
                         std::uint64_t all)
{
    return siftedBits(block, among, all, [start = bound[0], end = bound[1], duration = bound[2]](const InstanceRecord_XB& record) {
        return (!Start || record.start > start) & (!End || record.end > end) &
               (!Duration || record.end - record.start > duration);
    });
}

}  // namespace

std::uint64_t InstanceRecordFilter_XB::NumberBounds::sift(std::span<const InstanceRecord_XB> block, std::uint64_t among,
                                                          std::uint64_t all) const
{
    const double bound[3] = {start, end, duration};
    switch (int{startCompared} | int{endCompared} << 1 | int{durationCompared} << 2) {
    case 1: return boundsSift<true, false, false>(bound, block, among, all);
    case 2: return boundsSift<false, true, false>(bound, block, among, all);
    case 3: return boundsSift<true, true, false>(bound, block, among, all);
    case 4: return boundsSift<false, false, true>(bound, block, among, all);
    case 5: return boundsSift<true, false, true>(bound, block, among, all);
    case 6: return boundsSift<false, true, true>(bound, block, among, all);
    case 7: return boundsSift<true, true, true>(bound, block, among, all);
    default: return among;
    }
}

std::uint64_t InstanceRecordFilter_XB::sift(const Node& root, std::span<const InstanceRecord_XB> block, Sifted& sifted)
{
    using Form = Sifted::Labels::Form;
    // Both sift a whole block every few blocks, and after a block where the first let through more
    // than the other did when last tried: that tells again which lets fewer through.
    constexpr int kBothEvery = 16;
    const std::uint64_t all = block.size() == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << block.size()) - 1;
    const NumberBounds& bounds = root.bounds;
    const Sifted::Labels& labels = sifted.labels;
    const auto numbers = [&](std::uint64_t among) { return bounds.sift(block, among, all); };
    const auto byLabels = [&](std::uint64_t among) -> std::uint64_t {
        const UInt32* texts = labels.texts;
        if (labels.form == Form::Sole)
            return siftedBits(block, among, all, [texts, sole = labels.sole](const InstanceRecord_XB& record) {
                bool one = false;
                for (UInt32 i = 0; i < record.labelCount; ++i)
                    one |= texts[record.firstLabel + i] == sole;
                return one;
            });
        const std::uint8_t* may = labels.may.data();
        if (labels.any)
            return siftedBits(block, among, all, [texts, may](const InstanceRecord_XB& record) {
                bool one = false;
                for (UInt32 i = 0; i < record.labelCount; ++i)
                    one |= may[static_cast<UInt32>(texts[record.firstLabel + i] + 1)] != 0;
                return one;
            });
        return siftedBits(block, among, all, [texts, may](const InstanceRecord_XB& record) {
            bool every = true;
            for (UInt32 i = 0; i < record.labelCount; ++i)
                every &= may[static_cast<UInt32>(texts[record.firstLabel + i] + 1)] != 0;
            return every;
        });
    };
    if (labels.form == Form::Never)
        return 0;
    if (labels.form == Form::Absent)
        return bounds.any() ? numbers(all) : all;
    if (!bounds.any())
        return byLabels(all);
    if (sifted.blocksUntilBoth-- == 0) {
        const std::uint64_t passNumbers = numbers(all);
        const std::uint64_t passLabels = byLabels(all);
        sifted.numbersLet = std::popcount(passNumbers);
        sifted.labelsLet = std::popcount(passLabels);
        sifted.labelsFirst = sifted.labelsLet < sifted.numbersLet;
        sifted.blocksUntilBoth = kBothEvery;
        return passNumbers & passLabels;
    }
    const std::uint64_t first = sifted.labelsFirst ? byLabels(all) : numbers(all);
    if (std::popcount(first) > (sifted.labelsFirst ? sifted.numbersLet : sifted.labelsLet))
        sifted.blocksUntilBoth = 0;
    return sifted.labelsFirst ? numbers(first) : byLabels(first);
}

size_t InstanceRecordFilter_XB::nextMatchOfAll(const Node& root, const InstanceRecords_XB& records, size_t first,
                                               Sifted& sifted)
{
    constexpr size_t kBlock = 64;
    const std::span<const InstanceRecord_XB> list(records.records());
    if (sifted.labels.form == Sifted::Labels::Form::Unread)
        readLabels(root, records, sifted.labels);
    while (first < list.size()) {
        const size_t start = first - first % kBlock;
        const std::span<const InstanceRecord_XB> block = list.subspan(start, std::min(kBlock, list.size() - start));
        if (sifted.block != start) {
            sifted.block = start;
            sifted.candidates = sift(root, block, sifted);
        }
        // The records before first were evaluated already.
        for (std::uint64_t left = sifted.candidates & (~std::uint64_t{0} << (first - start)); left != 0; left &= left - 1) {
            const auto k = static_cast<size_t>(std::countr_zero(left));
            if (othersAllHold(root, records, block[k], sifted.labels.child))
                return start + k;
        }
        first = start + block.size();
    }
    return list.size();
}
