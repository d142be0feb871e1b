#include "platform/toolbox/keyboard_layout.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QLocale>

#include <array>

namespace {

constexpr UniChar kFunctionKey = 0x10;

// US layout, indexed by virtual key code; 0 where the key gives no character.
constexpr std::array<UniChar, 128> makeUSLayout()
{
    std::array<UniChar, 128> layout{};
    constexpr char16_t kMainKeys[] = u"asdfhgzxc" u"v\u00A7bqweryt" u"123465=97-8" u"0]ou[ip\rlj'k;\\,/nm.\t `\b\x03\x1B";
    for (std::size_t code = 0; code + 1 < std::size(kMainKeys); ++code)
        layout[code] = kMainKeys[code];

    struct Key {
        UInt16 code;
        UniChar character;
    };
    constexpr Key kOtherKeys[] = {
        {65, u'.'}, {67, u'*'}, {69, u'+'}, {71, 0x1B}, {75, u'/'}, {76, 0x03}, {78, u'-'}, {81, u'='},
        {82, u'0'}, {83, u'1'}, {84, u'2'}, {85, u'3'}, {86, u'4'}, {87, u'5'}, {88, u'6'}, {89, u'7'},
        {91, u'8'}, {92, u'9'},
        {114, 0x05}, {115, 0x01}, {116, 0x0B}, {117, 0x7F}, {119, 0x04}, {121, 0x0C},
        {123, 0x1C}, {124, 0x1D}, {125, 0x1F}, {126, 0x1E},
    };
    for (Key key : kOtherKeys)
        layout[key.code] = key.character;

    constexpr UInt16 kFunctionKeys[] = {122, 120, 99, 118, 96, 97, 98, 100, 101, 109, 103, 111, 105, 107, 113, 106, 64, 79, 80, 90};
    for (UInt16 code : kFunctionKeys)
        layout[code] = kFunctionKey;
    return layout;
}

constexpr std::array<UniChar, 128> kUSLayout = makeUSLayout();

}  // namespace

namespace platform::keyboard {

std::optional<UniChar> unmodifiedCharacter(UInt16 keyCode)
{
    if (keyCode >= kUSLayout.size() || kUSLayout[keyCode] == 0)
        return std::nullopt;
    return kUSLayout[keyCode];
}

}  // namespace platform::keyboard

std::string platform::keyboard::inputMethodLanguage()
{
    const auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!application || !QGuiApplication::inputMethod())
        return {};
    return QLocale::languageToCode(QGuiApplication::inputMethod()->locale().language()).toStdString();
}
