// Tracing the graphs' curves: which pixels and segments a function gives
// on the 182 x 152 half-area of the graphs tool.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "tools/numeric/curve.h"

namespace workbench::numeric {
namespace {

using Kind = CurveStroke::Kind;

constexpr int W = 182;
constexpr int H = 152;
const CurveArea AREA{W, H, 182.0 / 53};  // the unit mark where it starts: 53 pixels a unit

std::vector<CurveStroke> explicit_curve(const Function& f) {
    return trace_curve(FunctionKind::Explicit, f, {}, 0, 0, AREA);
}

TEST(TraceCurve, TheLineYEqualsXRunsCornerToCornerOneColumnAtATime) {
    const auto strokes = explicit_curve([](double x) { return x; });
    ASSERT_EQ(strokes.size(), std::size_t{2 * W + 1});
    EXPECT_EQ(strokes.front(), (CurveStroke{Kind::Pixel, -W, H, -W, H}));  // a lone first pixel
    for (std::size_t i = 1; i < strokes.size(); ++i) {
        EXPECT_EQ(strokes[i].kind, Kind::Segment);
        EXPECT_EQ(strokes[i].x2, strokes[i - 1].x2 + 1);  // from the last point to the next column
        EXPECT_EQ(strokes[i].x1, strokes[i - 1].x2);
    }
    EXPECT_EQ(strokes.back().x2, W);
    EXPECT_EQ(strokes.back().y2, -H);
}

TEST(TraceCurve, APoleIsPassedWithThePenUp) {
    // 1/x leaves by the bottom edge left of 0 and comes back from the top
    // right of it: no stroke joins the two edges.
    const auto strokes = explicit_curve([](double x) -> std::optional<double> {
        if (x == 0) return std::nullopt;
        return 1 / x;
    });
    for (const CurveStroke& s : strokes)
        EXPECT_FALSE((s.y1 == H && s.y2 == -H) || (s.y1 == -H && s.y2 == H))
            << s.x1 << "," << s.y1 << " - " << s.x2 << "," << s.y2;
    // The left branch runs down to the bottom edge, the right one from the top edge.
    bool to_bottom = false, from_top = false;
    for (const CurveStroke& s : strokes) {
        to_bottom = to_bottom || (s.kind == Kind::Segment && s.x2 < 0 && s.y2 == H);
        from_top = from_top || (s.kind == Kind::Segment && s.x1 > 0 && s.y1 == -H);
    }
    EXPECT_TRUE(to_bottom);
    EXPECT_TRUE(from_top);
}

TEST(TraceCurve, TheFirstPointAfterNothingIsALonePixel) {
    const auto strokes = explicit_curve([](double x) -> std::optional<double> {
        if (x < 0) return std::nullopt;
        return std::sqrt(x);
    });
    ASSERT_FALSE(strokes.empty());
    EXPECT_EQ(strokes.front(), (CurveStroke{Kind::Pixel, 0, 0, 0, 0}));
    EXPECT_EQ(strokes[1].kind, Kind::Segment);
}

TEST(TraceCurve, APolarCircleOfRadiusOneSpansOneUnitEachWay) {
    const auto strokes = trace_curve(FunctionKind::Polar, [](double) { return 1.0; }, {}, 0,
                                     2 * 3.1415926535898, AREA);
    int left = 0, right = 0, top = 0, bottom = 0;
    for (const CurveStroke& s : strokes) {
        left = std::min(left, s.x2);
        right = std::max(right, s.x2);
        top = std::min(top, s.y2);
        bottom = std::max(bottom, s.y2);
    }
    EXPECT_EQ(right, 53);  // W / R pixels
    EXPECT_EQ(left, -53);
    EXPECT_EQ(top, -44);   // H / R pixels, rounded
    EXPECT_EQ(bottom, 44);
}

TEST(TraceCurve, ANegativeRadiusAndPointsOutsideTheSquareBreakTheCurve) {
    // r = f - 1 is negative up to f = 1; r = 10 lies outside the square.
    const auto negative = trace_curve(FunctionKind::Polar, [](double f) { return f - 1; }, {}, 0, 2, AREA);
    ASSERT_FALSE(negative.empty());
    EXPECT_EQ(negative.front().kind, Kind::Pixel);
    EXPECT_TRUE(trace_curve(FunctionKind::Polar, [](double) { return 10.0; }, {}, 0, 1, AREA).empty());
}

TEST(TraceCurve, AParametricCurveReadsBothFunctionsAtTheSameArgument) {
    const auto strokes = trace_curve(
        FunctionKind::Parametric, [](double t) { return std::cos(t); },
        [](double t) { return std::sin(t); }, 0, 3.1415926535898 / 2, AREA);
    ASSERT_FALSE(strokes.empty());
    EXPECT_EQ(strokes.front(), (CurveStroke{Kind::Pixel, 53, 0, 53, 0}));
    EXPECT_EQ(strokes.back().x2, 0);
    EXPECT_EQ(strokes.back().y2, -44);
    // Without y nothing can be drawn.
    EXPECT_TRUE(trace_curve(FunctionKind::Parametric, [](double t) { return t; }, {}, 0, 1, AREA).empty());
}

TEST(TraceCurve, TheArgumentMovesEvenWhereAStepIsBelowItsPrecision) {
    // Near 1e17 neighbouring doubles are 16 apart, and a step of about 1 is
    // less than half that: added up, the argument would stand still.
    int calls = 0;
    double last = 0;
    trace_curve(FunctionKind::Parametric,
                [&](double t) {
                    ++calls;
                    last = t;
                    return 0.0;
                },
                [](double) { return 0.0; }, 1e17, 1e17 + 364, AREA);
    EXPECT_EQ(calls, 2 * W + 1);
    EXPECT_EQ(last, 1e17 + 364);
}

TEST(TraceCurve, AnEmptyAreaDrawsNothing) {
    EXPECT_TRUE(trace_curve(FunctionKind::Explicit, [](double x) { return x; }, {}, 0, 0, {0, H, 1}).empty());
    EXPECT_TRUE(trace_curve(FunctionKind::Explicit, [](double x) { return x; }, {}, 0, 0, {W, H, 0}).empty());
}

}  // namespace
}  // namespace workbench::numeric

namespace workbench::numeric {
namespace {

// Asked at all the arguments at once, the functions give the very curve
// they give asked one point at a time, with the same arguments.
TEST(TraceCurve, AllArgumentsAtOnceGiveTheSameCurve) {
    struct Case {
        FunctionKind kind;
        Function first;
        Function second;
        double t0, t1;
    };
    const auto pole = [](double x) -> std::optional<double> {
        if (x == 0) return std::nullopt;
        return 1 / x;
    };
    const auto root = [](double x) -> std::optional<double> {
        if (x < 0) return std::nullopt;
        return std::sqrt(x);
    };
    const std::vector<Case> cases = {
        {FunctionKind::Explicit, [](double x) { return x * x - 2; }, {}, 0, 0},
        {FunctionKind::Explicit, pole, {}, 0, 0},
        {FunctionKind::Explicit, root, {}, 0, 0},
        {FunctionKind::Explicit, [](double x) { return std::tan(3 * x); }, {}, 0, 0},
        {FunctionKind::Polar, [](double f) { return std::sin(2 * f); }, {}, 0, 6.3},
        {FunctionKind::Polar, [](double f) { return f; }, {}, -1, 5},
        {FunctionKind::Parametric, [](double t) { return 2 * std::cos(t); }, root, -1, 7},
        {FunctionKind::Parametric, pole, [](double t) { return t * t; }, -2, 2},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        std::vector<double> asked_one_by_one;
        std::vector<double> asked_at_once;
        const Function first = [&](double t) {
            asked_one_by_one.push_back(t);
            return c.first(t);
        };
        const auto expected = trace_curve(c.kind, first, c.second, c.t0, c.t1, AREA);
        const ManyFunction many_first = [&](std::span<const double> t, std::span<std::optional<double>> v) {
            asked_at_once.assign(t.begin(), t.end());
            one_at_a_time(c.first)(t, v);
        };
        const ManyFunction many_second = c.second ? one_at_a_time(c.second) : ManyFunction{};
        EXPECT_EQ(trace_curve(c.kind, many_first, many_second, c.t0, c.t1, AREA), expected) << "case " << i;
        EXPECT_EQ(asked_at_once, asked_one_by_one) << "case " << i;
    }
}

}  // namespace
}  // namespace workbench::numeric
