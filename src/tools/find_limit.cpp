#include "tools/find_limit.h"

#include <array>
#include <cmath>
#include <optional>

#include "formula/evaluator.h"
#include "shell/glyph_codes.h"
#include "tools/tool_context.h"

namespace workbench {

namespace {

// Samples 0 .. 20: the first point and at most twenty steps.
constexpr int SAMPLE_COUNT = 21;
// From the tenth sample on, the step factor shrinks (or grows) tenfold
// each time, and the twentieth sample is the last.
constexpr int FASTER_STEPS_FROM = 10;
constexpr int LAST_SAMPLE = 20;

constexpr double FIRST_STEP_AT_A_POINT = 0.497;
constexpr double STEP_FACTOR_AT_A_POINT = 0.25;
constexpr double FIRST_POINT_AT_INFINITY = 1.5;  // the sampling starts at 2 * 1.5
constexpr double STEP_FACTOR_AT_INFINITY = 4.0;
constexpr double SMALLEST_STEP = 1e-64;

// Differences below this count as improvements; two of them make a loose
// convergence when nothing better is found.
constexpr double FIRST_BEST_DIFFERENCE = 0.1;
constexpr int IMPROVEMENTS_FOR_LOOSE_CONVERGENCE = 2;
// Two successive values beyond this mean the function grows without bound.
constexpr double LARGE_VALUE = 10000.0;

constexpr double CONVERGED_STEP = 0.01;
constexpr double LOOSE_STEP = 0.5;

bool at_a_point(LimitKind kind) { return kind <= LimitKind::FromTheLeft; }

// One search: the points, the samples and what has been learnt from them.
class LimitSearch {
public:
    LimitSearch(ToolContext& workbench, SampledFunction function, double a, LimitKind kind,
                double& variable, double& result)
        : workbench_(workbench), function_(function), a_(a), kind_(kind), variable_(variable),
          result_(result) {
        if (at_a_point(kind)) {
            h_ = kind == LimitKind::FromTheLeft ? -FIRST_STEP_AT_A_POINT : FIRST_STEP_AT_A_POINT;
            q_ = STEP_FACTOR_AT_A_POINT;
            if (kind == LimitKind::TwoSided) direction_ = -1;  // alternately right and left of a
        } else {
            a_ = kind == LimitKind::MinusInfinity ? -FIRST_POINT_AT_INFINITY : FIRST_POINT_AT_INFINITY;
            h_ = a_;
            q_ = STEP_FACTOR_AT_INFINITY;
            if (kind == LimitKind::Infinity) direction_ = -1;  // alternately + and -
        }
    }

    LimitResult run() {
        sample(samples_[0]);
        for (;;) {
            h_ = q_ * direction_ * h_;
            if (std::fabs(h_) < SMALLEST_STEP) return final_code(exhaustion());

            double c = 0;
            const bool failed = sample(c);
            const double difference = std::fabs(samples_[n_] - c);
            ++n_;
            samples_[n_] = c;

            if (difference == 0) {
                if (!failed) return found(CONVERGED_STEP);
                // Two failures in a row: the values are both NO_VALUE.
                if (n_ <= 1) return final_code(LimitResult::None);
                n_ -= 2;
                return final_code(exhaustion());
            }
            if (difference <= 2 * workbench_.shared.precision) return found(CONVERGED_STEP);
            if (difference < best_difference_) {
                best_difference_ = difference;
                best_index_ = n_;
                ++improvements_;
            }
            if (failed) {
                // One failure is tolerated, a second ends the search.
                if (++failures_ > 1) return final_code(LimitResult::None);
            } else if (const auto growth = unbounded_growth(c)) {
                return final_code(*growth);
            }
            if (n_ >= FASTER_STEPS_FROM) {
                const double p = std::pow(10.0, n_ - (FASTER_STEPS_FROM - 1));
                q_ = at_a_point(kind_) ? 0.1 / p : 10.0 * p;
                if (n_ >= LAST_SAMPLE) return final_code(exhaustion());
            }
        }
    }

private:
    // Sets the variable to the next point and samples; true on failure.
    bool sample(double& out) {
        variable_ = a_ + h_;
        if (function_(workbench_, LIMIT_FUNCTION_SLOT, out) == 0) return false;
        out = NO_VALUE;
        return true;
    }

    // The newest value c and the one before it both beyond LARGE_VALUE: the
    // sign of the late samples tells +infinity from -infinity; mixed signs
    // are infinity, or no limit when the function oscillates (a
    // trigonometric function).
    std::optional<LimitResult> unbounded_growth(double c) const {
        const double previous = samples_[n_ - 1];
        if (!(std::fabs(c) > LARGE_VALUE && std::fabs(previous) >= LARGE_VALUE && previous != NO_VALUE))
            return std::nullopt;
        const int first = n_ / 3 + (n_ > 2 ? 1 : 0);
        bool negative = false, non_negative = false;
        for (int i = first; i <= n_; ++i) (samples_[i] < 0 ? negative : non_negative) = true;
        if (!negative) return LimitResult::PlusInfinity;
        if (!non_negative) return LimitResult::MinusInfinity;
        return formula_has_trig(workbench_, LIMIT_FUNCTION_SLOT) ? LimitResult::None
                                                                  : LimitResult::Infinity;
    }

    // The points ran out without convergence: a monotonic tail of the
    // samples that grows, or ends large, runs off to infinity in its
    // direction; anything else has no limit. After two failures in a row
    // the samples beyond n are still in the store and the tail may start
    // among them.
    LimitResult exhaustion() const {
        if (n_ == 0) return LimitResult::None;
        int k = 2 * (n_ / 3);
        if (k < n_) ++k;
        const double first_difference = samples_[k + 1] - samples_[k];
        const LimitResult tendency =
            first_difference > 0 ? LimitResult::PlusInfinity : LimitResult::MinusInfinity;
        double size = std::fabs(first_difference);
        int growth = 0;
        for (int j = k + 1; j <= n_; ++j) {
            const double step = samples_[j] - samples_[j - 1];
            if ((tendency == LimitResult::PlusInfinity && step < 0) ||
                (tendency == LimitResult::MinusInfinity && step > 0))
                return LimitResult::None;  // not monotonic
            if (std::fabs(step) > size) ++growth;
            size = std::fabs(step);
        }
        if (growth > 1 || std::fabs(samples_[n_]) >= LARGE_VALUE) return tendency;
        return LimitResult::None;
    }

    // Differences that shrank below 0.1 twice still make a (loose) limit.
    LimitResult final_code(LimitResult code) {
        if (improvements_ >= IMPROVEMENTS_FOR_LOOSE_CONVERGENCE) return found(LOOSE_STEP);
        return code;
    }

    // The answer is the value at the last improvement (the first value when
    // there was none).
    LimitResult found(double step) {
        workbench_.shared.answer_step = step;
        result_ = samples_[best_index_];
        return LimitResult::Finite;
    }

    ToolContext& workbench_;
    const SampledFunction function_;
    double a_;
    const LimitKind kind_;
    double& variable_;
    double& result_;

    double h_ = 0;
    double q_ = 0;
    double direction_ = 1;
    double best_difference_ = FIRST_BEST_DIFFERENCE;
    int best_index_ = 0;
    int improvements_ = 0;
    int failures_ = 0;
    int n_ = 0;  // index of the newest sample
    // Zero beyond the newest sample until it is reached: the exhaustion
    // test may look one place past n.
    std::array<double, SAMPLE_COUNT> samples_{};
};

}  // namespace

LimitResult find_limit(ToolContext& workbench, SampledFunction function, double a, LimitKind kind,
                       double& variable, double& result) {
    return LimitSearch(workbench, function, a, kind, variable, result).run();
}

LimitKind limit_kind_of_point(std::string_view linear_text) {
    if (linear_text.empty()) return LimitKind::TwoSided;
    const char last = linear_text.back();
    const char before = linear_text.size() > 1 ? linear_text[linear_text.size() - 2] : '\0';
    if (last == '0') {
        if (before == '+') return LimitKind::FromTheRight;
        if (before == '-') return LimitKind::FromTheLeft;
        return LimitKind::TwoSided;
    }
    if (last == static_cast<char>(INFINITY_SIGN)) {
        if (linear_text.size() == 1) return LimitKind::Infinity;
        return before == '+' ? LimitKind::PlusInfinity : LimitKind::MinusInfinity;
    }
    return LimitKind::TwoSided;
}

}  // namespace workbench
