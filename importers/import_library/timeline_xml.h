// The program's timeline XML as the import library writes it: a file of instances (row name, start,
// end, labels) and rows (name, 16-bit colour), held as objects that render their own text.
//
// The text has no declaration, no attributes, no indentation and no escaping: values go in as they
// are. A container element is "<t>\n" children "</t>\n"; a leaf is "<t>v</t>\n". Instances are
// numbered from 1 in list order; times are milliseconds written as seconds with three decimals.
// Rendered texts are cached; a change that invalidates climbs from a label to its instance and
// from an instance or row to the file that took it with setInstances/setRows.
#pragma once

#include "platform/toolbox/quickdraw.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The rows of information: white.
extern const RGBColor ZBRGBInfoColor;

// Milliseconds by which an instance is widened: start minus lead, end plus lag.
struct ZBLeadLag {
    std::int64_t lead = 0;
    std::int64_t lag = 0;
    bool operator==(const ZBLeadLag&) const = default;
};
inline constexpr ZBLeadLag ZBZeroLeadLag{};

class ZBLarkfieldXMLInstanceLeadLagSource {
public:
    virtual ~ZBLarkfieldXMLInstanceLeadLagSource() = default;
    virtual ZBLeadLag leadLagForCodeTemplate(const std::string& codeTemplate) const = 0;
};

// Element strings; none escapes its value.
struct ZBXMLHelper {
    static std::string XMLStringWithTag_value_openTagNL_trailingNL(const std::string& tag, const std::string& value,
                                                                   bool openTagNL, bool trailingNL);
    static std::string XMLStringWithTag_value(const std::string& tag, const std::string& value);          // container
    static std::string oneLineXMLStringWithTag_value(const std::string& tag, const std::string& value);   // leaf
    static std::string oneLineWithoutTrailingNLXMLStringWithTag_value(const std::string& tag, const std::string& value);
    // The element appended to the text.
    static void appendXMLStringWithTag_value_openTagNL_trailingNL(std::string& text, std::string_view tag, std::string_view value,
                                                                  bool openTagNL, bool trailingNL);
};

// A value whose text is cached until invalidated; invalidation is passed on to the delegate (the
// owner, not retained).
class ZBCacheableStringValue {
public:
    virtual ~ZBCacheableStringValue() = default;
    // The content computed afresh, unwrapped.
    virtual std::string unCachedStringValue() const { return {}; }
    // The same content appended to the text.
    virtual void appendUnCachedStringValueTo(std::string& text) const { text += unCachedStringValue(); }
    // The content in its element (the container layout), or as it is without a tag.
    std::string wrappedStringValue() const;
    const std::string& cachedStringValue();
    void invalidateStringValue();

    ZBCacheableStringValue* invalidateableStringValueDelegate = nullptr;

protected:
    virtual const char* tagName() const { return nullptr; }

private:
    std::optional<std::string> stringValue_;
};

class ZBLarkfieldXMLLabel : public ZBCacheableStringValue {
public:
    static std::shared_ptr<ZBLarkfieldXMLLabel> labelWithGroup_text(std::optional<std::string> group, std::string text);
    static std::shared_ptr<ZBLarkfieldXMLLabel> labelWithText(std::string text);
    std::string unCachedStringValue() const override;
    void appendUnCachedStringValue(std::string& text) const;

    std::optional<std::string> group;
    std::string text;

protected:
    const char* tagName() const override { return "label"; }
};
using ZBLabels = std::vector<std::shared_ptr<ZBLarkfieldXMLLabel>>;

class ZBLarkfieldXMLRow : public ZBCacheableStringValue {
public:
    static std::shared_ptr<ZBLarkfieldXMLRow> rowWithCode_rgb(std::string code, RGBColor rgb);
    // Appends a row of the code and colour unless a row has exactly that code; true when appended.
    static bool addUniqueRowWithCode_rgb_toRows(const std::string& code, RGBColor rgb,
                                               std::vector<std::shared_ptr<ZBLarkfieldXMLRow>>& rows);
    std::string unCachedStringValue() const override;

    const std::string& code() const { return code_; }
    RGBColor rgb() const { return rgb_; }
    void setCode(std::string code);   // invalidates
    void setR_g_b(std::uint16_t r, std::uint16_t g, std::uint16_t b);   // invalidates

protected:
    const char* tagName() const override { return "row"; }

private:
    std::string code_;
    RGBColor rgb_{};
};
using ZBRows = std::vector<std::shared_ptr<ZBLarkfieldXMLRow>>;

class ZBLarkfieldXMLInstance : public ZBCacheableStringValue {
public:
    using TemplateValues = std::map<std::string, std::string>;

    static std::shared_ptr<ZBLarkfieldXMLInstance> instanceWithCode_start_end_labels(std::string code, double start,
                                                                                     double end, ZBLabels labels);
    // Every "<key>" of the template replaced by the key's value.
    static std::string codeWithCodeTemplate_templateValues(const std::string& codeTemplate, const TemplateValues& values);
    // The code from the template; widened by the source's lead and lag for the template itself.
    static std::shared_ptr<ZBLarkfieldXMLInstance> instanceWithCodeTemplate(const std::string& codeTemplate,
                                                                            const TemplateValues& values, double start,
                                                                            double end,
                                                                            const ZBLarkfieldXMLInstanceLeadLagSource* source,
                                                                            ZBLabels labels);
    // The same instance again, with the same labels, from start to end.
    std::shared_ptr<ZBLarkfieldXMLInstance> copyWithStart_end(double start, double end) const;

    // The ID, start, end and code elements for the position (from 1), then the labels.
    std::string notCachedStringValueWithIndex(std::size_t index) const;
    void appendNotCachedStringValueWithIndex(std::string& text, std::size_t index) const;

    const std::string& code() const { return code_; }
    double start() const { return start_; }
    double end() const { return end_; }
    const ZBLabels& labels() const { return labels_; }
    void setCode(std::string code) { code_ = std::move(code); }
    void setStart(double start) { start_ = start; }
    void setEnd(double end) { end_ = end; }
    void setLabels(ZBLabels labels);   // invalidates; the labels report to this instance

protected:
    const char* tagName() const override { return "instance"; }

private:
    std::string code_;
    double start_ = 0;
    double end_ = 0;
    ZBLabels labels_;
};
using ZBInstances = std::vector<std::shared_ptr<ZBLarkfieldXMLInstance>>;

// Sort types written: 2 "color", 3 "name", 4 "color then name", 5 "instance count".
class ZBLarkfieldXML : public ZBCacheableStringValue {
public:
    ZBLarkfieldXML() = default;
    ZBLarkfieldXML(ZBInstances instances, ZBRows rows, long sortType, std::optional<std::string> startTime);
    ~ZBLarkfieldXML() override;
    ZBLarkfieldXML(const ZBLarkfieldXML&) = delete;
    ZBLarkfieldXML& operator=(const ZBLarkfieldXML&) = delete;

    std::string unCachedStringValue() const override;
    void appendUnCachedStringValueTo(std::string& text) const override;

    const ZBInstances& instances() const { return instances_; }
    const ZBRows& rows() const { return rows_; }
    void setInstances(ZBInstances instances);   // each reports to the file; invalidates
    void setRows(ZBRows rows);
    void addInstance(std::shared_ptr<ZBLarkfieldXMLInstance> instance);   // invalidates; no report
    void addRow(std::shared_ptr<ZBLarkfieldXMLRow> row);

    long sortType = 0;
    std::optional<std::string> startTime;

protected:
    const char* tagName() const override { return "file"; }

private:
    void release();
    ZBInstances instances_;
    ZBRows rows_;
};

// A timeline XML file held flat, for an import of many instances: each code and each label is kept
// once, its element rendered once, and an instance is a record that names its code and a run of
// labels by number. All of it goes at once with the table. The text is the one a ZBLarkfieldXML of
// the same instances and rows writes.
class ZBLarkfieldXMLTable {
public:
    using Code = std::uint32_t;
    using Group = std::uint32_t;
    using Label = std::uint32_t;
    static constexpr Group kNoGroup = 0;
    // A run of labels in the table's list of labels.
    struct Labels {
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };
    struct Instance {
        Code code = 0;
        double start = 0;
        double end = 0;
        Labels labels;
    };
    struct Row {
        Code code = 0;
        RGBColor rgb{};
    };
    using Instances = std::vector<Instance>;
    using Rows = std::vector<Row>;
    // Hashes texts of either kind, so that a map keyed by strings is searched with a view.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };

    // The code's number: the same for the same text.
    Code code(std::string_view text);
    const std::string& codeText(Code code) const { return codes_[code].text; }
    // The group's number: the same for the same name.
    Group group(std::string_view name);
    // The label's number: the same for the same group (none: kNoGroup, or null) and text.
    Label label(Group group, std::string_view text);
    Label label(const std::string_view* group, std::string_view text) { return label(group ? this->group(*group) : kNoGroup, text); }
    Label label(std::string_view group, std::string_view text) { return label(this->group(group), text); }
    // The labels as a run, which instances carrying the same labels share.
    Labels labels(std::span<const Label> labels);
    std::span<const Label> labelsOf(Labels run) const { return {labelList_.data() + run.first, run.count}; }
    // The instance and its labels taken into the table.
    Instance instance(const ZBLarkfieldXMLInstance& instance);

    // Appends a row of the code and colour unless a row has that code; true when appended.
    static bool addUniqueRow(Code code, RGBColor rgb, Rows& rows);

    // The file's element, as ZBLarkfieldXML::wrappedStringValue writes it.
    std::string fileText(const Instances& instances, const Rows& rows, long sortType,
                         const std::optional<std::string>& startTime) const;

private:
    struct Pooled {
        std::string text;       // the code, or the label's text
        std::string element;    // its element as written in an instance
    };
    using Index = std::unordered_map<std::string, std::uint32_t, TextHash, std::equal_to<>>;

    struct LabelGroup {
        std::optional<std::string> name;
        Index labels;   // by text
    };

    std::vector<Pooled> codes_;
    std::vector<Pooled> labels_;
    std::vector<LabelGroup> groups_ = std::vector<LabelGroup>(1);   // kNoGroup first
    Index codeIndex_;
    Index groupIndex_;
    std::vector<Label> labelList_;
};
