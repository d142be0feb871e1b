#include "core/row_colours.h"

#include <array>

namespace {

constexpr std::array<RGBColor, 20> kPalette{{
    {56000, 56000, 57000}, {35000, 55000, 35000}, {44553, 47582, 65535}, {39826, 38858, 65535},
    {50841, 33147, 65535}, {59266, 37837, 65535}, {65535, 33503, 65128}, {65535, 33908, 51840},
    {65535, 33617, 43818}, {65535, 35802, 35802}, {65535, 39563, 32624}, {65535, 48991, 35346},
    {65535, 56229, 37172}, {65535, 60862, 29094}, {55770, 65535, 33402}, {46213, 65535, 35689},
    {39553, 65535, 36789}, {39608, 65535, 58559}, {40323, 61766, 65535}, {39157, 53856, 65535},
}};

constexpr RGBColor kUnknownColour{30000, 30000, 30000};

}  // namespace

void Get_RTC_Button_or_TiLi_row_Color_by_Number(SInt32 number, RGBColor& colour)
{
    colour = number >= 1 && number <= static_cast<SInt32>(kPalette.size()) ? kPalette[number - 1] : kUnknownColour;
}
