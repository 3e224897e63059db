// The keywords of C (to C23) and C++ (to C++23), and the names that the C
// standard library's headers declare or define, which C++ takes over and
// which a header's function must not take: a user's program that includes
// <stdio.h> beside a controller named printf would not build.
#include "export/c_header_names.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <iterator>
#include <map>

namespace {

// Decides whether a proposed name may serve as the function of a generated C header, and says in
// words why not. why_not_a_c_name runs a chain of tests and returns the reason of the first that
// fails, or an empty string. It searches this array for keywords and asks library_header about the
// standard library, which looks the name up in a map that library_names spells out from the
// compact table on the first call and that is kept from then on. The tests of form come first,
// since later ones rely on a non-empty ASCII name.
constexpr std::string_view keywords[] = {
    // C, to C23, with the spellings that begin with _.
    "auto", "break", "case", "char", "const", "continue", "default", "do", "double",
    "else", "enum", "extern", "float", "for", "goto", "if", "inline", "int", "long",
    "register", "restrict", "return", "short", "signed", "sizeof", "static", "struct",
    "switch", "typedef", "union", "unsigned", "void", "volatile", "while", "alignas",
    "alignof", "bool", "constexpr", "false", "nullptr", "static_assert", "thread_local",
    "true", "typeof", "typeof_unqual", "_Alignas", "_Alignof", "_Atomic", "_BitInt",
    "_Bool", "_Complex", "_Decimal128", "_Decimal32", "_Decimal64", "_Generic",
    "_Imaginary", "_Noreturn", "_Static_assert", "_Thread_local",
    // C++ besides, with its alternative operator names.
    "and", "and_eq", "asm", "bitand", "bitor", "catch", "char8_t", "char16_t",
    "char32_t", "class", "compl", "concept", "const_cast", "consteval", "constinit",
    "co_await", "co_return", "co_yield", "decltype", "delete", "dynamic_cast",
    "explicit", "export", "friend", "mutable", "namespace", "new", "noexcept", "not",
    "not_eq", "operator", "or", "or_eq", "private", "protected", "public",
    "reinterpret_cast", "requires", "static_cast", "template", "this", "throw", "try",
    "typeid", "typename", "using", "virtual", "wchar_t", "xor", "xor_eq"};

/// Names one header of the C standard library declares or defines, blank
/// separated; in each, # stands in turn for every one of `forms` (the float
/// and long double functions of <math.h>, the widths of <stdint.h>).
struct Library_Names {
    // Shown to the user as it stands in the reason for refusal, so it keeps its angle brackets. A
    // header may have several rows, one for each set of forms.
    std::string_view header;
    // Exactly one blank between names. Where the text is split over several literals, each piece
    // but the last must end in a blank, or the names on either side of the split fuse into one and
    // neither is found.
    std::string_view names;
    // Filled from the front: after the first slot, an empty one ends the list. The size is that of
    // the longest list, format_widths.
    std::array<std::string_view, 14> forms = {};
};

// The empty first form keeps the plain name: "acos#" gives acos, acosf and acosl.
constexpr std::array<std::string_view, 14> real_forms = {"", "f", "l"};
// No empty form here, as the bare name does not exist: "int#_t" gives int8_t to int64_t but not
// int_t.
constexpr std::array<std::string_view, 14> widths = {"8", "16", "32", "64"};
// Fills all 14 slots, so library_names ends this list by its size and not at an empty form. A
// longer list needs a larger array in Library_Names and in its sister lists.
constexpr std::array<std::string_view, 14> format_widths = {
    "8",       "16",    "32",     "64",     "LEAST8", "LEAST16", "LEAST32",
    "LEAST64", "FAST8", "FAST16", "FAST32", "FAST64", "MAX",     "PTR"};
// As with real_forms, the empty first form stands for the name without a suffix, here the
// type-generic macro: "stdc_bit_width#" gives stdc_bit_width, stdc_bit_width_uc and so on.
constexpr std::array<std::string_view, 14> bit_forms = {"",    "_uc", "_us",
                                                        "_ui", "_ul", "_ull"};

// A row whose names hold # must give its forms as the third member. Without them the # is merely
// dropped and one name is entered. Names in capitals are listed although a later test refuses
// capitals anyway, because the answer can then name the header, as for EOF.
constexpr Library_Names library[] = {
    {"<assert.h>", "assert NDEBUG"},
    {"<complex.h>",
     "cabs# cacos# cacosh# carg# casin# casinh# catan# catanh# ccos# ccosh# "
     "cexp# cimag# clog# conj# cpow# cproj# creal# csin# csinh# csqrt# ctan# "
     "ctanh#",
     real_forms},
    {"<complex.h>", "complex imaginary I _Complex_I _Imaginary_I CMPLX CMPLXF CMPLXL"},
    {"<ctype.h>",
     "isalnum isalpha isblank iscntrl isdigit isgraph islower isprint ispunct "
     "isspace isupper isxdigit tolower toupper"},
    {"<errno.h>", "errno EDOM EILSEQ ERANGE"},
    {"<fenv.h>",
     "fenv_t fexcept_t femode_t feclearexcept fegetexceptflag feraiseexcept "
     "fesetexcept fesetexceptflag fetestexceptflag fetestexcept fegetmode "
     "fegetround fe_dec_getround fe_dec_setround fesetmode fesetround fegetenv "
     "feholdexcept fesetenv feupdateenv FE_DIVBYZERO FE_INEXACT FE_INVALID "
     "FE_OVERFLOW FE_UNDERFLOW FE_ALL_EXCEPT FE_DOWNWARD FE_TONEAREST "
     "FE_TONEARESTFROMZERO FE_TOWARDZERO FE_UPWARD FE_DFL_ENV FE_DFL_MODE "
     "FE_SNANS_ALWAYS_SIGNAL"},
    {"<float.h>", "FLT_RADIX FLT_ROUNDS FLT_EVAL_METHOD DECIMAL_DIG"},
    {"<float.h>",
     "#_DIG #_MANT_DIG #_EPSILON #_MAX #_MIN #_MAX_EXP #_MIN_EXP #_MAX_10_EXP "
     "#_MIN_10_EXP #_TRUE_MIN #_DECIMAL_DIG #_HAS_SUBNORM #_NORM_MAX "
     "#_IS_IEC_60559 #_SNAN",
     {"FLT", "DBL", "LDBL"}},
    {"<inttypes.h>",
     "imaxdiv_t imaxabs imaxdiv strtoimax strtoumax wcstoimax wcstoumax"},
    {"<inttypes.h>",
     "PRId# PRIi# PRIo# PRIu# PRIx# PRIX# PRIb# PRIB# SCNd# SCNi# SCNo# SCNu# "
     "SCNx# SCNb#",
     format_widths},
    {"<limits.h>",
     "CHAR_BIT MB_LEN_MAX BOOL_MAX BOOL_WIDTH BITINT_MAXWIDTH #_MIN #_MAX #_WIDTH",
     {"CHAR", "SCHAR", "UCHAR", "SHRT", "USHRT", "INT", "UINT", "LONG", "ULONG",
      "LLONG", "ULLONG"}},
    {"<locale.h>", "lconv setlocale localeconv LC_ALL LC_COLLATE LC_CTYPE LC_MONETARY "
                   "LC_NUMERIC LC_TIME"},
    {"<math.h>",
     "acos# asin# atan# atan2# cos# sin# tan# acosh# asinh# atanh# cosh# sinh# "
     "tanh# exp# exp2# expm1# frexp# ilogb# ldexp# log# log10# log1p# log2# "
     "logb# modf# scalbn# scalbln# cbrt# fabs# hypot# pow# sqrt# erf# erfc# "
     "lgamma# tgamma# ceil# floor# nearbyint# rint# lrint# llrint# round# "
     "lround# llround# trunc# fmod# remainder# remquo# copysign# nan# "
     "nextafter# nexttoward# fdim# fmax# fmin# fma# acospi# asinpi# atanpi# "
     "atan2pi# cospi# sinpi# tanpi# exp10# exp10m1# exp2m1# log10p1# log2p1# "
     "logp1# compoundn# pown# powr# rootn# rsqrt# roundeven# fromfp# ufromfp# "
     "fromfpx# ufromfpx# fmaximum# fminimum# fmaximum_mag# fminimum_mag# "
     "fmaximum_num# fminimum_num# fmaximum_mag_num# fminimum_mag_num# nextup# "
     "nextdown# canonicalize# llogb# totalorder# totalordermag# getpayload# "
     "setpayload# setpayloadsig#",
     real_forms},
    {"<math.h>",
     "INFINITY NAN float_t double_t fpclassify isfinite isinf isnan isnormal signbit "
     "iscanonical issignaling issubnormal iszero iseqsig isgreater "
     "isgreaterequal isless islessequal islessgreater isunordered "
     "math_errhandling fadd faddl daddl fsub fsubl dsubl fmul fmull dmull fdiv "
     "fdivl ddivl ffma ffmal dfmal fsqrt fsqrtl dsqrtl HUGE_VAL HUGE_VALF "
     "HUGE_VALL FP_INFINITE FP_NAN FP_NORMAL FP_SUBNORMAL FP_ZERO FP_FAST_FMA "
     "FP_FAST_FMAF FP_FAST_FMAL FP_ILOGB0 FP_ILOGBNAN FP_LLOGB0 FP_LLOGBNAN "
     "FP_INT_UPWARD FP_INT_DOWNWARD FP_INT_TOWARDZERO FP_INT_TONEARESTFROMZERO "
     "FP_INT_TONEAREST MATH_ERRNO MATH_ERREXCEPT"},
    {"<setjmp.h>", "jmp_buf setjmp longjmp"},
    {"<signal.h>",
     "sig_atomic_t signal raise SIG_DFL SIG_ERR SIG_IGN SIGABRT SIGFPE SIGILL "
     "SIGINT SIGSEGV SIGTERM"},
    {"<stdarg.h>", "va_list va_arg va_copy va_end va_start"},
    {"<stdatomic.h>",
     "atomic_flag atomic_bool atomic_char atomic_schar atomic_uchar atomic_short "
     "atomic_ushort atomic_int atomic_uint atomic_long atomic_ulong atomic_llong "
     "atomic_ullong atomic_char8_t atomic_char16_t atomic_char32_t atomic_wchar_t "
     "atomic_int_least8_t atomic_uint_least8_t atomic_int_least16_t "
     "atomic_uint_least16_t atomic_int_least32_t atomic_uint_least32_t "
     "atomic_int_least64_t atomic_uint_least64_t atomic_int_fast8_t "
     "atomic_uint_fast8_t atomic_int_fast16_t atomic_uint_fast16_t "
     "atomic_int_fast32_t atomic_uint_fast32_t atomic_int_fast64_t "
     "atomic_uint_fast64_t atomic_intptr_t atomic_uintptr_t atomic_size_t "
     "atomic_ptrdiff_t atomic_intmax_t atomic_uintmax_t memory_order "
     "memory_order_relaxed memory_order_consume memory_order_acquire "
     "memory_order_release memory_order_acq_rel memory_order_seq_cst "
     "kill_dependency atomic_init atomic_thread_fence atomic_signal_fence "
     "atomic_is_lock_free atomic_store atomic_store_explicit atomic_load "
     "atomic_load_explicit atomic_exchange atomic_exchange_explicit "
     "atomic_compare_exchange_strong atomic_compare_exchange_strong_explicit "
     "atomic_compare_exchange_weak atomic_compare_exchange_weak_explicit "
     "atomic_fetch_add atomic_fetch_add_explicit atomic_fetch_sub "
     "atomic_fetch_sub_explicit atomic_fetch_or atomic_fetch_or_explicit "
     "atomic_fetch_xor atomic_fetch_xor_explicit atomic_fetch_and "
     "atomic_fetch_and_explicit atomic_flag_test_and_set "
     "atomic_flag_test_and_set_explicit atomic_flag_clear "
     "atomic_flag_clear_explicit ATOMIC_FLAG_INIT ATOMIC_VAR_INIT "
     "ATOMIC_BOOL_LOCK_FREE ATOMIC_CHAR_LOCK_FREE ATOMIC_CHAR8_T_LOCK_FREE "
     "ATOMIC_CHAR16_T_LOCK_FREE ATOMIC_CHAR32_T_LOCK_FREE "
     "ATOMIC_WCHAR_T_LOCK_FREE ATOMIC_SHORT_LOCK_FREE ATOMIC_INT_LOCK_FREE "
     "ATOMIC_LONG_LOCK_FREE ATOMIC_LLONG_LOCK_FREE ATOMIC_POINTER_LOCK_FREE"},
    {"<stdbit.h>",
     "stdc_leading_zeros# stdc_leading_ones# stdc_trailing_zeros# "
     "stdc_trailing_ones# stdc_first_leading_zero# stdc_first_leading_one# "
     "stdc_first_trailing_zero# stdc_first_trailing_one# stdc_count_zeros# "
     "stdc_count_ones# stdc_has_single_bit# stdc_bit_width# stdc_bit_floor# "
     "stdc_bit_ceil#",
     bit_forms},
    {"<stdckdint.h>", "ckd_add ckd_sub ckd_mul"},
    {"<stddef.h>",
     "ptrdiff_t size_t max_align_t wchar_t nullptr_t offsetof unreachable NULL"},
    {"<stdint.h>",
     "int#_t uint#_t int_least#_t uint_least#_t int_fast#_t uint_fast#_t INT#_MIN "
     "INT#_MAX INT#_WIDTH UINT#_MAX UINT#_WIDTH INT_LEAST#_MIN INT_LEAST#_MAX "
     "INT_LEAST#_WIDTH UINT_LEAST#_MAX UINT_LEAST#_WIDTH INT_FAST#_MIN "
     "INT_FAST#_MAX INT_FAST#_WIDTH UINT_FAST#_MAX UINT_FAST#_WIDTH INT#_C "
     "UINT#_C",
     widths},
    {"<stdint.h>",
     "intptr_t uintptr_t intmax_t uintmax_t INTPTR_MIN INTPTR_MAX INTPTR_WIDTH "
     "UINTPTR_MAX UINTPTR_WIDTH INTMAX_MIN INTMAX_MAX INTMAX_WIDTH UINTMAX_MAX "
     "UINTMAX_WIDTH INTMAX_C UINTMAX_C PTRDIFF_MIN PTRDIFF_MAX PTRDIFF_WIDTH "
     "SIG_ATOMIC_MIN SIG_ATOMIC_MAX SIG_ATOMIC_WIDTH SIZE_MAX SIZE_WIDTH "
     "WCHAR_MIN WCHAR_MAX WCHAR_WIDTH WINT_MIN WINT_MAX WINT_WIDTH"},
    {"<stdio.h>",
     "FILE fpos_t remove rename tmpfile tmpnam fclose fflush fopen freopen setbuf "
     "setvbuf fprintf fscanf printf scanf snprintf sprintf sscanf vfprintf "
     "vfscanf vprintf vscanf vsnprintf vsprintf vsscanf fgetc fgets fputc fputs "
     "getc getchar gets putc putchar puts ungetc fread fwrite fgetpos fseek "
     "fsetpos ftell rewind clearerr feof ferror perror stdin stdout stderr "
     "BUFSIZ EOF FILENAME_MAX FOPEN_MAX L_tmpnam SEEK_CUR SEEK_END SEEK_SET "
     "TMP_MAX"},
    {"<stdlib.h>",
     "div_t ldiv_t lldiv_t atof atoi atol atoll strtod strtof strtold strtol "
     "strtoll strtoul strtoull strfromd strfromf strfroml rand srand "
     "aligned_alloc calloc free free_sized free_aligned_sized malloc realloc "
     "memalignment abort atexit at_quick_exit exit getenv quick_exit system "
     "bsearch qsort abs labs llabs div ldiv lldiv mblen mbtowc wctomb mbstowcs "
     "wcstombs EXIT_FAILURE EXIT_SUCCESS MB_CUR_MAX RAND_MAX"},
    {"<stdnoreturn.h>", "noreturn"},
    {"<string.h>",
     "memcpy memccpy memmove strcpy strncpy strdup strndup strcat strncat memcmp "
     "strcmp strcoll strncmp strxfrm memchr strchr strcspn strpbrk strrchr "
     "strspn strstr strtok memset memset_explicit strerror strlen"},
    {"<threads.h>",
     "once_flag call_once cnd_t thrd_t tss_t mtx_t tss_dtor_t thrd_start_t "
     "mtx_plain mtx_recursive mtx_timed thrd_timedout thrd_success thrd_busy "
     "thrd_error thrd_nomem cnd_broadcast cnd_destroy cnd_init cnd_signal "
     "cnd_timedwait cnd_wait mtx_destroy mtx_init mtx_lock mtx_timedlock "
     "mtx_trylock mtx_unlock thrd_create thrd_current thrd_detach thrd_equal "
     "thrd_exit thrd_join thrd_sleep thrd_yield tss_create tss_delete tss_get "
     "tss_set ONCE_FLAG_INIT TSS_DTOR_ITERATIONS"},
    {"<time.h>",
     "clock_t time_t tm timespec clock difftime mktime timegm time timespec_get "
     "timespec_getres asctime ctime gmtime gmtime_r localtime localtime_r "
     "strftime CLOCKS_PER_SEC TIME_UTC TIME_MONOTONIC TIME_ACTIVE "
     "TIME_THREAD_ACTIVE"},
    {"<uchar.h>", "mbstate_t mbrtoc8 c8rtomb mbrtoc16 c16rtomb mbrtoc32 c32rtomb"},
    {"<wchar.h>",
     "wint_t WEOF fwprintf fwscanf swprintf swscanf vfwprintf vfwscanf vswprintf "
     "vswscanf vwprintf vwscanf wprintf wscanf fgetwc fgetws fputwc fputws fwide "
     "getwc getwchar putwc putwchar ungetwc wcstod wcstof wcstold wcstol "
     "wcstoll wcstoul wcstoull wcscpy wcsncpy wmemcpy wmemmove wcscat wcsncat "
     "wcscmp wcscoll wcsncmp wcsxfrm wmemcmp wcschr wcscspn wcspbrk wcsrchr "
     "wcsspn wcsstr wcstok wmemchr wcslen wmemset wcsftime btowc wctob mbsinit "
     "mbrlen mbrtowc wcrtomb mbsrtowcs wcsrtombs"},
    {"<wctype.h>",
     "wctrans_t wctype_t iswalnum iswalpha iswblank iswcntrl iswdigit iswgraph "
     "iswlower iswprint iswpunct iswspace iswupper iswxdigit iswctype wctype "
     "towlower towupper towctrans wctrans"},
};

using Headers_By_Name = std::map<std::string, std::string_view, std::less<>>;

/// Each name of the library with its header, every form spelled out.
Headers_By_Name library_names() {
    // The keys are strings of their own, since the names with a form filled in exist nowhere else.
    // The headers are views of the literals in the table, which last as long as the program.
    Headers_By_Name all;
    for (const Library_Names& row : library) {
        // The step is taken inside the body, where the end of the current name is known.
        for (std::size_t at = 0; at < row.names.size();) {
            // find gives npos for the last name, which min turns into the length of the text. In
            // "errno EDOM EILSEQ ERANGE", 24 characters long, the first name runs from 0 to 5 and
            // the last from 18 to 24.
            const std::size_t end = std::min(row.names.find(' ', at), row.names.size());
            const std::string_view name = row.names.substr(at, end - at);
            // Steps over the blank before the name is dealt with, so that the continue below
            // cannot repeat the same name. After the last name this lies one past the size, which
            // ends the loop.
            at = end + 1;
            // Just the first # of a name is replaced, so a name in the table may hold no more than
            // one.
            const std::size_t mark = name.find('#');
            if (mark == std::string_view::npos) {
                // emplace leaves an existing entry alone: a name listed under two headers would be
                // reported with the one that comes first in the table.
                all.emplace(name, row.header);
                continue;
            }
            for (std::size_t form = 0; form < row.forms.size(); ++form) {
                // The first form may be "", the rest are not.
                if (form > 0 && row.forms[form].empty()) {
                    // Without this the unused slots would count as forms too, and "int#_t" with
                    // its four widths would also enter int_t, a name the library does not have,
                    // and so refuse it for no reason.
                    break;
                }
                // A fresh copy for each form, as replace changes the string in place and the next
                // form needs the # again. For "atan2#" the mark is 5, and the form "f" gives
                // atan2f.
                std::string spelled(name);
                all.emplace(spelled.replace(mark, 1, row.forms[form]), row.header);
            }
        }
    }
    return all;
}

/// The header of the C library that declares or defines `name`, or "".
std::string_view library_header(std::string_view name) {
    // Built on the first call and shared by later ones; C++ makes this initialisation happen once
    // even when threads race to it.
    static const Headers_By_Name names = library_names();
    // The map compares with std::less<>, so the view is looked up directly and no temporary string
    // is made.
    const auto found = names.find(name);
    // An empty view can stand for "not found" because no row of the table has an empty header.
    return found == names.end() ? std::string_view() : found->second;
}

} // namespace

// The order of the tests is part of the result: a name with several faults gets the reason of the
// earliest. The specific reasons, keyword and library, stand before the general ones on length,
// underscores and capitals, so _Bool is called a keyword and not just a name that starts with _.
std::string why_not_a_c_name(std::string_view name) {
    // The suffix is 22 characters and 41 + 22 is exactly 63, so there is no room left: raising
    // longest_c_name, or making a longer suffix, needs this sum done again.
    static_assert(longest_c_name + std::string_view("_DESIRED_POSITION_DDEF").size() <=
                      63,
                  "the longest name a header makes, within C99's 63 characters");
    // The cast matters: isalnum is undefined for a negative value, which a plain char may hold.
    const auto word_byte = [](char byte) {
        return std::isalnum(static_cast<unsigned char>(byte)) != 0 || byte == '_';
    };
    // isalnum in the "C" locale, which the programs keep: ASCII only.
    const bool ascii = std::all_of(name.begin(), name.end(), [](char byte) {
        // Where char is signed, a byte from 0x80 up is negative and would pass a plain comparison
        // with 0x80, hence the cast.
        return static_cast<unsigned char>(byte) < 0x80;
    });
    // The empty name needs its own test, as all_of is true of an empty range, and it must come
    // before front(), which is undefined there. A name such as 2nd_line is refused by the last
    // condition, since its bytes are all allowed ones.
    if (name.empty() || !ascii || !std::all_of(name.begin(), name.end(), word_byte) ||
        std::isdigit(static_cast<unsigned char>(name.front())) != 0) {
        return "a name is letters, digits and _, not starting with a digit";
    }
    // The comparison is exact in case: "Int" passes here and is stopped by the test for capitals.
    if (std::find(std::begin(keywords), std::end(keywords), name) !=
        std::end(keywords)) {
        return "it is a keyword of C or C++";
    }
    // Neither a keyword nor in the library table, so it needs a test of its own; the same goes for
    // std below.
    if (name == "main") {
        return "main is a program's own function";
    }
    if (name == "std") {
        return "it is the namespace of the C++ standard library";
    }
    // An empty header means the name was not found, and the tests go on.
    if (const std::string_view header = library_header(name); !header.empty()) {
        return "it is a name of the C and C++ standard library, in " +
               std::string(header);
    }
    // A name of 41 characters passes, one of 42 does not.
    if (name.size() > longest_c_name) {
        return "it is longer than " + std::to_string(longest_c_name) +
               " characters: C99 tells apart only the first 63 of the names the "
               "header makes from it";
    }
    if (name.front() == '_') {
        return "C and C++ reserve names that start with _";
    }
    // Catches a pair of underscores within the name; a single one at the end, which would form a
    // pair with what is added, is left to the next test.
    if (name.find("__") != std::string_view::npos) {
        return "C++ reserves names that hold __";
    }
    // With puck_ the macros would begin PUCK__ and so hold the reserved pair.
    if (name.back() == '_') {
        return "the header's names add _ and a word to it, which would make __";
    }
    // Macros are made from the name in capitals, so puck and Puck would both give macros that
    // begin PUCK_. Allowing lower case alone keeps two different names from sharing their macros.
    if (std::any_of(name.begin(), name.end(), [](char byte) {
            return std::isupper(static_cast<unsigned char>(byte)) != 0;
        })) {
        return "it must be in lower case: the header names the peaks with it in "
               "capitals";
    }
    // The empty string is the sign of acceptance, so each refusal above must return some text.
    return {};
}
