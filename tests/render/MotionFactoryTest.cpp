/*
 * Checks how transition values become motion objects, and how wipe settings become an angle, an
 * edge power and shader constants. The first tests call CreateMotion on a bare scene and tell the
 * results apart by dynamic type. The wipe factory tests go through CWipeFactory, which fills a
 * settings record under a settings scope before CreateWipeMotion is called. The last tests leave
 * the factory out and drive one CMotionWipe through SetAngle and SetPower, reading the outcome
 * back from m_constants.
 */
#include "TestScene.h"
#include "render/motion/MotionFactory.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <string>
#include <typeinfo>

namespace {

using fvt_test::CTestScene;

constexpr double kDegree = std::numbers::pi / 180;

// Through a reference to a polymorphic object typeid yields the dynamic type, so a class derived
// from the expected one would not pass. The text of the name differs between compilers and is good
// for comparison only.
std::string KindOf(const fvt::CMotion& motion)
{
    return typeid(motion).name();
}

TEST(MotionFactory, KindsByValue)
{
    CTestScene scene;
    const struct
    {
        int value;
        // A reference, because type_info cannot be copied; the objects typeid refers to live until
        // the program ends.
        const std::type_info& kind;
    } cases[] = {
        {0, typeid(fvt::CMotionNone)},    {2, typeid(fvt::CMotionOverlap)}, {3, typeid(fvt::CMotionFade)},
        {4, typeid(fvt::CMotionFade)},    {5, typeid(fvt::CMotionScroll)},  {6, typeid(fvt::CMotionWipe)},
        {7, typeid(fvt::CMotionMono)},    {8, typeid(fvt::CMotionRipple)},  {9, typeid(fvt::CMotionNone)},
        {-1, typeid(fvt::CMotionNone)},
    };
    // Value 1 is left out of the table because its kind is not fixed. 9 and -1 lie outside 0 to 8
    // and must fall back to CMotionNone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const std::shared_ptr<fvt::CMotion> motion = fvt::CreateMotion(scene, c.value, false);
        ASSERT_TRUE(motion);
        EXPECT_EQ(KindOf(*motion), c.kind.name());
        EXPECT_EQ(motion->m_speed, 1.0);
        // A page transition starts at progress 0 with no pages attached, while the other kinds
        // start at 1, already finished.
        if (auto page = std::dynamic_pointer_cast<fvt::CMotionPage>(motion)) {
            EXPECT_EQ(page->m_progress, 0.0);
            EXPECT_FALSE(page->m_from || page->m_to || page->m_oldPageSerial != 0);
        } else {
            EXPECT_EQ(motion->m_progress, 1.0);
        }
    }
    // Values 3 and 4 share a class, so the table above cannot tell them apart; m_withBackground
    // does.
    const auto fade = std::dynamic_pointer_cast<fvt::CMotionFade>(fvt::CreateMotion(scene, 3, false));
    EXPECT_FALSE(fade->m_withBackground);
    EXPECT_EQ(fade->m_colour, 0xFF000000u);
    const auto custom = std::dynamic_pointer_cast<fvt::CMotionFade>(fvt::CreateMotion(scene, 4, false));
    EXPECT_TRUE(custom->m_withBackground);
    EXPECT_EQ(custom->m_colour, 0xFF000000u);
}

TEST(MotionFactory, RandomDrawsOnlyPageTransitions)
{
    CTestScene scene;
    std::set<std::string> kinds;
    for (int i = 0; i < 40; ++i) {
        const std::shared_ptr<fvt::CMotion> motion = fvt::CreateMotion(scene, 1, false);
        ASSERT_TRUE(std::dynamic_pointer_cast<fvt::CMotionPage>(motion)) << KindOf(*motion);
        kinds.insert(KindOf(*motion));
    }
    // Overlap, fade, scroll, wipe, mono and ripple make six classes, since both fades count as
    // one. Only the upper bound is checked, so an unlucky run of draws cannot fail the test.
    EXPECT_LE(kinds.size(), 6u);
}

TEST(MotionFactory, ScrollTakesTheDirection)
{
    CTestScene scene;
    EXPECT_TRUE(std::dynamic_pointer_cast<fvt::CMotionScroll>(fvt::CreateMotion(scene, 5, true))->m_backward);
    EXPECT_FALSE(std::dynamic_pointer_cast<fvt::CMotionScroll>(fvt::CreateMotion(scene, 5, false))->m_backward);
}

TEST(MotionFactory, SettingsNameTheKinds)
{
    const struct
    {
        TransitionType type;
        int value;
    } cases[] = {{TransitionType::None, 0},       {TransitionType::Random, 1},   {TransitionType::Overlap, 2},
                 {TransitionType::Fade, 3},       {TransitionType::CustomFade, 4}, {TransitionType::Scroll, 5},
                 {TransitionType::Wipe, 6},       {TransitionType::MonoFade, 7}, {TransitionType::RippleFade, 8}};
    for (const auto& c : cases)
        EXPECT_EQ(fvt::ToTransitionValue(c.type), c.value) << c.value;
}

// The wipe the factory makes under a Wipe record.
class CWipeFactory
{
public:
    CWipeFactory(int start, DWORD flags, int step = 30, int power = 7) : m_scope(m_setting)
    {
        fvt::CWipeSetting& wipe = m_setting.Motion.Wipe;
        wipe.Start = start;
        wipe.Flags = flags;
        wipe.Step = step;
        wipe.Power = power;
    }
    // Degrees, rounded.
    int Angle(bool backward, bool fromRight)
    {
        // The side is read from the scene and not passed as an argument, so it must be set before
        // the motion is created.
        m_scene.m_fromRight = fromRight;
        const std::shared_ptr<fvt::CMotionWipe> wipe = fvt::CreateWipeMotion(m_scene, backward);
        // Rounded because the way through radians can end just below a whole degree, where a cast
        // alone would turn 190 into 189.
        return static_cast<int>(std::lround(wipe->m_angle / kDegree));
    }
    double Power() { return fvt::CreateWipeMotion(m_scene, false)->m_power; }

private:
    // Members are built in this order and destroyed in reverse: the scope takes m_setting in its
    // constructor, so the record must come first and outlive it.
    CSetting m_setting;
    CCurrentSettingScope m_scope;
    CTestScene m_scene;
};

TEST(MotionFactory, WipeAngles)
{
    constexpr DWORD kBoth = WipeFlags::InvertOnBack | WipeFlags::InvertOnRight;
    // Results are brought into 0 to 359. 190 is mirrored left to right, 180 - 190 = -10, which
    // becomes 350; 45 is mirrored top to bottom, 360 - 45 = 315.
    const struct
    {
        int start;
        DWORD flags;
        bool backward;
        bool fromRight;
        int angle;
    } cases[] = {
        {190, kBoth, false, false, 190},  // the defaults
        {190, kBoth, true, false, 350},
        {190, kBoth, true, true, 190},    // the two inversions cancel
        {190, kBoth, false, true, 350},
        {190, 0, true, true, 190},
        {45, kBoth, true, false, 315},    // octant 1: mirrored top to bottom
        {-30, kBoth, true, false, 210},   // octant 7: mirrored left to right
        {400, kBoth, false, false, 40},
        {-90, 0, false, false, 270},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " backward " << c.backward << " fromRight " << c.fromRight);
        EXPECT_EQ(CWipeFactory(c.start, c.flags).Angle(c.backward, c.fromRight), c.angle);
    }
    // The setting is an exponent of two: 7 gives 128, 0 gives 1 and -2 gives 0.25.
    EXPECT_DOUBLE_EQ(CWipeFactory(190, kBoth).Power(), 128.0);
    EXPECT_DOUBLE_EQ(CWipeFactory(190, kBoth, 30, 0).Power(), 1.0);
    EXPECT_DOUBLE_EQ(CWipeFactory(190, kBoth, 30, -2).Power(), 0.25);
}

TEST(MotionFactory, CyclicWipeSteps)
{
    const struct
    {
        int step;
        int directions;
    } cases[] = {{360, 1}, {45, 8}, {30, 12}, {1, 360}, {0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        // Inversions have no say in a cyclic wipe.
        CWipeFactory factory(10, WipeFlags::Cyclic | WipeFlags::InvertOnBack, c.step);
        for (int i = 0; i < 20; ++i) {
            // With step 0 the angle must stay 10 although backward and InvertOnBack are both set;
            // mirrored left to right it would be 170.
            const int angle = factory.Angle(true, i % 2 == 1);
            ASSERT_GE(angle, 0);
            ASSERT_LT(angle, 360);
            // Recovers the number of steps from the start angle 10. With step 45, angle 325 gives
            // 315 / 45 = 7, and the next line gets 10 + 7 * 45 = 325 back; 330 would also give 7
            // and fail there. Adding 360 keeps the dividend from going negative for angles below
            // 10.
            const int k = c.step == 0 ? 0 : ((angle - 10 + 360) % 360) / c.step;
            EXPECT_EQ(c.step == 0 ? 10 : (10 + k * c.step) % 360, angle);
            EXPECT_LT(k, c.directions);
        }
    }
}

// f(u, v) = a u + b v + c, from the constants the shader gets.
double WipeF(const fvt::CMotionWipe& wipe, double u, double v)
{
    return wipe.m_constants[0] * u + wipe.m_constants[4] * v + wipe.m_constants[8];
}

TEST(MotionWipe, SetAngleRunsFromZeroToOneAlongTheDirection)
{
    const struct
    {
        double degrees;
        double a, b, c;  // NaN: only the formula is checked
    } named[] = {{0, 1, 0, 0}, {90, 0, 1, 0}, {180, -1, 0, 1}, {-90, 0, -1, 1}, {270, 0, -1, 1}, {45, 0.5, 0.5, 0}};
    // One object serves all the angles, so SetAngle must replace whatever the previous angle left
    // in the constants.
    fvt::CMotionWipe wipe;
    for (const auto& n : named) {
        SCOPED_TRACE(n.degrees);
        wipe.SetAngle(n.degrees * kDegree);
        EXPECT_NEAR(wipe.m_constants[0], n.a, 1e-6);
        EXPECT_NEAR(wipe.m_constants[4], n.b, 1e-6);
        EXPECT_NEAR(wipe.m_constants[8], n.c, 1e-6);
    }
    // One angle in every octant, against f = (u cos θ + v sin θ − m) / (M − m).
    for (const double degrees : {20.0, 70.0, 110.0, 160.0, 200.0, 250.0, 290.0, 340.0, -45.0, -135.0}) {
        SCOPED_TRACE(degrees);
        const double theta = degrees * kDegree;
        wipe.SetAngle(theta);
        // The angle is kept as given: -135 degrees is not turned into 225.
        EXPECT_DOUBLE_EQ(wipe.m_angle, theta);
        const auto g = [&](double u, double v) { return u * std::cos(theta) + v * std::sin(theta); };
        // A linear function takes its extremes over the unit square at the corners, so these four
        // values are enough to find m and M.
        const double m = std::min({g(0, 0), g(1, 0), g(0, 1), g(1, 1)});
        const double M = std::max({g(0, 0), g(1, 0), g(0, 1), g(1, 1)});
        for (const auto& [u, v] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {0.0, 1.0}, {1.0, 1.0}, {0.3, 0.8}})
            EXPECT_NEAR(WipeF(wipe, u, v), (g(u, v) - m) / (M - m), 1e-6) << u << ", " << v;
    }
}

TEST(MotionWipe, SetPowerSetsTheEdge)
{
    fvt::CMotionWipe wipe;
    EXPECT_FLOAT_EQ(wipe.m_constants[16], 10.0f);
    wipe.SetPower(128);
    EXPECT_DOUBLE_EQ(wipe.m_power, 128);
    // exp(-power * d) falls to 1/255, one step of an 8-bit channel, at d = ln(255) / power, here
    // about 0.043.
    EXPECT_DOUBLE_EQ(wipe.m_edgeWidth, std::log(255.0) / 128);
    EXPECT_FLOAT_EQ(wipe.m_constants[16], 128.0f);
}

}  // namespace
