#include "platform/toolbox/events_qt.h"

#include "support/environment.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <optional>

namespace {

struct MappingCase {
    int qtKey;
    bool keypad;
    std::optional<UInt16> code;
};

struct ModifierCase {
    Qt::KeyboardModifiers modifiers;
    UInt32 carbon;
    unsigned long cocoa;
    UInt32 physical;
};

// Input delivered to a toolkit window, as the window system delivers it.
class RecordedInput : public testing::Test {
protected:
    RecordedInput()
    {
        platform::installInputRecording();
        platform::releaseAllInput();
    }
    ~RecordedInput() override { platform::releaseAllInput(); }

    void key(QEvent::Type type, int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event(type, qtKey, modifiers);
        QCoreApplication::sendEvent(&window_, &event);
    }
    void mouse(QEvent::Type type, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
        QMouseEvent event(type, QPointF(5, 5), QPointF(40, 30), button, held, modifiers);
        QCoreApplication::sendEvent(&window_, &event);
    }

    testsupport::ScopedFakeClock clock_;
    QWindow window_;
};

}  // namespace

TEST(KeyMapping, ToolkitKeysGiveVirtualKeyCodes)
{
    const MappingCase cases[] = {
        {Qt::Key_A, false, 0},        {Qt::Key_Z, false, 6},          {Qt::Key_1, false, 18},
        {Qt::Key_Exclam, false, 18},  {Qt::Key_5, false, 23},         {Qt::Key_5, true, 87},
        {Qt::Key_8, true, 91},        {Qt::Key_Return, false, 36},    {Qt::Key_Enter, true, 76},
        {Qt::Key_Minus, true, 78},    {Qt::Key_Home, true, 115},      {Qt::Key_Backspace, false, 51},
        {Qt::Key_Delete, false, 117}, {Qt::Key_QuoteLeft, false, 50}, {Qt::Key_Escape, false, 53},
        {Qt::Key_Control, false, 55}, {Qt::Key_Shift, false, 56},     {Qt::Key_Alt, false, 58},
        {Qt::Key_Meta, false, 59},    {Qt::Key_F1, false, 122},       {Qt::Key_F19, false, 80},
        {Qt::Key_Left, false, 123},   {Qt::Key_Up, false, 126},       {Qt::Key_Launch0, false, std::nullopt},
    };
    for (const MappingCase& c : cases)
        EXPECT_EQ(platform::macKeyCode(c.qtKey, c.keypad), c.code) << "key " << std::hex << c.qtKey;
}

TEST(KeyMapping, ModifiersMapCommandToCtrlOptionToAltControlToMeta)
{
    const ModifierCase cases[] = {
        {Qt::ControlModifier, cmdKey, NSEventModifierFlagCommand, kPhysicalControlKey},
        {Qt::AltModifier, optionKey, NSEventModifierFlagOption, kPhysicalAltKey},
        {Qt::MetaModifier, controlKey, NSEventModifierFlagControl, kPhysicalMetaKey},
        {Qt::ShiftModifier | Qt::ControlModifier, shiftKey | cmdKey, NSEventModifierFlagShift | NSEventModifierFlagCommand,
         kPhysicalShiftKey | kPhysicalControlKey},
        {Qt::KeypadModifier, 0, NSEventModifierFlagNumericPad, 0},
    };
    for (const ModifierCase& c : cases) {
        const QKeyEvent event(QEvent::KeyPress, Qt::Key_A, c.modifiers, QStringLiteral("a"));
        const std::optional<OpaqueEventRef> record = platform::keyEventRecord(event);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->carbonModifiers, c.carbon);
        EXPECT_EQ(record->modifierFlags, c.cocoa);
        EXPECT_EQ(record->physicalModifiers, c.physical);
        EXPECT_EQ(record->character, u'a');
    }
}

// The window system gives Ctrl with a letter as a control character; Command types the letter.
TEST(KeyMapping, CommandWithALetterTypesTheLetter)
{
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        UniChar character;
    } cases[] = {
        {Qt::Key_Z, Qt::ControlModifier, QStringLiteral("\x1a"), u'z'},
        {Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier, QStringLiteral("\x17"), u'W'},
        {Qt::Key_Z, Qt::ControlModifier, QStringLiteral("z"), u'z'},
        {Qt::Key_BracketLeft, Qt::ControlModifier, QStringLiteral("\x1b"), 0x1b},
        {Qt::Key_Z, Qt::MetaModifier, QStringLiteral("\x1a"), 0x1a},
    };
    for (const auto& c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, c.text);
        const std::optional<OpaqueEventRef> record = platform::keyEventRecord(event);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->character, c.character) << int{c.key};
    }
}

TEST(KeyMapping, TabKeepsItsCharacterWithShiftAndControl)
{
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString text;
    } cases[] = {
        {Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t")},
        {Qt::Key_Backtab, Qt::ShiftModifier, QString()},
        {Qt::Key_Tab, Qt::MetaModifier, QString()},
    };
    for (const auto& c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, c.text);
        const std::optional<OpaqueEventRef> record = platform::keyEventRecord(event);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->keyCode, 48);
        EXPECT_EQ(record->character, u'\t') << int{c.key};
    }
}

TEST_F(RecordedInput, KeysAreHeldBetweenPressAndRelease)
{
    key(QEvent::KeyPress, Qt::Key_A);
    EXPECT_TRUE(CGEventSourceKeyState(kCGEventSourceStateCombinedSessionState, 0));
    ASSERT_NE(GetCurrentEvent(), nullptr);
    EXPECT_EQ(GetEventKind(GetCurrentEvent()), kEventRawKeyDown);
    EXPECT_EQ(GetEventTime(GetCurrentEvent()), clock_.uptimeSeconds());

    key(QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier);   // the press itself counts as held
    EXPECT_EQ(GetCurrentKeyModifiers(), cmdKey);
    EXPECT_EQ(GetEventKind(GetCurrentEvent()), kEventRawKeyModifiersChanged);
    key(QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier);
    EXPECT_EQ(GetCurrentKeyModifiers(), 0u);

    key(QEvent::KeyRelease, Qt::Key_A);
    EXPECT_FALSE(CGEventSourceKeyState(kCGEventSourceStateCombinedSessionState, 0));

    key(QEvent::KeyPress, Qt::Key_B);
    QApplicationStateChangeEvent deactivated(Qt::ApplicationInactive);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &deactivated);
    EXPECT_FALSE(CGEventSourceKeyState(kCGEventSourceStateCombinedSessionState, 11));
}

TEST_F(RecordedInput, ClicksAreCountedAndButtonsTracked)
{
    mouse(QEvent::MouseButtonPress, Qt::LeftButton);
    EXPECT_EQ(GetCurrentButtonState(), 1u);
    mouse(QEvent::MouseButtonRelease, Qt::LeftButton);
    mouse(QEvent::MouseButtonPress, Qt::LeftButton);
    UInt32 clicks = 0;
    ASSERT_EQ(GetEventParameter(GetCurrentEvent(), kEventParamClickCount, typeUInt32, nullptr, sizeof clicks, nullptr,
                                &clicks),
              noErr);
    EXPECT_EQ(clicks, 2u);
    mouse(QEvent::MouseButtonRelease, Qt::LeftButton);

    clock_.advance(5);
    mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::MetaModifier);
    EXPECT_EQ(GetCurrentEvent()->clickCount, 1u);
    EXPECT_EQ(GetCurrentEvent()->cocoaType, NSEventTypeRightMouseDown);
    EXPECT_EQ(GetCurrentEvent()->mouseButton, kSecondaryButtonNumber);
    EXPECT_EQ(GetCurrentButtonState(), 2u);
    EXPECT_TRUE(CGEventSourceKeyState(kCGEventSourceStateCombinedSessionState, 59));   // Control held with it
    mouse(QEvent::MouseButtonRelease, Qt::RightButton);
    EXPECT_EQ(GetCurrentButtonState(), 0u);

    key(QEvent::KeyPress, Qt::Key_A);
    EXPECT_EQ(GetEventParameter(GetCurrentEvent(), kEventParamClickCount, typeUInt32, nullptr, sizeof clicks, nullptr,
                                &clicks),
              eventParameterNotFoundErr);

    // A press after the input was released (a new test, the application deactivated), or one that
    // happened before the last, is a first click, however near in place.
    mouse(QEvent::MouseButtonPress, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, Qt::LeftButton);
    platform::releaseAllInput();
    mouse(QEvent::MouseButtonPress, Qt::LeftButton);
    EXPECT_EQ(GetCurrentEvent()->clickCount, 1u) << "after the release of all input";
    mouse(QEvent::MouseButtonRelease, Qt::LeftButton);
    clock_.advance(-0.1);
    mouse(QEvent::MouseButtonPress, Qt::LeftButton);
    EXPECT_EQ(GetCurrentEvent()->clickCount, 1u) << "before the last press";
    mouse(QEvent::MouseButtonRelease, Qt::LeftButton);
}

// Events handled late, together, keep the times at which they happened: the toolkit's stamps (in
// milliseconds of the window system's clock) are mapped onto the uptime clock.
TEST_F(RecordedInput, EventsTakeTheTimeTheyHappened)
{
    const double start = clock_.uptimeSeconds();
    const auto stamped = [this](QEvent::Type type, int qtKey, quint64 stamp) {
        QKeyEvent event(type, qtKey, Qt::NoModifier);
        event.setTimestamp(stamp);
        QCoreApplication::sendEvent(&window_, &event);
        return GetEventTime(GetCurrentEvent());
    };
    EXPECT_NEAR(stamped(QEvent::KeyPress, Qt::Key_A, 70'000'000), start, 1e-6);   // handled at once
    clock_.advance(0.1);
    EXPECT_NEAR(stamped(QEvent::KeyRelease, Qt::Key_A, 70'000'100), start + 0.1, 1e-6);

    // Busy until 3 s: two presses 1.5 s apart are handled together.
    clock_.advance(2.9);
    EXPECT_NEAR(stamped(QEvent::KeyPress, Qt::Key_S, 70'000'200), start + 0.2, 1e-6);
    EXPECT_NEAR(stamped(QEvent::KeyPress, Qt::Key_D, 70'001'700), start + 1.7, 1e-6);
    EXPECT_NEAR(GetLastUserEventTime(), start + 1.7, 1e-6);

    // Without a stamp, the moment it is handled.
    EXPECT_NEAR(stamped(QEvent::KeyRelease, Qt::Key_S, 0), start + 3, 1e-6);

    // A mouse press carries its stamp too.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(40, 30), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    press.setTimestamp(70'002'500);
    QCoreApplication::sendEvent(&window_, &press);
    EXPECT_NEAR(GetEventTime(GetCurrentEvent()), start + 2.5, 1e-6);

    // An event stamped on another clock takes the moment it is handled and leaves the first alone.
    EXPECT_NEAR(stamped(QEvent::KeyRelease, Qt::Key_D, 900'000), start + 3, 1e-6);
    EXPECT_NEAR(stamped(QEvent::KeyPress, Qt::Key_G, 70'002'600), start + 2.6, 1e-6);

    // The window system's clock wrapped: its stamps start again from the moment they are handled.
    clock_.advance(1);
    EXPECT_NEAR(stamped(QEvent::KeyRelease, Qt::Key_G, 500), start + 4, 1e-6);
    clock_.advance(0.5);
    EXPECT_NEAR(stamped(QEvent::KeyPress, Qt::Key_F, 800), start + 4.3, 1e-6);
}
