// The commands of the script language over instance sets: WHERE and its conditions, the label
// comparisons, the sets themselves (INSTANCES, LABEL, group and label, AND, OR, NOT, UNIQUE,
// OVERLAP, LIMIT), their measures (COUNT, LENGTH, START, END, INDEX OF) and the choice of
// timelines (FROM, FROM ALL TIMELINES, the open tests, ROW_NAME). Each builds or reads sets of the
// run through one flag operation; a string where a set is expected stands for the instances that
// carry a label of that name, each once.
#pragma once

#include "script_interpreter.h"

#include <optional>
#include <string_view>

using KQScriptCommandFunction = std::optional<KQScriptCommandError> (*)(KQScriptParserWrapper&);

// The command of that rule name, or null; the lazy ones evaluate their own arguments.
KQScriptCommandFunction instanceScriptCommand(std::u16string_view rule);
KQScriptCommandFunction lazyInstanceScriptCommand(std::u16string_view rule);
