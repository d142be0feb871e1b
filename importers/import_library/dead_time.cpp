// The dead-time controller's walk.
#include "importers/import_library/dead_time.h"

#include <optional>

ZBLarkfieldXMLDeadTimeController::ZBLarkfieldXMLDeadTimeController(
    DeadTimeInstances deadTimeInstances, std::string code, std::set<std::string> stopperIDs,
    const ZBLarkfieldDataController* dataController, const ZBLarkfieldXMLDeadTimeControllerLabelProvider* labelProvider,
    const ZBLarkfieldXMLInstanceLeadLagSource* leadLagSource)
    : deadTimeInstances_(std::move(deadTimeInstances)), code_(std::move(code)), stopperIDs_(std::move(stopperIDs)),
      dataController_(dataController), labelProvider_(labelProvider), leadLagSource_(leadLagSource)
{
}

bool ZBLarkfieldXMLDeadTimeController::isPotentialDeadTimeInstance(const ZBLarkfieldXMLDeadTimeInstance& descriptor,
                                                                   bool opened)
{
    return opened || descriptor.stillAliveLeadLag == ZBZeroLeadLag;
}

ZBInstances ZBLarkfieldXMLDeadTimeController::ZBLarkfieldXMLInstancesWithTimestampedEvents(const ZBEvents& events) const
{
    std::vector<const ZBEvent*> held;
    held.reserve(events.size());
    for (const ZBEvent& event : events)
        held.push_back(&event);
    return ZBLarkfieldXMLInstancesWithTimestampedEvents(held);
}

ZBInstances ZBLarkfieldXMLDeadTimeController::ZBLarkfieldXMLInstancesWithTimestampedEvents(
    const std::vector<const ZBEvent*>& events) const
{
    ZBInstances instances;
    const ZBLarkfieldXMLDeadTimeInstance* open = nullptr;
    const ZBEvent* opening = nullptr;
    for (const ZBEvent* held : events) {
        const ZBEvent& event = *held;
        const std::string kind = event.value("ID");
        const ZBLarkfieldXMLDeadTimeInstance* candidate = nullptr;
        if (const auto entry = deadTimeInstances_.find(kind); entry != deadTimeInstances_.end()) {
            for (const auto& descriptor : entry->second) {
                if (isPotentialDeadTimeInstance(descriptor, open != nullptr)) {
                    candidate = &descriptor;
                    break;
                }
            }
        }
        if (open && stopperIDs_.count(kind)) {
            const ZBLeadLag code = leadLagSource_ ? leadLagSource_->leadLagForCodeTemplate(code_) : ZBZeroLeadLag;
            const double start = dataController_->timelineTimeWithTimestampedEvent(*opening)
                                 + static_cast<double>(open->stillAliveLeadLag.lag) - static_cast<double>(code.lead);
            const double end = dataController_->timelineTimeWithTimestampedEvent(event)
                               - static_cast<double>(candidate ? candidate->stillAliveLeadLag.lead : 0)
                               + static_cast<double>(code.lag);
            ZBLabels labels = labelProvider_ ? labelProvider_->labelsWithDeadTimeEvent_deadTimeLabel(*opening, open->labelTitle)
                                             : ZBLabels{};
            instances.push_back(ZBLarkfieldXMLInstance::instanceWithCode_start_end_labels(code_, start, end, std::move(labels)));
            open = nullptr;
            opening = nullptr;
        }
        if (!open && candidate) {
            open = candidate;
            opening = &event;
        }
    }
    return instances;
}
