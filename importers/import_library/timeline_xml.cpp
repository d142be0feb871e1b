// The timeline XML objects and their text.
#include "importers/import_library/timeline_xml.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

const RGBColor ZBRGBInfoColor = {65535, 65535, 65535};

namespace {

// Milliseconds as seconds with three decimals, in the buffer; the text is a view of it.
std::string_view seconds(double milliseconds, std::array<char, 64>& buffer)
{
    // Whole milliseconds (as a rule) are written from their digits: below 10^15 the quotient by 1000
    // is within a ten-thousandth of the exact one, so its rounding to three decimals gives the same text.
    if (milliseconds == std::trunc(milliseconds) && std::fabs(milliseconds) < 1e15 && !std::signbit(milliseconds)) {
        const auto whole = static_cast<std::uint64_t>(milliseconds);
        char* end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), whole / 1000).ptr;
        const auto fraction = static_cast<unsigned>(whole % 1000);
        end[0] = '.';
        end[1] = static_cast<char>('0' + fraction / 100);
        end[2] = static_cast<char>('0' + fraction / 10 % 10);
        end[3] = static_cast<char>('0' + fraction % 10);
        return std::string_view(buffer.data(), static_cast<std::size_t>(end + 4 - buffer.data()));
    }
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), milliseconds / 1000.0,
                                       std::chars_format::fixed, 3);
    return std::string_view(buffer.data(), static_cast<std::size_t>(written.ptr - buffer.data()));
}

const char* sortTypeName(long sortType)
{
    switch (sortType) {
    case 2: return "color";
    case 3: return "name";
    case 4: return "color then name";
    case 5: return "instance count";
    default: return nullptr;
    }
}

template <class Element>
std::string concatenated(const std::vector<std::shared_ptr<Element>>& elements)
{
    std::string text;
    for (const auto& element : elements)
        text += element->wrappedStringValue();
    return text;
}

// "<tag>value</tag>\n".
void appendLeaf(std::string& text, std::string_view tag, std::string_view value)
{
    text.append(1, '<').append(tag).append(1, '>').append(value).append("</").append(tag).append(">\n");
}

void appendLabelContent(std::string& text, const std::string_view* group, std::string_view labelText)
{
    if (group)
        appendLeaf(text, "group", *group);
    appendLeaf(text, "text", labelText);
}

void appendRowContent(std::string& text, std::string_view code, RGBColor rgb)
{
    std::array<char, 64> buffer{};
    appendLeaf(text, "code", code);
    const auto component = [&](std::string_view tag, std::uint16_t value) {
        const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
        appendLeaf(text, tag, std::string_view(buffer.data(), static_cast<std::size_t>(written.ptr - buffer.data())));
    };
    component("R", rgb.red);
    component("G", rgb.green);
    component("B", rgb.blue);
}

// The ID, start and end elements of the instance at the position (from 1), put together on the
// stack and appended at once.
void appendInstanceHead(std::string& text, std::size_t index, double start, double end)
{
    std::array<char, 256> head{};
    std::array<char, 64> buffer{};
    char* at = head.data();
    const auto put = [&](std::string_view part) { at = std::copy(part.begin(), part.end(), at); };
    put("<ID>");
    at = std::to_chars(at, head.data() + 64, index).ptr;
    put("</ID>\n<start>");
    put(seconds(start, buffer));
    put("</start>\n<end>");
    put(seconds(end, buffer));
    put("</end>\n");
    text.append(head.data(), static_cast<std::size_t>(at - head.data()));
}

// The session and sort elements that open a file.
void appendFileHead(std::string& text, const std::optional<std::string>& startTime, long sortType)
{
    if (startTime)
        text.append("<SESSION_INFO><start_time>").append(*startTime).append("</start_time></SESSION_INFO>\n");
    if (const char* sort = sortTypeName(sortType))
        text.append("<SORT_INFO>\n<sort_type>").append(sort).append("</sort_type>\n</SORT_INFO>\n");
}

template <class Element>
void reportTo(const std::vector<std::shared_ptr<Element>>& elements, ZBCacheableStringValue* owner)
{
    for (const auto& element : elements)
        element->invalidateableStringValueDelegate = owner;
}

}  // namespace

// ---- element strings

void ZBXMLHelper::appendXMLStringWithTag_value_openTagNL_trailingNL(std::string& text, std::string_view tag,
                                                                     std::string_view value, bool openTagNL, bool trailingNL)
{
    text.append(1, '<').append(tag).append(1, '>');
    if (openTagNL)
        text.append(1, '\n');
    text.append(value).append("</").append(tag).append(1, '>');
    if (trailingNL)
        text.append(1, '\n');
}

std::string ZBXMLHelper::XMLStringWithTag_value_openTagNL_trailingNL(const std::string& tag, const std::string& value,
                                                                     bool openTagNL, bool trailingNL)
{
    std::string text;
    text.reserve(2 * tag.size() + value.size() + 7);
    appendXMLStringWithTag_value_openTagNL_trailingNL(text, tag, value, openTagNL, trailingNL);
    return text;
}

std::string ZBXMLHelper::XMLStringWithTag_value(const std::string& tag, const std::string& value)
{
    return XMLStringWithTag_value_openTagNL_trailingNL(tag, value, true, true);
}

std::string ZBXMLHelper::oneLineXMLStringWithTag_value(const std::string& tag, const std::string& value)
{
    return XMLStringWithTag_value_openTagNL_trailingNL(tag, value, false, true);
}

std::string ZBXMLHelper::oneLineWithoutTrailingNLXMLStringWithTag_value(const std::string& tag, const std::string& value)
{
    return XMLStringWithTag_value_openTagNL_trailingNL(tag, value, false, false);
}

// ---- cached texts

std::string ZBCacheableStringValue::wrappedStringValue() const
{
    const char* tag = tagName();
    if (!tag)
        return unCachedStringValue();
    // The content is written in place, between its tags, not copied in.
    std::string text = std::string("<") + tag + ">\n";
    appendUnCachedStringValueTo(text);
    text.append("</").append(tag).append(">\n");
    return text;
}

const std::string& ZBCacheableStringValue::cachedStringValue()
{
    if (!stringValue_)
        stringValue_ = wrappedStringValue();
    return *stringValue_;
}

void ZBCacheableStringValue::invalidateStringValue()
{
    stringValue_.reset();
    if (invalidateableStringValueDelegate)
        invalidateableStringValueDelegate->invalidateStringValue();
}

// ---- labels

std::shared_ptr<ZBLarkfieldXMLLabel> ZBLarkfieldXMLLabel::labelWithGroup_text(std::optional<std::string> group, std::string text)
{
    auto label = std::make_shared<ZBLarkfieldXMLLabel>();
    label->group = std::move(group);
    label->text = std::move(text);
    return label;
}

std::shared_ptr<ZBLarkfieldXMLLabel> ZBLarkfieldXMLLabel::labelWithText(std::string text)
{
    return labelWithGroup_text(std::nullopt, std::move(text));
}

std::string ZBLarkfieldXMLLabel::unCachedStringValue() const
{
    std::string content;
    appendUnCachedStringValue(content);
    return content;
}

void ZBLarkfieldXMLLabel::appendUnCachedStringValue(std::string& content) const
{
    const std::string_view groupText = group ? std::string_view(*group) : std::string_view();
    appendLabelContent(content, group ? &groupText : nullptr, text);
}

// ---- rows

std::shared_ptr<ZBLarkfieldXMLRow> ZBLarkfieldXMLRow::rowWithCode_rgb(std::string code, RGBColor rgb)
{
    auto row = std::make_shared<ZBLarkfieldXMLRow>();
    row->code_ = std::move(code);
    row->rgb_ = rgb;
    return row;
}

bool ZBLarkfieldXMLRow::addUniqueRowWithCode_rgb_toRows(const std::string& code, RGBColor rgb, ZBRows& rows)
{
    for (const auto& row : rows) {
        if (row->code() == code)
            return false;
    }
    rows.push_back(rowWithCode_rgb(code, rgb));
    return true;
}

std::string ZBLarkfieldXMLRow::unCachedStringValue() const
{
    std::string text;
    appendRowContent(text, code_, rgb_);
    return text;
}

void ZBLarkfieldXMLRow::setCode(std::string code)
{
    code_ = std::move(code);
    invalidateStringValue();
}

void ZBLarkfieldXMLRow::setR_g_b(std::uint16_t r, std::uint16_t g, std::uint16_t b)
{
    rgb_ = {r, g, b};
    invalidateStringValue();
}

// ---- instances

std::shared_ptr<ZBLarkfieldXMLInstance> ZBLarkfieldXMLInstance::instanceWithCode_start_end_labels(std::string code,
                                                                                                 double start, double end,
                                                                                                 ZBLabels labels)
{
    auto instance = std::make_shared<ZBLarkfieldXMLInstance>();
    instance->code_ = std::move(code);
    instance->start_ = start;
    instance->end_ = end;
    instance->setLabels(std::move(labels));
    return instance;
}

std::string ZBLarkfieldXMLInstance::codeWithCodeTemplate_templateValues(const std::string& codeTemplate,
                                                                        const TemplateValues& values)
{
    std::string code = codeTemplate;
    for (const auto& [key, value] : values) {
        const std::string placeholder = "<" + key + ">";
        for (auto at = code.find(placeholder); at != std::string::npos; at = code.find(placeholder, at + value.size()))
            code.replace(at, placeholder.size(), value);
    }
    return code;
}

std::shared_ptr<ZBLarkfieldXMLInstance> ZBLarkfieldXMLInstance::instanceWithCodeTemplate(
    const std::string& codeTemplate, const TemplateValues& values, double start, double end,
    const ZBLarkfieldXMLInstanceLeadLagSource* source, ZBLabels labels)
{
    const ZBLeadLag leadLag = source ? source->leadLagForCodeTemplate(codeTemplate) : ZBZeroLeadLag;
    return instanceWithCode_start_end_labels(codeWithCodeTemplate_templateValues(codeTemplate, values),
                                             start - static_cast<double>(leadLag.lead),
                                             end + static_cast<double>(leadLag.lag), std::move(labels));
}

std::shared_ptr<ZBLarkfieldXMLInstance> ZBLarkfieldXMLInstance::copyWithStart_end(double start, double end) const
{
    return instanceWithCode_start_end_labels(code_, start, end, labels_);
}

void ZBLarkfieldXMLInstance::setLabels(ZBLabels labels)
{
    labels_ = std::move(labels);
    reportTo(labels_, this);
    invalidateStringValue();
}

std::string ZBLarkfieldXMLInstance::notCachedStringValueWithIndex(std::size_t index) const
{
    std::string text;
    appendNotCachedStringValueWithIndex(text, index);
    return text;
}

void ZBLarkfieldXMLInstance::appendNotCachedStringValueWithIndex(std::string& text, std::size_t index) const
{
    appendInstanceHead(text, index, start_, end_);
    appendLeaf(text, "code", code_);
    for (const auto& label : labels_) {
        text += "<label>\n";
        label->appendUnCachedStringValue(text);
        text += "</label>\n";
    }
}

// ---- the file

ZBLarkfieldXML::ZBLarkfieldXML(ZBInstances instances, ZBRows rows, long sort, std::optional<std::string> start)
    : sortType(sort), startTime(std::move(start))
{
    setInstances(std::move(instances));
    setRows(std::move(rows));
}

ZBLarkfieldXML::~ZBLarkfieldXML()
{
    release();
}

void ZBLarkfieldXML::release()
{
    for (const auto& instance : instances_) {
        if (instance->invalidateableStringValueDelegate == this)
            instance->invalidateableStringValueDelegate = nullptr;
    }
    for (const auto& row : rows_) {
        if (row->invalidateableStringValueDelegate == this)
            row->invalidateableStringValueDelegate = nullptr;
    }
}

void ZBLarkfieldXML::setInstances(ZBInstances instances)
{
    release();
    instances_ = std::move(instances);
    reportTo(instances_, this);
    reportTo(rows_, this);
    invalidateStringValue();
}

void ZBLarkfieldXML::setRows(ZBRows rows)
{
    release();
    rows_ = std::move(rows);
    reportTo(instances_, this);
    reportTo(rows_, this);
    invalidateStringValue();
}

void ZBLarkfieldXML::addInstance(std::shared_ptr<ZBLarkfieldXMLInstance> instance)
{
    instances_.push_back(std::move(instance));
    invalidateStringValue();
}

void ZBLarkfieldXML::addRow(std::shared_ptr<ZBLarkfieldXMLRow> row)
{
    rows_.push_back(std::move(row));
    invalidateStringValue();
}

std::string ZBLarkfieldXML::unCachedStringValue() const
{
    std::string text;
    appendUnCachedStringValueTo(text);
    return text;
}

void ZBLarkfieldXML::appendUnCachedStringValueTo(std::string& text) const
{
    appendFileHead(text, startTime, sortType);
    // The instances go straight into the text: the whole list is not copied into its element. The
    // text is made large enough for them once (tags and numbers of an instance and of a label take
    // less than the room counted for them).
    std::size_t room = text.size() + 64 * 1024;
    for (const auto& instance : instances_) {
        room += 96 + instance->code().size();
        for (const auto& label : instance->labels())
            room += 48 + label->text.size() + (label->group ? label->group->size() : 0);
    }
    text.reserve(room);
    text += "<ALL_INSTANCES>\n";
    for (std::size_t i = 0; i < instances_.size(); ++i) {
        text += "<instance>\n";
        instances_[i]->appendNotCachedStringValueWithIndex(text, i + 1);
        text += "</instance>\n";
    }
    text += "</ALL_INSTANCES>\n";
    text += ZBXMLHelper::XMLStringWithTag_value("ROWS", concatenated(rows_));
}

// ---- the flat file

ZBLarkfieldXMLTable::Code ZBLarkfieldXMLTable::code(std::string_view text)
{
    if (const auto found = codeIndex_.find(text); found != codeIndex_.end())
        return found->second;
    Pooled code{std::string(text), {}};
    appendLeaf(code.element, "code", text);
    codes_.push_back(std::move(code));
    const Code number = static_cast<Code>(codes_.size() - 1);
    codeIndex_.emplace(std::string(text), number);
    return number;
}

ZBLarkfieldXMLTable::Group ZBLarkfieldXMLTable::group(std::string_view name)
{
    if (const auto found = groupIndex_.find(name); found != groupIndex_.end())
        return found->second;
    groups_.push_back({std::string(name), {}});
    const Group number = static_cast<Group>(groups_.size() - 1);
    groupIndex_.emplace(std::string(name), number);
    return number;
}

ZBLarkfieldXMLTable::Label ZBLarkfieldXMLTable::label(Group group, std::string_view text)
{
    Index& labels = groups_[group].labels;
    if (const auto found = labels.find(text); found != labels.end())
        return found->second;
    Pooled label{std::string(text), "<label>\n"};
    const std::optional<std::string>& name = groups_[group].name;
    const std::string_view groupName = name ? std::string_view(*name) : std::string_view();
    appendLabelContent(label.element, name ? &groupName : nullptr, text);
    label.element.append("</label>\n");
    labels_.push_back(std::move(label));
    const Label number = static_cast<Label>(labels_.size() - 1);
    labels.emplace(std::string(text), number);
    return number;
}

ZBLarkfieldXMLTable::Labels ZBLarkfieldXMLTable::labels(std::span<const Label> labels)
{
    const Labels run{static_cast<std::uint32_t>(labelList_.size()), static_cast<std::uint32_t>(labels.size())};
    labelList_.insert(labelList_.end(), labels.begin(), labels.end());
    return run;
}

ZBLarkfieldXMLTable::Instance ZBLarkfieldXMLTable::instance(const ZBLarkfieldXMLInstance& instance)
{
    std::vector<Label> numbers;
    for (const auto& label : instance.labels()) {
        const std::string_view group = label->group ? std::string_view(*label->group) : std::string_view();
        numbers.push_back(this->label(label->group ? &group : nullptr, label->text));
    }
    return {code(instance.code()), instance.start(), instance.end(), labels(numbers)};
}

bool ZBLarkfieldXMLTable::addUniqueRow(Code code, RGBColor rgb, Rows& rows)
{
    for (const Row& row : rows) {
        if (row.code == code)
            return false;
    }
    rows.push_back({code, rgb});
    return true;
}

std::string ZBLarkfieldXMLTable::fileText(const Instances& instances, const Rows& rows, long sortType,
                                          const std::optional<std::string>& startTime) const
{
    // The text is made large enough at once: the numbers and tags of an instance take less than the
    // room counted for them.
    std::size_t room = 64 * 1024;
    for (const Instance& instance : instances) {
        room += 128 + codes_[instance.code].element.size();
        for (const Label label : labelsOf(instance.labels))
            room += labels_[label].element.size();
    }
    std::string text;
    text.reserve(room);
    text.append("<file>\n");
    appendFileHead(text, startTime, sortType);
    text.append("<ALL_INSTANCES>\n");
    for (std::size_t i = 0; i < instances.size(); ++i) {
        const Instance& instance = instances[i];
        text.append("<instance>\n");
        appendInstanceHead(text, i + 1, instance.start, instance.end);
        text.append(codes_[instance.code].element);
        for (const Label label : labelsOf(instance.labels))
            text.append(labels_[label].element);
        text.append("</instance>\n");
    }
    text.append("</ALL_INSTANCES>\n<ROWS>\n");
    for (const Row& row : rows) {
        text.append("<row>\n");
        appendRowContent(text, codes_[row.code].text, row.rgb);
        text.append("</row>\n");
    }
    text.append("</ROWS>\n</file>\n");
    return text;
}
