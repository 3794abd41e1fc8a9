/*
 * Checks the easing curves against a table of known values, one row for each curve. The first test
 * compares five points of every curve within a small tolerance; the second walks the same table
 * for exact ends, clamped progress and distinct names. A new curve therefore needs a row here
 * before the file compiles.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/tween/ease.h"

using rs::Ease;

namespace {

struct Samples {
    Ease ease;
    float at[5];  // at t = 0, 0.25, 0.5, 0.75, 1, worked out from the textbook formulas
};

// Values may leave 0 to 1: InBack dips to -0.0876975 at t = 0.5. In and Out rows mirror each other
// as Out(t) = 1 - In(1 - t), so OutBounce at 0.25 is 1 - 0.5273438 = 0.4726562.
constexpr Samples kTable[] = {
    {Ease::Linear, {0, 0.25f, 0.5f, 0.75f, 1}},
    {Ease::InQuad, {0, 0.0625f, 0.25f, 0.5625f, 1}},
    {Ease::OutQuad, {0, 0.4375f, 0.75f, 0.9375f, 1}},
    {Ease::InOutQuad, {0, 0.125f, 0.5f, 0.875f, 1}},
    {Ease::InCubic, {0, 0.015625f, 0.125f, 0.421875f, 1}},
    {Ease::OutCubic, {0, 0.578125f, 0.875f, 0.984375f, 1}},
    {Ease::InOutCubic, {0, 0.0625f, 0.5f, 0.9375f, 1}},
    {Ease::InSine, {0, 0.07612047f, 0.2928932f, 0.6173166f, 1}},
    {Ease::OutSine, {0, 0.3826834f, 0.7071068f, 0.9238795f, 1}},
    {Ease::InOutSine, {0, 0.1464466f, 0.5f, 0.8535534f, 1}},
    {Ease::InBack, {0, -0.06413656f, -0.0876975f, 0.1825903f, 1}},
    {Ease::OutBack, {0, 0.8174097f, 1.087697f, 1.064137f, 1}},
    {Ease::InOutBack, {0, -0.09968184f, 0.5f, 1.099682f, 1}},
    {Ease::InBounce, {0, 0.02734375f, 0.234375f, 0.5273438f, 1}},
    {Ease::OutBounce, {0, 0.4726562f, 0.765625f, 0.9726562f, 1}},
    {Ease::InElastic, {0, -0.005524272f, -0.015625f, 0.08838835f, 1}},
    {Ease::OutElastic, {0, 0.9116117f, 1.015625f, 1.005524f, 1}},
    {Ease::InExpo, {0, 0.005524272f, 0.03125f, 0.1767767f, 1}},
    {Ease::OutExpo, {0, 0.8232233f, 0.96875f, 0.9944757f, 1}},
};
// This compares only the number of rows; a curve listed twice in place of another is caught by the
// set of names below.
static_assert(sizeof(kTable) / sizeof(kTable[0]) == static_cast<size_t>(Ease::Count), "a row for every curve");

}  // namespace

TEST(Ease, EveryCurveMatchesItsFormulaAtTheSamplePoints) {
    const float ts[5] = {0, 0.25f, 0.5f, 0.75f, 1};
    for (const Samples& row : kTable)
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(rs::Evaluate(row.ease, ts[i]), row.at[i], 2e-6f) << rs::EaseName(row.ease) << " at t=" << ts[i];
}

TEST(Ease, EndsAreExactAndProgressOutsideTheRangeIsClamped) {
    std::set<std::string> names;
    for (const Samples& row : kTable) {
        EXPECT_EQ(rs::Evaluate(row.ease, 0.0f), 0.0f) << rs::EaseName(row.ease);
        // Exact equality, unlike the tolerance above, so a finished tween lands on its target
        // without a rounding remainder.
        EXPECT_EQ(rs::Evaluate(row.ease, 1.0f), 1.0f) << rs::EaseName(row.ease);
        EXPECT_EQ(rs::Evaluate(row.ease, -0.5f), 0.0f) << rs::EaseName(row.ease);
        EXPECT_EQ(rs::Evaluate(row.ease, 1.5f), 1.0f) << rs::EaseName(row.ease);
        names.insert(rs::EaseName(row.ease));
    }
    // A repeated row or two curves sharing a name would make the set smaller than Count.
    EXPECT_EQ(names.size(), static_cast<size_t>(Ease::Count));
    EXPECT_STREQ(rs::EaseName(Ease::OutQuad), "OutQuad");
    // A value outside the enum reads as linear rather than indexing past the table.
    EXPECT_FLOAT_EQ(rs::Evaluate(static_cast<Ease>(99), 0.3f), 0.3f);
    EXPECT_STREQ(rs::EaseName(static_cast<Ease>(99)), "?");
}
