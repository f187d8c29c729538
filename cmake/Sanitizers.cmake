# SPDX-License-Identifier: GPL-3.0-or-later
#
# VELTRANO_SANITIZE=ON builds everything with AddressSanitizer (leaks
# included) and UndefinedBehaviorSanitizer, in its own build folder. The first
# fault ends the program with a report, so a test cannot pass over one. The
# tests' environment points LeakSanitizer at cmake/lsan.supp, the place for
# leaks that lie entirely in system libraries.

option(VELTRANO_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(VELTRANO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  set(VELTRANO_SANITIZER_ENVIRONMENT
    "ASAN_OPTIONS=halt_on_error=1:detect_leaks=1"
    "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1"
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp:print_suppressions=0")
else()
  set(VELTRANO_SANITIZER_ENVIRONMENT)
endif()
