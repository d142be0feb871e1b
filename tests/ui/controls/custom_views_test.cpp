#include "ui/controls/custom_views.h"

#include "platform/appkit/controls/prompt.h"
#include "tests/support/environment.h"
#include "ui/image_set.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr long kOn = 0x6F6E2020;    // 'on  '
constexpr long kOff = 0x6F666620;   // 'off '

class CustomViews : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (g_IMAG_images.count() == 0)
            GUI__read_resource_images();
    }

    // A button of the camera image (32 x 32) centred in a 52 x 52 view: its image at (10, 10).
    MyButton* button(IMAG__Parameters parameters)
    {
        parameters.emplace("OnIm", std::string("camera.png"));
        auto* made = new MyButton(NSMakeRect(0, 0, 52, 52), g_IMAG_images, parameters);
        made->setCommandTarget([this](const IMAG__Command& command) { sent.push_back(command.code); });
        made->draw(nullptr, true);
        views_.push_back(made);
        return made;
    }

    void TearDown() override
    {
        for (NSView* view : views_)
            view->release();
    }

    std::vector<UInt32> sent;
    std::vector<NSView*> views_;
};

// Points of the view (y down) that the button tests 4 pixels higher up: on the camera's body, and
// two pixels left of its painted pixels.
constexpr CGPoint kOnBody{20, 29};
constexpr CGPoint kBesidePaint{10, 26};
constexpr CGPoint kOutside{50, 50};

}  // namespace

TEST_F(CustomViews, PushButtonsSendTheirCodesAsTheirCommandsSay)
{
    MyButton* plain = button({{"OnEv", kOn}});
    plain->trackPress(kOnBody);
    plain->trackRelease(kOnBody);
    plain->trackPress(kOnBody);
    plain->trackMove(kOutside);
    plain->trackRelease(kOutside);
    EXPECT_EQ(sent, (std::vector<UInt32>{kOn}));   // once, on the release inside

    sent.clear();
    MyButton* both = button({{"OnEv", kOn}, {"OffE", kOff}});
    both->trackPress(kOnBody);
    both->trackMove(kOutside);
    both->trackMove(kOnBody);
    both->trackRelease(kOnBody);
    EXPECT_EQ(sent, (std::vector<UInt32>{kOn, kOff, kOn, kOn}));
    EXPECT_EQ(both->track_state, 1);
}

TEST_F(CustomViews, ToggleButtonsAlternateTheirCodesAndImages)
{
    for (const bool startsOff : {true, false}) {
        sent.clear();
        IMAG__Parameters parameters{{"OnEv", kOn}, {"OffE", kOff}, {"OffI", std::string("blank.png")}};
        if (!startsOff)
            parameters.emplace("Stat", false);
        MyButton* toggle = button(parameters);
        EXPECT_EQ(toggle->kind, 1);
        EXPECT_EQ(toggle->shownImage(), startsOff ? kIMAG_camera : kIMAG_blank);
        toggle->pressed();
        EXPECT_EQ(toggle->shownImage(), startsOff ? kIMAG_blank : kIMAG_camera);
        toggle->pressed();
        EXPECT_EQ(sent, startsOff ? (std::vector<UInt32>{kOn, kOff}) : (std::vector<UInt32>{kOff, kOn}));
    }
}

TEST_F(CustomViews, SensitivityWidensTheHitFromThePaintedPixels)
{
    struct Case {
        long sensitivity;
        CGPoint point;
        bool hit;
    };
    const Case cases[] = {
        {0, kOnBody, true}, {0, kBesidePaint, false}, {5, kBesidePaint, true}, {5, kOutside, false},
        {-1, CGPoint{11, 11}, true}, {-1, kOutside, false}, {-2, kOutside, true}, {-3, kOnBody, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(button({{"Sens", c.sensitivity}})->hiPoint_in_Button_Shape(c.point), c.hit)
            << c.sensitivity << " at " << c.point.x << "," << c.point.y;
}

TEST_F(CustomViews, AnInactiveButtonRefusesClicksUntilItIsDrawnActive)
{
    MyButton* plain = button({{"OnEv", kOn}});
    plain->draw(nullptr, false);
    plain->trackPress(kOnBody);
    plain->trackRelease(kOnBody);
    EXPECT_TRUE(sent.empty());
    plain->draw(nullptr, true);
    plain->trackPress(kOnBody);
    plain->trackRelease(kOnBody);
    EXPECT_EQ(sent, (std::vector<UInt32>{kOn}));
}

TEST_F(CustomViews, AButtonNamingAnUnknownImageIsToldAtCreation)
{
    platform::ScriptedPrompts& prompts = testsupport::scriptedPrompts();
    prompts.queueAnswer(0);
    auto* made = new MyButton(NSMakeRect(0, 0, 40, 40), g_IMAG_images, {{"OnIm", std::string("nothing.png")}});
    EXPECT_EQ(made->first_image, -1);
    EXPECT_EQ(made->get_Image(), nullptr);
    ASSERT_FALSE(prompts.shown().empty());
    EXPECT_EQ(prompts.shown().back().alert.messageText, "Resource picture is missing");
    made->release();
    prompts.reset();
}

TEST_F(CustomViews, TheListChoosesARowOnceAndIgnoresClicksBelowItsRows)
{
    auto* list = new IMAG__List(NSMakeRect(0, 0, 160, 200), g_IMAG_images, {});
    list->setRows([] { return std::vector<IMAG__ListRow>{{kIMAG_sending, "Clients", ""}, {kIMAG_receiving, "Servers", ""}}; });
    std::vector<SInt32> chosen;
    list->setCommandTarget([&](const IMAG__Command& command) {
        EXPECT_EQ(command.code, kIMAG_ChooseCommand);
        chosen.push_back(command.number);
    });
    list->hitTestRow(CGPoint{10, 40});
    list->hitTestRow(CGPoint{10, 40});
    list->hitTestRow(CGPoint{10, 150});
    EXPECT_EQ(chosen, (std::vector<SInt32>{1}));
    EXPECT_EQ(list->selected_row, 1);
    EXPECT_EQ(list->red * 255, 217);
    list->release();
}

TEST_F(CustomViews, ViewsAreMadeByTheirRegisteredClassIdentifiers)
{
    IMAG__View* made = IMAG__CreateView(CFSTR("QuillMatch.Edric.HICustomBackground"), NSMakeRect(0, 0, 140, 40),
                                        {{"Imag", std::string("camera.png")}, {"Widt", 100L}});
    auto* background = dynamic_cast<MyBackground*>(made);
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->image, kIMAG_camera);
    EXPECT_EQ(background->width, 100u);
    made->release();
    EXPECT_EQ(IMAG__CreateView(CFSTR("QuillMatch.Edric.Nothing"), NSMakeRect(0, 0, 1, 1), {}), nullptr);
}
