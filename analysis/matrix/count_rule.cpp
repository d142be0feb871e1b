#include "analysis/matrix/count_rule.h"

#include "analysis/matrix/matrix_view.h"
#include "analysis/matrix/plist_values.h"
#include "core/text/id_text.h"
#include "model/timeline/rows.h"
#include "model/timeline/time_line.h"
#include "platform/appkit/services/machine_facts.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <future>
#include <limits>
#include <utility>
#include <unordered_map>

namespace matrix {

namespace {

bool readDouble(CFTypeRef value, double& out)
{
    if (!isNumber(value))
        return false;
    CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberFloat64Type, &out);   // nearest double
    return true;
}

std::string idBytes(CFStringRef id)
{
    Str255 bytes{};
    if (id && (CFStringGetPascalString(id, bytes, sizeof bytes, kCFStringEncodingUTF8) ||
               CFStringGetPascalString(id, bytes, sizeof bytes, kCFStringEncodingMacRoman)))
        return std::string(reinterpret_cast<const char*>(bytes + 1), bytes[0]);
    return {};
}

bool elementsEqual(const PathElement& a, const PathElement& b) { return !a || !b || *a == *b; }

bool pathsEqual(const LabelPath& a, const LabelPath& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), elementsEqual);
}

bool endsWith(const LabelPath& label, const LabelPath& term)
{
    return label.size() >= term.size() && std::equal(term.rbegin(), term.rend(), label.rbegin(), elementsEqual);
}

bool firstElementsEqual(const LabelPath& a, const LabelPath& b)
{
    return a.empty() || b.empty() || elementsEqual(a[0], b[0]);
}

bool inRange(const FlatInstance& instance, double start, double end)
{
    return instance.end > start && instance.start < end;
}

}  // namespace

LabelPath labelPathOf(CFArrayRef path)
{
    LabelPath elements;
    elements.reserve(static_cast<std::size_t>(CFArrayGetCount(path)));
    for (CFIndex i = 0; i < CFArrayGetCount(path); ++i) {
        CFStringRef text = stringAt(path, i);
        elements.push_back(text ? PathElement(text->characters()) : std::nullopt);
    }
    return elements;
}

LabelInterner::LabelInterner() : table_(std::make_shared<std::vector<LabelPath>>()) {}

std::uint32_t LabelInterner::intern(CFArrayRef path)
{
    // The key is made without copying the path.
    key_.clear();
    for (CFIndex i = 0; i < CFArrayGetCount(path); ++i) {
        CFStringRef element = stringAt(path, i);
        key_.push_back(element ? u'\1' : u'\2');
        if (element)
            key_ += element->characters();
        key_.push_back(u'\0');
    }
    const auto found = index_.find(key_);
    if (found != index_.end())
        return found->second;
    // A table that a snapshot holds may be read on the worker: it is copied, not changed.
    if (table_.use_count() > 1)
        table_ = std::make_shared<std::vector<LabelPath>>(*table_);
    const auto index = static_cast<std::uint32_t>(table_->size());
    table_->push_back(labelPathOf(path));
    index_.emplace(key_, index);
    return index;
}

namespace {

// Collects the instances of one row, each label once more in the row's distinct labels when new.
class RowBuilder {
public:
    explicit RowBuilder(LabelInterner& interner) : interner_(interner), row_(std::make_shared<FlatRowInstances>()) {}

    void reserve(std::size_t instances)
    {
        row_->instances.reserve(instances);
        row_->instance_labels.reserve(instances * 4);
        row_->ids.reserve(instances * 24);
    }
    // Starts an instance; its labels follow.
    void begin(double start, double end, std::string_view id)
    {
        FlatInstance instance;
        instance.start = start;
        instance.end = end;
        row_->set_unique_id(instance, id);
        instance.first_label = static_cast<std::uint32_t>(row_->instance_labels.size());
        row_->instances.push_back(instance);
    }
    void label(CFArrayRef path) { add(interner_.intern(path)); }
    // An instance as another row content of the same interner holds it.
    void copy(const FlatRowInstances& from, const FlatInstance& instance)
    {
        begin(instance.start, instance.end, from.unique_id(instance));
        const std::uint32_t* labels = from.labels_of(instance);
        for (std::uint32_t l = 0; l < instance.label_count; ++l)
            add(labels[l]);
    }
    std::shared_ptr<const FlatRowInstances> finish() { return std::move(row_); }

private:
    void add(std::uint32_t label)
    {
        row_->instance_labels.push_back(label);
        ++row_->instances.back().label_count;
        if (label >= heldBy_.size())
            heldBy_.resize(label + 1, 0);
        const auto holder = static_cast<std::uint32_t>(row_->instances.size());
        if (!heldBy_[label])
            row_->distinct_labels.push_back(label);
        else if (heldBy_[label] == holder)
            row_->labels_repeat = true;
        heldBy_[label] = holder;
    }

    LabelInterner& interner_;
    std::shared_ptr<FlatRowInstances> row_;
    std::vector<std::uint32_t> heldBy_;   // per label index: the last instance holding it, from 1
};

// The last reading of a row: its instances not changed since (instance_STRUCT::revision) are
// copied from it instead of read again.
struct LastReading {
    const FlatRowInstances& content;
    const std::vector<instance_STRUCT*>& records;
    std::uint64_t revision;

    // Where the last reading holds the record; looked for from the position after the last one
    // found, as rows mostly keep their order.
    std::optional<std::size_t> find(const instance_STRUCT* record)
    {
        if (next < records.size() && records[next] == record)
            return next++;
        if (positions.empty()) {
            for (std::size_t k = 0; k < records.size(); ++k)
                positions.emplace(records[k], k);
        }
        const auto found = positions.find(record);
        if (found == positions.end())
            return std::nullopt;
        next = found->second + 1;
        return found->second;
    }

    std::size_t next = 0;
    std::unordered_map<const instance_STRUCT*, std::size_t> positions;
};

std::optional<std::u16string> rowName(Time_Line__& timeline, SInt32 row)
{
    CFStringRef name = timeline.Get_Row_Name_cfStr_Ptr(row);
    return name ? std::optional<std::u16string>(name->characters()) : std::nullopt;
}

// The row's instances that are not deleted, with their visible labels that have a path; with the
// last reading, those unchanged since are copied from it.
std::shared_ptr<const FlatRowInstances> readRow(Time_Line__& timeline, SInt32 r, const row_struct& row,
                                                LabelInterner& interner, std::vector<instance_STRUCT*>* records,
                                                LastReading* last = nullptr)
{
    RowBuilder builder(interner);
    builder.reserve(static_cast<std::size_t>(row.c_nu_instances()));
    for (SInt32 slot = 1; slot <= row.c_nu_instances(); ++slot) {
        instance_STRUCT* record = row.instance(slot);
        if (!record || !record->is_visible())
            continue;
        if (record->unique_ID()[0] == 0)
            timeline.Set_Instance_Unique_ID_if_0(r, slot);
        if (records)
            records->push_back(record);
        if (last && record->revision() <= last->revision) {
            if (const auto k = last->find(record)) {
                builder.copy(last->content, last->content.instances[*k]);
                continue;
            }
        }
        builder.begin(record->start_time, record->end_time,
                      std::string_view(reinterpret_cast<const char*>(record->unique_ID() + 1), record->unique_ID()[0]));
        for (const auto& label : record->labels) {
            if (label && label->visible && CFArrayGetCount(label->c_LABELS_mut_array.get()) > 0)
                builder.label(label->c_LABELS_mut_array.get());
        }
    }
    return builder.finish();
}

// Numbers the instances row by row and lists the labels they hold in the order first met.
void finish(FlatTimeline& flat, const LabelInterner& interner)
{
    flat.label_table = interner.table();
    std::vector<std::uint8_t> listed(flat.label_table->size(), 0);
    flat.instance_count = 0;
    for (FlatRow& row : flat.rows) {
        row.first_instance = flat.instance_count;
        flat.instance_count += row.instance_count();
        for (std::uint32_t label : row.content->distinct_labels) {
            if (!listed[label]) {
                listed[label] = 1;
                flat.labels_in_order.push_back(label);
            }
        }
    }
}

}  // namespace

FlatTimeline flattenSnapshot(CFDictionaryRef snapshot, bool* whole)
{
    bool ignored = true;
    bool& complete = whole ? *whole : ignored;
    // Whether an optional value is there in the wrong shape.
    const auto wrong = [](CFTypeRef value, bool (*shape)(CFTypeRef)) { return value && !shape(value); };
    FlatTimeline flat;
    LabelInterner interner;
    CFTypeRef rows = valueFor(snapshot, "rows");
    complete = !wrong(rows, isArray);
    for (CFIndex r = 0; isArray(rows) && r < CFArrayGetCount(static_cast<CFArrayRef>(rows)); ++r) {
        auto row = static_cast<CFDictionaryRef>(elementAt(static_cast<CFArrayRef>(rows), r));
        if (!isDictionary(row)) {
            complete = false;
            continue;
        }
        FlatRow flatRow;
        if (CFTypeRef name = valueFor(row, "name"); isString(name))
            flatRow.name = static_cast<CFStringRef>(name)->characters();
        else if (name)
            complete = false;
        RowBuilder builder(interner);
        auto instances = static_cast<CFArrayRef>(valueFor(row, "instances"));
        complete = complete && !wrong(instances, isArray);
        for (CFIndex i = 0; isArray(instances) && i < CFArrayGetCount(instances); ++i) {
            auto entry = static_cast<CFDictionaryRef>(elementAt(instances, i));
            double start = 0;
            double end = 0;
            if (!isDictionary(entry) || !readDouble(valueFor(entry, "start_time"), start) ||
                !readDouble(valueFor(entry, "end_time"), end)) {
                complete = false;
                continue;
            }
            CFTypeRef id = valueFor(entry, "unique_ID");
            auto labels = static_cast<CFArrayRef>(valueFor(entry, "labels"));
            complete = complete && !wrong(id, isString) && !wrong(labels, isArray);
            builder.begin(start, end, isString(id) ? idBytes(static_cast<CFStringRef>(id)) : std::string());
            for (CFIndex l = 0; isArray(labels) && l < CFArrayGetCount(labels); ++l) {
                if (CFArrayRef path = arrayAt(labels, l))
                    builder.label(path);
                else
                    complete = false;
            }
        }
        flatRow.content = builder.finish();
        flat.rows.push_back(std::move(flatRow));
    }
    finish(flat, interner);
    return flat;
}

FlatTimeline flattenTimeline(Time_Line__& timeline, std::vector<instance_STRUCT*>* records)
{
    FlatTimeline flat;
    LabelInterner interner;
    if (records) {
        records->clear();
        records->reserve(static_cast<std::size_t>(timeline.count_number_of_instances_in_timeline()));
    }
    for (SInt32 r = 1; r <= timeline.Number_Code_Rows(); ++r) {
        if (const row_struct* row = timeline.Get_Handle_to_row_struct(r))
            flat.rows.push_back({rowName(timeline, r), readRow(timeline, r, *row, interner, records)});
    }
    finish(flat, interner);
    return flat;
}

std::shared_ptr<const FlatTimeline> TimelineSnapshots::take(Time_Line__& timeline)
{
    auto flat = std::make_shared<FlatTimeline>();
    std::unordered_map<const row_struct*, Kept> kept;
    rows_read_ = 0;
    for (SInt32 r = 1; r <= timeline.Number_Code_Rows(); ++r) {
        const row_struct* row = timeline.Get_Handle_to_row_struct(r);
        if (!row)
            continue;
        Kept entry;
        const auto found = kept_.find(row);
        if (found != kept_.end() && found->second.revision == row->revision()) {
            entry = std::move(found->second);
        } else {
            std::optional<LastReading> last;
            if (found != kept_.end())
                last.emplace(*found->second.content, found->second.records, found->second.revision);
            entry.content = readRow(timeline, r, *row, interner_, &entry.records, last ? &*last : nullptr);
            entry.revision = row->revision();   // after reading: giving ids is a change too
            ++rows_read_;
        }
        flat->rows.push_back({rowName(timeline, r), entry.content});
        kept.emplace(row, std::move(entry));
    }
    kept_ = std::move(kept);
    finish(*flat, interner_);
    return flat;
}

void TimelineSnapshots::forget()
{
    kept_.clear();
    interner_ = LabelInterner();
}

namespace {

CFRef<CFStringRef> stringOf(const std::u16string& text)
{
    return CFRef<CFStringRef>::adopt(CFStringCreateWithCharacters(nullptr, reinterpret_cast<const UniChar*>(text.data()),
                                                                  static_cast<CFIndex>(text.size())));
}

}  // namespace

CFRef<CFMutableArrayRef> createPath(const LabelPath& path)
{
    auto array = newArray();
    for (const auto& element : path) {
        if (element)
            CFArrayAppendValue(array.get(), stringOf(*element).get());
    }
    return array;
}

CFDictionaryRef createSnapshotDictionary(const FlatTimeline& flat)
{
    auto dictionary = [] {
        return CFRef<CFMutableDictionaryRef>::adopt(
            CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    };
    auto real = [](double value) { return CFRef<CFNumberRef>::adopt(CFNumberCreate(nullptr, kCFNumberFloat64Type, &value)); };
    std::vector<CFRef<CFMutableArrayRef>> paths;
    for (const LabelPath& path : flat.labels())
        paths.push_back(createPath(path));
    auto rows = newArray();
    for (const FlatRow& row : flat.rows) {
        auto entry = dictionary();
        if (row.name)
            CFDictionarySetValue(entry.get(), CFSTR("name"), stringOf(*row.name).get());
        auto instances = newArray();
        for (const FlatInstance& instance : row.content->instances) {
            auto item = dictionary();
            CFDictionarySetValue(item.get(), CFSTR("start_time"), real(instance.start).get());
            CFDictionarySetValue(item.get(), CFSTR("end_time"), real(instance.end).get());
            auto labels = newArray();
            for (std::uint32_t l = 0; l < instance.label_count; ++l)
                CFArrayAppendValue(labels.get(), paths[row.content->labels_of(instance)[l]].get());
            CFDictionarySetValue(item.get(), CFSTR("labels"), labels.get());
            CFDictionarySetValue(item.get(), CFSTR("unique_ID"), idText(row.content->unique_id(instance)).get());
            CFArrayAppendValue(instances.get(), item.get());
        }
        CFDictionarySetValue(entry.get(), CFSTR("instances"), instances.get());
        CFArrayAppendValue(rows.get(), entry.get());
    }
    auto snapshot = dictionary();
    CFDictionarySetValue(snapshot.get(), CFSTR("rows"), rows.get());
    return snapshot.release();
}

bool termMatches(const LabelPath& label, const LabelPath& term, SInt32 operation)
{
    if (operation & kMatrixGroup)
        return endsWith(label, term) || ((operation & kMatrixLabelGroup) && firstElementsEqual(label, term)) ||
               pathsEqual(label, term);
    if (operation & kMatrixLabelGroup)
        return firstElementsEqual(label, term) || pathsEqual(label, term);
    return pathsEqual(label, term);
}

SInt32 evaluateColumn(const CompiledColumn& column, const std::uint32_t* labels, std::uint32_t count,
                      bool count_instance)
{
    SInt32 result = 0;
    for (std::size_t k = 0; k < column.terms.size(); ++k) {
        const CompiledTerm& term = column.terms[k];
        if (!term.readable || (result == 0 && term.op == kMatrixOpAnd))
            continue;
        SInt32 c = result;
        bool found = false;
        for (std::uint32_t l = 0; l < count; ++l) {
            if (!term.matches[labels[l]])
                continue;
            found = true;
            if (k == 0) {
                if (term.op != kMatrixOpNone)
                    continue;
                ++c;
                if (count_instance)
                    break;
                continue;
            }
            if (term.op == kMatrixOpNot || term.op == kMatrixOpAnd)
                break;
            if (term.op == kMatrixOpOr) {
                if (!count_instance) {
                    ++c;
                    continue;
                }
                c = std::max(c, SInt32(1));
                break;
            }
        }
        if (term.op == kMatrixOpNot)
            result = k == 0 ? (found ? 0 : 1) : (found ? 0 : c);
        else if (term.op == kMatrixOpAnd)
            result = found ? c : 0;
        else
            result = c;
    }
    return result;
}

namespace {

// The labels of a table by their first element, for the terms that match whole paths: a label can
// equal a term only when their first elements are equal, or when one of them has none.
class LabelsByFirstElement {
public:
    explicit LabelsByFirstElement(const std::vector<LabelPath>& labels) : labels_(labels)
    {
        for (std::uint32_t l = 0; l < labels.size(); ++l) {
            if (labels[l].empty() || !labels[l][0])
                withoutFirst_.push_back(l);
            else
                byFirst_[*labels[l][0]].push_back(l);
        }
    }

    // Sets matches[l] for every label l that equals the whole term path.
    void markEqual(const LabelPath& term, std::vector<std::uint8_t>& matches) const
    {
        if (term.empty() || !term[0]) {
            for (std::size_t l = 0; l < labels_.size(); ++l)
                matches[l] = pathsEqual(labels_[l], term);
            return;
        }
        if (const auto found = byFirst_.find(*term[0]); found != byFirst_.end())
            for (std::uint32_t l : found->second)
                matches[l] = pathsEqual(labels_[l], term);
        for (std::uint32_t l : withoutFirst_)
            matches[l] = pathsEqual(labels_[l], term);
    }

private:
    const std::vector<LabelPath>& labels_;
    std::unordered_map<std::u16string_view, std::vector<std::uint32_t>> byFirst_;
    std::vector<std::uint32_t> withoutFirst_;
};

}  // namespace

void compileColumns(CountInput& input, CFArrayRef columns)
{
    const auto& labels = input.timeline->labels();
    std::optional<LabelsByFirstElement> byFirstElement;
    input.columns.assign(static_cast<std::size_t>(CFArrayGetCount(columns)), {});
    for (CFIndex c = 0; c < CFArrayGetCount(columns); ++c) {
        CFArrayRef column = arrayAt(columns, c);
        CompiledColumn& compiled = input.columns[static_cast<std::size_t>(c)];
        const CFIndex count = CFArrayGetCount(column);
        for (CFIndex k = 0; count >= 3 && 2 * k + 2 < count; ++k) {
            CompiledTerm term;
            SInt32 word = 0;
            CFTypeRef value = CFArrayGetValueAtIndex(column, 2 * k + 2);
            term.readable = isNumber(value) && CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberSInt32Type, &word);
            term.op = word & kMatrixOpMask;
            term.matches.assign(labels.size(), 0);
            if (!term.readable)
                matrixLog("Invalid operation");
            else if (k > 0 && term.op == kMatrixOpNone)
                matrixLog("Invalid No Operation");
            else if (term.op > kMatrixOpOr)
                matrixLog("Unknown Operation=%d", term.op);
            if (CFArrayRef path = arrayAt(column, 2 * k + 1); path && term.readable) {
                const LabelPath termPath = labelPathOf(path);
                if (word & (kMatrixGroup | kMatrixLabelGroup)) {
                    for (std::size_t l = 0; l < labels.size(); ++l)
                        term.matches[l] = termMatches(labels[l], termPath, word);
                } else {
                    if (!byFirstElement)
                        byFirstElement.emplace(labels);
                    byFirstElement->markEqual(termPath, term.matches);
                }
            }
            compiled.terms.push_back(std::move(term));
        }
        compiled.counts_without_match =
            !compiled.terms.empty() && compiled.terms[0].readable && compiled.terms[0].op == kMatrixOpNot;
    }
}

void compileRows(CountInput& input, CFArrayRef rows)
{
    input.row_names.assign(static_cast<std::size_t>(CFArrayGetCount(rows)), std::nullopt);
    for (CFIndex r = 0; r < CFArrayGetCount(rows); ++r) {
        CFArrayRef row = arrayAt(rows, r);
        if (CFArrayGetCount(row) < 2) {
            matrixLog("Row does not have name in get_Row_name; row %ld is not counted", static_cast<long>(r));
            continue;
        }
        CFStringRef name = stringAt(row, 1);
        if (!name) {
            matrixLog("name is not a string in get_Row_name; row %ld is not counted", static_cast<long>(r));
            continue;
        }
        input.row_names[static_cast<std::size_t>(r)] = name->characters();
    }
}

void compileMarks(CountInput& input, const MATRIX__Select_Entries& entries)
{
    const std::size_t columns = input.columns.size();
    const std::size_t rows = input.row_names.size();
    input.marked_cells.assign(columns * rows, 0);
    input.marked_rows.assign(rows, 0);
    for (const auto& e : entries) {
        const bool column = e.raw_column >= 0 && std::size_t(e.raw_column) < columns;
        const bool row = e.raw_row >= 0 && std::size_t(e.raw_row) < rows;
        if (e.is_cell() && column && row)
            input.marked_cells[e.raw_column * rows + e.raw_row] = 1;
        else if (e.is_whole_raw_column() && column)
            std::fill_n(input.marked_cells.begin() + std::ptrdiff_t(e.raw_column * rows), rows, 1);
        else if (e.is_whole_raw_row() && row) {
            input.marked_rows[e.raw_row] = 1;
            for (std::size_t c = 0; c < columns; ++c)
                input.marked_cells[c * rows + e.raw_row] = 1;
        }
    }
}

namespace {

// A column of one readable term without an operation counts an instance by its labels alone:
// one per matching label, or one for any match when each instance counts once.
bool countsByLabelsAlone(const CompiledColumn& column)
{
    return column.terms.size() == 1 && column.terms[0].readable && column.terms[0].op == kMatrixOpNone;
}

// Per label, columns it can make count, in one array: those of label l are
// columns[first[l]..first[l + 1]).
struct ColumnsOfLabel {
    std::vector<std::uint32_t> first;
    std::vector<std::uint32_t> columns;

    bool empty(std::uint32_t label) const { return first[label] == first[label + 1]; }
    template <typename Visit>
    void forEach(std::uint32_t label, Visit visit) const
    {
        for (std::uint32_t k = first[label]; k < first[label + 1]; ++k)
            visit(columns[k]);
    }
};

// The columns each label can make count, apart: those that count by labels alone, and the others
// (evaluated term by term). A column whose term 0 is a NOT counts instances without a matching
// label too: it is evaluated for every instance.
struct CompiledRules {
    ColumnsOfLabel byLabelsAlone;
    ColumnsOfLabel general;
    std::vector<std::uint32_t> alwaysEvaluated;
};

CompiledRules compileRules(const CountInput& input)
{
    const std::size_t labelCount = input.timeline->labels().size();
    CompiledRules rules;
    rules.byLabelsAlone.first.assign(labelCount + 1, 0);
    rules.general.first.assign(labelCount + 1, 0);
    for (std::size_t l = 0; l < labelCount; ++l) {
        for (std::size_t c = 0; c < input.columns.size(); ++c) {
            const CompiledColumn& column = input.columns[c];
            if (column.counts_without_match)
                continue;
            if (std::any_of(column.terms.begin(), column.terms.end(), [&](const auto& t) { return t.matches[l] != 0; }))
                (countsByLabelsAlone(column) ? rules.byLabelsAlone : rules.general).columns.push_back(static_cast<std::uint32_t>(c));
        }
        rules.byLabelsAlone.first[l + 1] = static_cast<std::uint32_t>(rules.byLabelsAlone.columns.size());
        rules.general.first[l + 1] = static_cast<std::uint32_t>(rules.general.columns.size());
    }
    for (std::size_t c = 0; c < input.columns.size(); ++c) {
        if (input.columns[c].counts_without_match)
            rules.alwaysEvaluated.push_back(static_cast<std::uint32_t>(c));
    }
    return rules;
}

// One column's count within one timeline row, and whether some of the cells it adds to in the
// row's matrix rows may count (countable) and are marked.
struct ColumnTally {
    std::uint32_t seen = std::numeric_limits<std::uint32_t>::max();   // the last instance counted
    SInt32 count = 0;
    bool countable = false;
    bool marked = false;
};

// What a label of the row does by the columns that count by labels alone: it makes some countable
// or marked cell count; one of its columns matches another label of the row too; it has columns
// evaluated term by term.
enum LabelFlags : std::uint8_t { kCountable = 1, kMarked = 2, kShared = 4, kGeneral = 8 };

struct RowLabelTally {
    SInt32 count = 0;   // instances (or labels) of the row that hold it
    // The last instance that held it, kept in rows whose labels repeat.
    std::uint32_t seen = std::numeric_limits<std::uint32_t>::max();
    std::uint8_t flags = 0;
};

// The raw rows of each row name.
using RowsByName = std::unordered_map<std::u16string, std::vector<std::uint32_t>>;

RowsByName rowsByNameOf(const CountInput& input)
{
    RowsByName rows;
    for (std::size_t r = 0; r < input.row_names.size(); ++r) {
        if (input.row_names[r])
            rows[*input.row_names[r]].push_back(static_cast<std::uint32_t>(r));
    }
    return rows;
}

// Counts row by row. Within a row, an instance counts by its labels (label tallies, added to
// their columns when the row ends) unless one column could then count it twice; columns evaluated
// term by term count per instance.
class MatrixCounter {
public:
    // Its values and row totals are its own; the per-instance marks of output are shared with the
    // counters of other timeline rows.
    MatrixCounter(const CountInput& input, CountOutput& output)
        : input_(input), rows_(input.row_names.size()), rules_(compileRules(input)), out_(output),
          columns_(input.columns.size()), sharing_(input.columns.size(), 0), labels_(input.timeline->labels().size())
    {
        values_.assign(input.columns.size() * rows_, 0);
        row_totals_.assign(rows_, 0);
    }

    // Counts timeline rows, each the next one that no counter sharing next has taken.
    void countRows(const RowsByName& rowsByName, std::atomic<std::size_t>& next)
    {
        const std::vector<FlatRow>& rows = input_.timeline->rows;
        for (std::size_t k = next++; k < rows.size(); k = next++) {
            const auto targets = rows[k].name ? rowsByName.find(*rows[k].name) : rowsByName.end();
            if (targets != rowsByName.end())
                countRow(rows[k], targets->second);
        }
    }

    std::vector<SInt32>& values() { return values_; }
    std::vector<SInt32>& rowTotals() { return row_totals_; }

private:
    void countRow(const FlatRow& row, const std::vector<std::uint32_t>& targets)
    {
        prepareRow(row, targets);
        const bool rowMarked = !input_.total_labels && std::any_of(targets.begin(), targets.end(),
                                                                    [&](std::uint32_t r) { return input_.marked_rows[r] != 0; });
        const auto [inRangeCount, countedCount] =
            row.content->labels_repeat ? countInstances<true>(row, rowMarked) : countInstances<false>(row, rowMarked);
        finishRow(row, targets);
        for (std::uint32_t r : targets)
            row_totals_[r] += input_.total_labels ? countedCount : inRangeCount;
    }

    void prepareRow(const FlatRow& row, const std::vector<std::uint32_t>& targets)
    {
        for (std::size_t c = 0; c < columns_.size(); ++c) {
            ColumnTally& tally = columns_[c];
            tally.count = 0;
            tally.marked = std::any_of(targets.begin(), targets.end(),
                                       [&](std::uint32_t r) { return input_.marked_cells[c * rows_ + r] != 0; });
            tally.countable = !input_.marked_cells_only || tally.marked;
        }
        const auto& distinct = row.content->distinct_labels;
        for (std::uint32_t label : distinct)
            rules_.byLabelsAlone.forEach(label, [&](std::uint32_t c) { ++sharing_[c]; });
        for (std::uint32_t label : distinct) {
            std::uint8_t flags = rules_.general.empty(label) ? 0 : kGeneral;
            rules_.byLabelsAlone.forEach(label, [&](std::uint32_t c) {
                flags |= (columns_[c].countable ? kCountable : 0) | (columns_[c].marked ? kMarked : 0) |
                         (sharing_[c] > 1 ? kShared : 0);
            });
            labels_[label].count = 0;
            labels_[label].flags = flags;
        }
    }

    // Counts the row's instances in the range by their labels: how many lie in the range, and how
    // many of those counted in some cell. Only in a row whose labels repeat can an instance hold
    // one label twice.
    template <bool LabelsRepeat>
    std::pair<SInt32, SInt32> countInstances(const FlatRow& row, bool rowMarked)
    {
        const FlatInstance* instances = row.content->instances.data();
        const std::uint32_t* instanceLabels = row.content->instance_labels.data();
        const std::uint32_t n = row.instance_count();
        const std::uint32_t first = row.first_instance;
        std::uint8_t* counted = out_.counted.data() + first;
        std::uint8_t* marked = out_.marked.data() + first;
        RowLabelTally* tallies = labels_.data();
        const double start = input_.start;
        const double end = input_.end;
        // What makes an instance need more than its label tallies.
        const std::uint8_t beyondTallies = (input_.count_instance ? kShared : 0) | kGeneral;
        const bool beyondAlways = !rules_.alwaysEvaluated.empty();
        SInt32 inRangeCount = 0;
        SInt32 countedCount = 0;
        for (std::uint32_t k = 0; k < n; ++k) {
            const FlatInstance& instance = instances[k];
            if (!inRange(instance, start, end))
                continue;
            ++inRangeCount;
            const std::uint32_t* labels = instanceLabels + instance.first_label;
            std::uint8_t flags = 0;
            bool repeated = false;
            for (std::uint32_t l = 0; l < instance.label_count; ++l) {
                RowLabelTally& tally = tallies[labels[l]];
                flags |= tally.flags;
                if constexpr (LabelsRepeat) {
                    repeated |= tally.seen == first + k;
                    tally.seen = first + k;
                }
                ++tally.count;
            }
            bool isCounted = flags & kCountable;
            bool isMarked = rowMarked || (flags & kMarked);
            if ((flags & beyondTallies) || (repeated && input_.count_instance) || beyondAlways)
                countBeyondTallies(labels, instance.label_count, first + k, flags, repeated, isCounted, isMarked);
            counted[k] = isCounted;
            marked[k] = isMarked;
            countedCount += isCounted;
        }
        return {inRangeCount, countedCount};
    }

    // An instance that a column could count twice by its label tallies is counted once per column
    // instead; columns evaluated term by term count it too.
    void countBeyondTallies(const std::uint32_t* labels, std::uint32_t count, std::uint32_t i, std::uint8_t flags,
                            bool repeated, bool& counted, bool& marked)
    {
        if (input_.count_instance && ((flags & kShared) || repeated)) {
            for (std::uint32_t l = 0; l < count; ++l) {
                --labels_[labels[l]].count;
                rules_.byLabelsAlone.forEach(labels[l], [&](std::uint32_t c) { countOnce(c, i); });
            }
        }
        if ((flags & kGeneral) || !rules_.alwaysEvaluated.empty())
            countTermByTerm(labels, count, i, counted, marked);
    }

    void countOnce(std::uint32_t c, std::uint32_t i)
    {
        if (columns_[c].seen != i) {
            columns_[c].seen = i;
            ++columns_[c].count;
        }
    }

    void countTermByTerm(const std::uint32_t* labels, std::uint32_t count, std::uint32_t i, bool& counted, bool& marked)
    {
        candidates_.assign(rules_.alwaysEvaluated.begin(), rules_.alwaysEvaluated.end());
        for (std::uint32_t l = 0; l < count; ++l) {
            rules_.general.forEach(labels[l], [&](std::uint32_t c) {
                if (columns_[c].seen != i) {
                    columns_[c].seen = i;
                    candidates_.push_back(c);
                }
            });
        }
        for (std::uint32_t c : candidates_) {
            const SInt32 n = evaluateColumn(input_.columns[c], labels, count, input_.count_instance);
            if (n <= 0)
                continue;
            ColumnTally& tally = columns_[c];
            tally.count += n;
            counted |= tally.countable;
            marked |= tally.marked;
        }
    }

    // Adds the label tallies to their columns, and the column tallies to the cells that count.
    void finishRow(const FlatRow& row, const std::vector<std::uint32_t>& targets)
    {
        for (std::uint32_t label : row.content->distinct_labels) {
            rules_.byLabelsAlone.forEach(label, [&](std::uint32_t c) {
                columns_[c].count += labels_[label].count;
                sharing_[c] = 0;
            });
        }
        for (std::size_t c = 0; c < columns_.size(); ++c) {
            if (columns_[c].count == 0)
                continue;
            for (std::uint32_t r : targets) {
                const std::size_t cell = c * rows_ + r;
                if (!input_.marked_cells_only || input_.marked_cells[cell])
                    values_[cell] += columns_[c].count;
            }
        }
    }

    const CountInput& input_;
    const std::size_t rows_;
    const CompiledRules rules_;
    CountOutput& out_;
    std::vector<SInt32> values_;
    std::vector<SInt32> row_totals_;
    std::vector<ColumnTally> columns_;
    std::vector<std::uint32_t> sharing_;   // per column: the distinct labels of the row that it counts by
    std::vector<RowLabelTally> labels_;
    std::vector<std::uint32_t> candidates_;
};

}  // namespace

namespace {

// Below this many instances a count runs on the calling thread alone.
constexpr std::uint32_t kInstancesCountedInParts = 200'000;
constexpr int kMostCountingThreads = 4;

}  // namespace

std::size_t countingThreads(const FlatTimeline& timeline)
{
    if (timeline.instance_count < kInstancesCountedInParts)
        return 1;
    return std::min(timeline.rows.size(),
                    std::size_t(std::clamp(platform::usableProcessorCount(), 1, kMostCountingThreads)));
}

CountOutput countMatrix(const CountInput& input)
{
    CountOutput out;
    out.counted.assign(input.timeline->instance_count, 0);
    out.marked.assign(input.timeline->instance_count, 0);
    const RowsByName rowsByName = rowsByNameOf(input);
    // The rows are taken one at a time, so that a thread held up leaves the rest to the others.
    std::atomic<std::size_t> next{0};
    // Each counter marks only the instances of its own rows.
    std::vector<std::future<std::pair<std::vector<SInt32>, std::vector<SInt32>>>> others;
    const std::size_t threads = countingThreads(*input.timeline);
    for (std::size_t k = 1; k < threads; ++k)
        others.push_back(std::async(std::launch::async, [&] {
            MatrixCounter counter(input, out);
            counter.countRows(rowsByName, next);
            return std::make_pair(std::move(counter.values()), std::move(counter.rowTotals()));
        }));
    MatrixCounter counter(input, out);
    counter.countRows(rowsByName, next);
    out.values = std::move(counter.values());
    out.row_totals = std::move(counter.rowTotals());
    for (auto& other : others) {
        const auto [values, totals] = other.get();
        std::transform(values.begin(), values.end(), out.values.begin(), out.values.begin(), std::plus<>());
        std::transform(totals.begin(), totals.end(), out.row_totals.begin(), out.row_totals.begin(), std::plus<>());
    }
    return out;
}

}  // namespace matrix
