// Predefined character sets over ICU's general categories.
#include "platform/cf/character_set.h"

#include <unicode/uchar.h>

struct __CFCharacterSet {
    CFCharacterSetPredefinedSet set;
};

namespace {

constexpr __CFCharacterSet kWhitespace{kCFCharacterSetWhitespace};
constexpr __CFCharacterSet kDecimalDigit{kCFCharacterSetDecimalDigit};
constexpr __CFCharacterSet kLetter{kCFCharacterSetLetter};
constexpr __CFCharacterSet kAlphaNumeric{kCFCharacterSetAlphaNumeric};
constexpr __CFCharacterSet kNewline{kCFCharacterSetNewline};

bool inCategories(UniChar character, uint32_t mask)
{
    return (U_MASK(u_charType(character)) & mask) != 0;
}

}  // namespace

CFCharacterSetRef CFCharacterSetGetPredefined(CFCharacterSetPredefinedSet set)
{
    switch (set) {
    case kCFCharacterSetWhitespace: return &kWhitespace;
    case kCFCharacterSetDecimalDigit: return &kDecimalDigit;
    case kCFCharacterSetLetter: return &kLetter;
    case kCFCharacterSetAlphaNumeric: return &kAlphaNumeric;
    case kCFCharacterSetNewline: return &kNewline;
    }
    return nullptr;
}

Boolean CFCharacterSetIsCharacterMember(CFCharacterSetRef set, UniChar character)
{
    if (!set)
        return false;
    switch (set->set) {
    case kCFCharacterSetWhitespace:
        return character == u'\t' || inCategories(character, U_GC_ZS_MASK);
    case kCFCharacterSetNewline:
        return (character >= 0x0A && character <= 0x0D) || character == 0x85 || character == 0x2028 ||
               character == 0x2029;
    case kCFCharacterSetLetter:
        return inCategories(character, U_GC_L_MASK | U_GC_M_MASK);
    case kCFCharacterSetAlphaNumeric:
        return inCategories(character, U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK);
    case kCFCharacterSetDecimalDigit:
        return inCategories(character, U_GC_ND_MASK);
    }
    return false;
}
