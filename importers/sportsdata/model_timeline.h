// The importers' timeline model: rows and instances collected away from any timeline window (on an
// importer's worker thread) and copied into a timeline in one pass on the main thread. Plain value
// holders: no locking, no notifications, no undo; rows, instances and labels keep the order in
// which they were added, and nothing is ever sorted, merged or removed. Failed expectations are
// reported through KQAssertionFailed and leave the object unchanged.
#pragma once

#include "platform/toolbox/quickdraw.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

inline constexpr double KQMinimumInstanceDuration = 0.01;

// One label of a model instance: a name and an optional group.
struct KQModelLabel {
    std::string name;
    std::optional<std::string> group;
    bool operator==(const KQModelLabel&) const = default;
};

class KQModelTimelineInstance {
public:
    double startTime() const { return startTime_; }
    void setStartTime(double seconds) { startTime_ = seconds; }
    double duration() const { return duration_; }
    // A value below KQMinimumInstanceDuration is reported and the duration kept.
    void setDuration(double seconds);
    double endTime() const { return startTime_ + duration_; }
    void addLabel(KQModelLabel label) { labels_.push_back(std::move(label)); }
    const std::vector<KQModelLabel>& labels() const { return labels_; }

private:
    double startTime_ = 0;
    double duration_ = KQMinimumInstanceDuration;
    std::vector<KQModelLabel> labels_;
};

class KQModelTimelineRow {
public:
    // Empty until set.
    const std::optional<std::string>& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    // None: the timeline's default row colour stays.
    const std::optional<RGBColor>& color() const { return color_; }
    void setColor(std::optional<RGBColor> color) { color_ = color; }
    // Null is reported and not appended.
    void addInstance(std::shared_ptr<KQModelTimelineInstance> instance);
    const std::vector<std::shared_ptr<KQModelTimelineInstance>>& instances() const { return instances_; }
    void setInstances(std::vector<std::shared_ptr<KQModelTimelineInstance>> instances)
    {
        instances_ = std::move(instances);
    }

private:
    std::optional<std::string> name_;
    std::optional<RGBColor> color_;
    std::vector<std::shared_ptr<KQModelTimelineInstance>> instances_;
};

class KQModelTimeline {
public:
    // Null is reported and not appended.
    void addRow(std::shared_ptr<KQModelTimelineRow> row);
    // The first row, in list order, of that name; null when none.
    std::shared_ptr<KQModelTimelineRow> rowWithName(const std::string& name) const;
    const std::vector<std::shared_ptr<KQModelTimelineRow>>& rows() const { return rows_; }

private:
    std::vector<std::shared_ptr<KQModelTimelineRow>> rows_;
};
