#include "importers/sportsdata/model_timeline.h"

#include "core/cocoa_support.h"

#include <algorithm>

void KQModelTimelineInstance::setDuration(double seconds)
{
    if (!(seconds >= KQMinimumInstanceDuration)) {
        core::cocoa::assertionFailed("duration >= KQMinimumInstanceDuration");
        return;
    }
    duration_ = seconds;
}

void KQModelTimelineRow::addInstance(std::shared_ptr<KQModelTimelineInstance> instance)
{
    if (!instance) {
        core::cocoa::assertionFailed("instance");
        return;
    }
    instances_.push_back(std::move(instance));
}

void KQModelTimeline::addRow(std::shared_ptr<KQModelTimelineRow> row)
{
    if (!row) {
        core::cocoa::assertionFailed("row");
        return;
    }
    rows_.push_back(std::move(row));
}

std::shared_ptr<KQModelTimelineRow> KQModelTimeline::rowWithName(const std::string& name) const
{
    const auto found = std::find_if(rows_.begin(), rows_.end(), [&](const auto& row) { return row->name() == name; });
    return found == rows_.end() ? nullptr : *found;
}
