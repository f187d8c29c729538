# SPDX-License-Identifier: GPL-3.0-or-later
#
# One warning set for all of our own code: every library, program and test
# links veltrano_warnings. Qt and the other libraries come in through imported
# targets, whose headers the compiler treats as system headers, so only our
# code is held to it. The ASCII casts are off so that every byte string that
# becomes text says which encoding it is in.

option(VELTRANO_WERROR "Treat compiler warnings in Veltrano's own code as errors" OFF)

add_library(veltrano_warnings INTERFACE)
target_compile_options(veltrano_warnings INTERFACE
  -Wall -Wextra -Wshadow -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual
  -Wformat=2 -Wundef
  $<$<BOOL:${VELTRANO_WERROR}>:-Werror>)
target_compile_definitions(veltrano_warnings INTERFACE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII)

# Tests and benchmarks: the same warnings, but their many literals of known
# Catalan and English text may become QStrings as UTF-8 without spelling it.
add_library(veltrano_test_warnings INTERFACE)
target_compile_options(veltrano_test_warnings INTERFACE
  -Wall -Wextra -Wshadow -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual
  -Wformat=2 -Wundef
  $<$<BOOL:${VELTRANO_WERROR}>:-Werror>)

# Fails (or, without VELTRANO_WERROR, warns) when a compiled target of ours
# does not link the warning set, so a new library or program cannot slip past it.
function(veltrano_check_warnings dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    # Qt's compiled-in resources are generated code.
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$"
       OR target MATCHES "_resources_[0-9]+$")
      continue()
    endif()
    get_target_property(libs ${target} LINK_LIBRARIES)
    if(NOT "veltrano_warnings" IN_LIST libs AND NOT "veltrano_test_warnings" IN_LIST libs)
      if(VELTRANO_WERROR)
        message(FATAL_ERROR "${target} does not link veltrano_warnings")
      else()
        message(WARNING "${target} does not link veltrano_warnings")
      endif()
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    veltrano_check_warnings(${subdir})
  endforeach()
endfunction()
