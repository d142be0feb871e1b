// The organised rows a code matrix organiser describes a selection of instances by: each is a list
// of qualifiers, label names combined by the operators "OR", "AND" and "NOT".
#pragma once

#include "platform/cf/types.h"

#include <string>
#include <vector>

namespace timeline {

struct Qualifier {
    std::string name;   // the label text, or the operator's name
    SInt32 type = 0;    // 0: a label name; any other: an operator
};

using OrganisedRow = std::vector<Qualifier>;
using OrganisedRows = std::vector<OrganisedRow>;   // organised row n is element n - 1

// Qualifiers read from a line of words: "OR", "AND" and "NOT" (any case) are operators, every other
// word a label name.
OrganisedRow qualifiersFromWords(const std::string& line);

}  // namespace timeline
