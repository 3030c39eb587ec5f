/* The <math.h> that musl's mathematics files see here: what they use of
   musl's own, over the compiler's builtins, without the C library's
   declarations of the same names. */
#ifndef WORKBENCH_MUSL_MATH_H
#define WORKBENCH_MUSL_MATH_H

#include <float.h>

/* Both builds evaluate doubles as doubles (FLT_EVAL_METHOD 0). */
typedef float float_t;
typedef double double_t;

#define NAN __builtin_nanf("")
#define INFINITY __builtin_inff()
#define HUGE_VAL __builtin_huge_val()
#define HUGE_VALF __builtin_huge_valf()

#define FP_NAN 0
#define FP_INFINITE 1
#define FP_ZERO 2
#define FP_SUBNORMAL 3
#define FP_NORMAL 4

#define fpclassify(x) __builtin_fpclassify(FP_NAN, FP_INFINITE, FP_NORMAL, FP_SUBNORMAL, FP_ZERO, x)
#define isinf(x) __builtin_isinf(x)
#define isnan(x) __builtin_isnan(x)
#define isfinite(x) __builtin_isfinite(x)
#define isnormal(x) __builtin_isnormal(x)
#define signbit(x) __builtin_signbit(x)

double sin(double);
double cos(double);
double tan(double);
double asin(double);
double acos(double);
double atan(double);
double exp(double);
double log(double);
double log10(double);
double pow(double, double);
double tgamma(double);
double hypot(double, double);

/* Exact in every C library: the system's. */
double sqrt(double);
double fabs(double);
double floor(double);
double scalbn(double, int);
float sqrtf(float);
float fabsf(float);
long double fabsl(long double);
long double sqrtl(long double);

#endif
