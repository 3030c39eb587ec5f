// The elementary functions of the workbench's mathematics. The desktop and
// the browser build compile them from one source (musl's), so that a lesson
// shows the same digits and the same pixels in a window and in a page; the
// C libraries of the two differ in the last bit of many results, and
// unstable computations magnify that. Functions that IEEE arithmetic gives
// exactly (sqrt, fabs, floor, fmod, ...) stay the standard library's.
#pragma once

#if defined(WORKBENCH_SYSTEM_MATHS)
#include <cmath>
#endif

extern "C" {
double workbench_musl_sin(double);
double workbench_musl_cos(double);
double workbench_musl_tan(double);
double workbench_musl_asin(double);
double workbench_musl_acos(double);
double workbench_musl_atan(double);
double workbench_musl_exp(double);
double workbench_musl_log(double);
double workbench_musl_log10(double);
double workbench_musl_pow(double, double);
double workbench_musl_tgamma(double);
double workbench_musl_hypot(double, double);
}

namespace workbench::maths {

#if defined(WORKBENCH_SYSTEM_MATHS)
// A build configured without musl's source: the C library's own functions.
inline double sin(double x) { return std::sin(x); }
inline double cos(double x) { return std::cos(x); }
inline double tan(double x) { return std::tan(x); }
inline double asin(double x) { return std::asin(x); }
inline double acos(double x) { return std::acos(x); }
inline double atan(double x) { return std::atan(x); }
inline double exp(double x) { return std::exp(x); }
inline double log(double x) { return std::log(x); }
inline double log10(double x) { return std::log10(x); }
inline double pow(double x, double y) { return std::pow(x, y); }
inline double tgamma(double x) { return std::tgamma(x); }
inline double hypot(double x, double y) { return std::hypot(x, y); }
#else
inline double sin(double x) { return workbench_musl_sin(x); }
inline double cos(double x) { return workbench_musl_cos(x); }
inline double tan(double x) { return workbench_musl_tan(x); }
inline double asin(double x) { return workbench_musl_asin(x); }
inline double acos(double x) { return workbench_musl_acos(x); }
inline double atan(double x) { return workbench_musl_atan(x); }
inline double exp(double x) { return workbench_musl_exp(x); }
inline double log(double x) { return workbench_musl_log(x); }
inline double log10(double x) { return workbench_musl_log10(x); }
inline double pow(double x, double y) { return workbench_musl_pow(x, y); }
inline double tgamma(double x) { return workbench_musl_tgamma(x); }
inline double hypot(double x, double y) { return workbench_musl_hypot(x, y); }
#endif

}  // namespace workbench::maths
