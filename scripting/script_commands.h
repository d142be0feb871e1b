// The commands of the script language: the rule names that the grammars' function tokens may use,
// each carried out by the interpreter command of that name. Names compare exactly.
#pragma once

#include <string_view>

bool isScriptCommandRule(std::u16string_view name);
