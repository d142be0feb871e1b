// The dead-time controller's worked examples.
#include "importers/import_library/dead_time.h"

#include <gtest/gtest.h>

namespace {

// Events at timeline times (seconds); the controller starts at timestamp 0.
ZBEvent event(const char* kind, double seconds)
{
    ZBEvent made;
    made.node = ZBXMLReader::dictionaryForXMLString_error(std::string("<Event ID=\"") + kind + "\"/>", nullptr)->nodeForKeyPath("Event");
    made.timestamp = seconds * 1000;
    return made;
}

struct Labels : ZBLarkfieldXMLDeadTimeControllerLabelProvider {
    ZBLabels labelsWithDeadTimeEvent_deadTimeLabel(const ZBEvent& opening, const std::string& title) const override
    {
        return {ZBLarkfieldXMLLabel::labelWithText(opening.value("ID") + ":" + title)};
    }
};

struct CodeLeadLag : ZBLarkfieldXMLInstanceLeadLagSource {
    ZBLeadLag leadLag;
    ZBLeadLag leadLagForCodeTemplate(const std::string& codeTemplate) const override
    {
        return codeTemplate == "Dead" ? leadLag : ZBZeroLeadLag;
    }
};

// "start-end label" per instance, in seconds.
std::vector<std::string> walk(const ZBLarkfieldXMLDeadTimeController::DeadTimeInstances& kinds, const ZBEvents& events,
                              ZBLeadLag codeLeadLag = ZBZeroLeadLag)
{
    ZBLarkfieldDataController controller(std::make_shared<ZBNode>());
    Labels labels;
    CodeLeadLag source;
    source.leadLag = codeLeadLag;
    ZBLarkfieldXMLDeadTimeController deadTime(kinds, "Dead", {"FAC", "SHOT", "BOTH"}, &controller, &labels, &source);
    std::vector<std::string> found;
    for (const auto& instance : deadTime.ZBLarkfieldXMLInstancesWithTimestampedEvents(events)) {
        EXPECT_EQ(instance->code(), "Dead");
        found.push_back(std::to_string(static_cast<int>(instance->start() / 1000)) + "-"
                        + std::to_string(static_cast<int>(instance->end() / 1000)) + " " + instance->labels().at(0)->text);
    }
    return found;
}

TEST(ImportLibraryDeadTime, StretchesFromStoppingEventsToStoppers)
{
    const ZBLarkfieldXMLDeadTimeInstance stoppage{"Stoppage"};
    const ZBLarkfieldXMLDeadTimeInstance penaltyShot{"Penalty Shot", {10000, 0}};
    const ZBLarkfieldXMLDeadTimeController::DeadTimeInstances kinds = {
        {"STOP", {stoppage}}, {"PENL", {{"Penalty"}}}, {"SHOT", {penaltyShot}}, {"BOTH", {{"Both"}}},
        {"LIST", {penaltyShot, {"Plain"}}}};
    struct Case {
        const char* what;
        ZBEvents events;
        ZBLeadLag codeLeadLag;
        std::vector<std::string> instances;
    };
    const Case cases[] = {
        {"a stoppage then a face-off", {event("STOP", 100), event("FAC", 130)}, {}, {"100-130 STOP:Stoppage"}},
        {"a shot with still-alive lead opens nothing", {event("SHOT", 100), event("FAC", 130)}, {}, {}},
        {"a stopper with a lead closes early and opens anew",
         {event("STOP", 100), event("SHOT", 200), event("FAC", 230)}, {}, {"100-190 STOP:Stoppage", "200-230 SHOT:Penalty Shot"}},
        {"two stopping events give one dead time", {event("STOP", 100), event("PENL", 110), event("FAC", 130)}, {},
         {"100-130 STOP:Stoppage"}},
        {"the code's lead and lag widen it", {event("STOP", 100), event("FAC", 130)}, {2000, 3000}, {"98-133 STOP:Stoppage"}},
        {"a kind both stopper and stopping closes and reopens",
         {event("STOP", 100), event("BOTH", 120), event("FAC", 130)}, {}, {"100-120 STOP:Stoppage", "120-130 BOTH:Both"}},
        {"a list: the first plain descriptor while none is open", {event("LIST", 100), event("FAC", 130)}, {}, {"100-130 LIST:Plain"}},
        {"a dead time open at the end gives nothing", {event("STOP", 100)}, {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(walk(kinds, c.events, c.codeLeadLag), c.instances) << c.what;
}

}  // namespace
