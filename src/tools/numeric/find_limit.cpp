#include "tools/numeric/find_limit.h"
#include "maths/elementary.h"

#include <array>
#include <cmath>
#include <optional>

namespace workbench::numeric {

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

Limit no_finite_limit(LimitResult code) { return Limit{code, 0, 0}; }

// One search: the points, the samples and what has been learnt from them.
class LimitSearch {
public:
    LimitSearch(const Function& f, double a, LimitKind kind, const LimitSettings& settings)
        : f_(f), settings_(settings), a_(a), kind_(kind) {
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

    Limit run() {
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
                // Two failures in a row: the values are both FAILED_SAMPLE.
                if (n_ <= 1) return final_code(LimitResult::None);
                n_ -= 2;
                return final_code(exhaustion());
            }
            if (difference <= 2 * settings_.precision) return found(CONVERGED_STEP);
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
                const double p = maths::pow(10.0, n_ - (FASTER_STEPS_FROM - 1));
                q_ = at_a_point(kind_) ? 0.1 / p : 10.0 * p;
                if (n_ >= LAST_SAMPLE) return final_code(exhaustion());
            }
        }
    }

private:
    // Samples f at the next point; true on failure.
    bool sample(double& out) {
        if (const std::optional<double> value = f_(a_ + h_)) {
            out = *value;
            return false;
        }
        out = FAILED_SAMPLE;
        return true;
    }

    // The newest value c and the one before it both beyond LARGE_VALUE: the
    // sign of the late samples tells +infinity from -infinity; mixed signs
    // are infinity, or no limit when the function oscillates (a
    // trigonometric function).
    std::optional<LimitResult> unbounded_growth(double c) const {
        const double previous = samples_[n_ - 1];
        if (!(std::fabs(c) > LARGE_VALUE && std::fabs(previous) >= LARGE_VALUE && previous != FAILED_SAMPLE))
            return std::nullopt;
        const int first = n_ / 3 + (n_ > 2 ? 1 : 0);
        bool negative = false, non_negative = false;
        for (int i = first; i <= n_; ++i) (samples_[i] < 0 ? negative : non_negative) = true;
        if (!negative) return LimitResult::PlusInfinity;
        if (!non_negative) return LimitResult::MinusInfinity;
        return settings_.trigonometric ? LimitResult::None : LimitResult::Infinity;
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
    Limit final_code(LimitResult code) const {
        if (improvements_ >= IMPROVEMENTS_FOR_LOOSE_CONVERGENCE) return found(LOOSE_STEP);
        return no_finite_limit(code);
    }

    // The answer is the value at the last improvement (the first value when
    // there was none).
    Limit found(double step) const { return Limit{LimitResult::Finite, samples_[best_index_], step}; }

    const Function& f_;
    const LimitSettings settings_;
    double a_;
    const LimitKind kind_;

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

Limit find_limit(const Function& f, double a, LimitKind kind, const LimitSettings& settings) {
    return LimitSearch(f, a, kind, settings).run();
}

}  // namespace workbench::numeric
