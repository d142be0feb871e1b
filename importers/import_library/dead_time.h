// The dead-time controller: walks a provider's events in time order and turns every stretch from
// a clock-stopping event to the next stopper into one instance, with the row name given and the
// labels of the importer's label provider.
#pragma once

#include "importers/import_library/data_controller.h"
#include "importers/import_library/timeline_xml.h"

#include <map>
#include <set>
#include <string>
#include <vector>

// One kind of dead time: its label, and how long play is still alive before a closing event
// (lead) or after an opening one (lag), in milliseconds.
struct ZBLarkfieldXMLDeadTimeInstance {
    std::string labelTitle;
    ZBLeadLag stillAliveLeadLag = ZBZeroLeadLag;
};

class ZBLarkfieldXMLDeadTimeControllerLabelProvider {
public:
    virtual ~ZBLarkfieldXMLDeadTimeControllerLabelProvider() = default;
    virtual ZBLabels labelsWithDeadTimeEvent_deadTimeLabel(const ZBEvent& event, const std::string& title) const = 0;
};

class ZBLarkfieldXMLDeadTimeController {
public:
    // Event kind ("ID") to its descriptors, tried in order.
    using DeadTimeInstances = std::map<std::string, std::vector<ZBLarkfieldXMLDeadTimeInstance>>;

    // The three pointers are the importer's and its controller's, which outlive this one.
    ZBLarkfieldXMLDeadTimeController(DeadTimeInstances deadTimeInstances, std::string code, std::set<std::string> stopperIDs,
                                     const ZBLarkfieldDataController* dataController,
                                     const ZBLarkfieldXMLDeadTimeControllerLabelProvider* labelProvider,
                                     const ZBLarkfieldXMLInstanceLeadLagSource* leadLagSource);

    // True while a dead time is open, or for a descriptor without still-alive lead and lag.
    static bool isPotentialDeadTimeInstance(const ZBLarkfieldXMLDeadTimeInstance& descriptor, bool opened);
    // The dead times of the events (in time order), in the order they close.
    ZBInstances ZBLarkfieldXMLInstancesWithTimestampedEvents(const ZBEvents& events) const;
    // The same for events held elsewhere, in time order.
    ZBInstances ZBLarkfieldXMLInstancesWithTimestampedEvents(const std::vector<const ZBEvent*>& events) const;

private:
    DeadTimeInstances deadTimeInstances_;
    std::string code_;
    std::set<std::string> stopperIDs_;
    const ZBLarkfieldDataController* dataController_;
    const ZBLarkfieldXMLDeadTimeControllerLabelProvider* labelProvider_;
    const ZBLarkfieldXMLInstanceLeadLagSource* leadLagSource_;
};
