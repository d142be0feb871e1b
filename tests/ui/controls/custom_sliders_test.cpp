#include "ui/controls/custom_sliders.h"

#include "ui/image_set.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr long kMoved = 0x6D6F7665;   // 'move'

class CustomSliders : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (g_IMAG_images.count() == 0)
            GUI__read_resource_images();
    }

    template <typename Slider>
    Slider* make(IMAG__Parameters parameters)
    {
        parameters.emplace("Butt", std::string("camera.png"));
        parameters.emplace("Slid", std::string("swap_axis.png"));
        parameters.emplace("OnEv", kMoved);
        auto* made = new Slider(NSMakeRect(0, 0, 220, 100), g_IMAG_images, parameters);
        made->setCommandTarget([this](const IMAG__Command& command) {
            EXPECT_EQ(command.code, static_cast<UInt32>(kMoved));
            reported.push_back(command.number);
        });
        views_.push_back(made);
        return made;
    }

    void TearDown() override
    {
        for (NSView* view : views_)
            view->release();
    }

    std::vector<SInt32> reported;
    std::vector<NSView*> views_;
};

}  // namespace

TEST_F(CustomSliders, AStraightSliderMapsThePointerAlongItsUsableTrack)
{
    struct Case {
        long startInset, endInset;
        CGFloat x;
        SInt32 value;
    };
    const Case cases[] = {
        {0, 0, 110, 50}, {0, 0, 0, 0}, {0, 0, 400, 100}, {20, 20, 30, 0}, {20, 20, 110, 50}, {20, 20, 190, 100},
    };
    for (const Case& c : cases) {
        auto* slider = make<MySlider>({{"MinV", 0L}, {"MaxV", 100L}, {"MinP", c.startInset}, {"MaxP", c.endInset}});
        slider->track_rect = CGRectMake(10, 40, 200, 20);
        slider->set_slider_position(CGPoint{c.x, 50});
        EXPECT_EQ(slider->value, c.value) << c.x << " insets " << c.startInset;
    }
    auto* placed = make<MySlider>({{"MinV", 0L}, {"MaxV", 100L}, {"MinP", 20L}, {"MaxP", 20L}, {"Offs", 3L}});
    placed->track_rect = CGRectMake(10, 40, 200, 20);
    placed->value = 50;
    placed->set_slider_position();
    EXPECT_EQ(placed->thumb_position.x, 110);
    EXPECT_EQ(placed->thumb_position.y, 53);
}

TEST_F(CustomSliders, TheDefaultsStartAtTheMinimumOfAWholeRange)
{
    auto* slider = make<MySlider>({{"MinV", 7L}});
    EXPECT_EQ(slider->value, 7);
    EXPECT_EQ(slider->maximum, 65536);
    EXPECT_EQ(slider->sensitivity, -2);
    EXPECT_EQ(make<MySlider>({{"StaV", 300L}})->value, 300);
}

TEST_F(CustomSliders, EveryPositionOfADragIsReportedButNotTheRelease)
{
    auto* slider = make<MySlider>({{"MinV", 0L}, {"MaxV", 100L}});
    slider->draw(nullptr, true);   // the 32-pixel track centred: from x = 94
    slider->trackPress(CGPoint{110, 50});
    slider->trackRelease();
    EXPECT_EQ(reported, (std::vector<SInt32>{50}));
    slider->trackPress(CGPoint{94, 50});
    slider->trackMove(CGPoint{94, 50});
    slider->trackMove(CGPoint{126, 50});
    slider->trackRelease();
    EXPECT_EQ(reported, (std::vector<SInt32>{50, 0, 0, 100}));
    EXPECT_EQ(slider->track_state, 1);
    slider->draw(nullptr, false);
    slider->trackPress(CGPoint{110, 50});
    EXPECT_EQ(reported.size(), 4u);   // a disabled slider is not dragged
}

TEST_F(CustomSliders, ARadialSliderFollowsThePointersAngleWithinItsArc)
{
    auto* dial = make<MyRadialSlider>({{"MinV", 0L}, {"MaxV", 300L}, {"CenX", 0L}, {"CenY", 0L}});
    dial->draw(nullptr, true);
    const CGPoint c = dial->centre();
    struct Case {
        CGFloat dx, dy;
        SInt32 value;
    };
    const Case cases[] = {
        {30, 0, 150},     // right: the middle of the range
        {0, -30, 60},     // straight above: 60 of 300 degrees into the arc
        {-30, -5, 0},     // left, above the centre line: beyond -150 degrees
        {-30, 5, 300},    // left, below it: beyond 150 degrees
        {0, 0, 150},      // the centre itself counts as 0 degrees
    };
    for (const Case& k : cases) {
        dial->set_slider_position(CGPoint{c.x + k.dx, c.y + k.dy});
        EXPECT_EQ(dial->value, k.value) << k.dx << "," << k.dy;
    }
    dial->value = 150;
    dial->set_slider_position();
    EXPECT_NEAR(dial->thumb_position.x, c.x + 20, 1e-9);
    EXPECT_NEAR(dial->thumb_position.y, c.y, 1e-9);
}
