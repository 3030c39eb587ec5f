/* Included before each of musl's mathematics files: its functions, public
   and internal, get names of their own, so that they never meet the C
   library's (glibc's on the desktop, emscripten's musl in the browser). */
#define hidden __attribute__((__visibility__("hidden")))

#define sin workbench_musl_sin
#define cos workbench_musl_cos
#define tan workbench_musl_tan
#define asin workbench_musl_asin
#define acos workbench_musl_acos
#define atan workbench_musl_atan
#define exp workbench_musl_exp
#define log workbench_musl_log
#define log10 workbench_musl_log10
#define pow workbench_musl_pow
#define tgamma workbench_musl_tgamma
#define hypot workbench_musl_hypot

#define __sin workbench_musl_kernel_sin
#define __cos workbench_musl_kernel_cos
#define __tan workbench_musl_kernel_tan
#define __rem_pio2 workbench_musl_rem_pio2
#define __rem_pio2_large workbench_musl_rem_pio2_large
#define __math_oflow workbench_musl_math_oflow
#define __math_uflow workbench_musl_math_uflow
#define __math_xflow workbench_musl_math_xflow
#define __math_invalid workbench_musl_math_invalid
#define __math_divzero workbench_musl_math_divzero
#define __exp_data workbench_musl_exp_data
#define __log_data workbench_musl_log_data
#define __pow_log_data workbench_musl_pow_log_data
