/*
 * Checks the easing curves through ease(), easeName() and parseEase(): end values and clamping for
 * the enumerators up to OutElastic, chosen midpoints, then the overshoot of the Back pair.
 */
#include "engine/Tween.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace bb::engine;

TEST(Ease, EveryEasingStartsAtZeroAndEndsAtOne) {
    // The cast relies on enumerators numbered from 0 without gaps; one added after OutElastic
    // would go untested.
    for (int i = 0; i <= static_cast<int>(Ease::OutElastic); ++i) {
        Ease e = static_cast<Ease>(i);
        SCOPED_TRACE(easeName(e));
        EXPECT_FLOAT_EQ(ease(e, 0), 0);
        EXPECT_FLOAT_EQ(ease(e, 1), 1);
        // Outside 0..1 the fraction is clamped.
        EXPECT_FLOAT_EQ(ease(e, -1), 0);
        EXPECT_FLOAT_EQ(ease(e, 2), 1);
        Ease back;
        // The name must parse back to the same enumerator, so two easings cannot share a name.
        ASSERT_TRUE(parseEase(easeName(e), back));
        EXPECT_EQ(back, e);
    }
}

TEST(Ease, KnownMidpoints) {
    struct Case { Ease e; float t; float want; };
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},   {Ease::InQuad, 0.5f, 0.25f},    {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.5f, 0.5f},  {Ease::InCubic, 0.5f, 0.125f},  {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutSine, 0.5f, 0.5f},  {Ease::OutSine, 1.0f / 3, 0.5f}, {Ease::InCirc, 0.6f, 0.2f},
        {Ease::InOutCubic, 0.5f, 0.5f},
    };
    // For InCirc at 0.6, 1 - sqrt(1 - 0.36) = 0.2.
    for (const auto& c : cases) EXPECT_NEAR(ease(c.e, c.t), c.want, 1e-5f) << easeName(c.e) << " at " << c.t;
}

TEST(Ease, BackOvershootsByTheUsualAmount) {
    // InBack with s = 1.70158 dips to about -0.1002 before rising; OutBack mirrors it above 1.
    float lowest = 1, highest = 0;
    for (int i = 0; i <= 1000; ++i) {
        float t = i / 1000.0f;
        lowest = std::min(lowest, ease(Ease::InBack, t));
        highest = std::max(highest, ease(Ease::OutBack, t));
    }
    EXPECT_NEAR(lowest, -0.1002f, 5e-4f);
    EXPECT_NEAR(highest, 1.1002f, 5e-4f);
    // By hand, 0.3377 - 0.4254 is about -0.0877.
    EXPECT_NEAR(ease(Ease::InBack, 0.5f), 2.70158f * 0.125f - 1.70158f * 0.25f, 1e-6f);
}
