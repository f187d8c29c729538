# SPDX-License-Identifier: GPL-3.0-or-later
#
# The message catalogues. Each .ts is made by lupdate from the files its
# catalogue lists, and lupdate drops every message of a file that is not
# listed (-no-obsolete): a file with tr() or translate() calls left out of
# the list would lose its Catalan and Spanish texts at the next update. So
# each catalogue also names the folders it covers, and a file there with
# such calls that is not in its list stops the configure and the build.
#
# veltrano_add_catalogue(<target> DIRECTORIES <folders...>
#                        TS_FILES <.ts...> SOURCES <files...>
#                        [RESOURCE_PREFIX <prefix>] [LUPDATE_OPTIONS <options...>])
# Relative paths are taken from the calling CMakeLists.txt's folder.

if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.22)
endif()

get_filename_component(veltrano_catalogue_root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

# What makes a file hold messages: in C++, a tr() or translate() call or a
# no-op marker; in a .ui form, a string that is not marked notr.
set(veltrano_code_message_pattern
    "(^|[^A-Za-z0-9_])(tr|translate)[ \t]*\\(|QT_TR_NOOP|QT_TRANSLATE_NOOP")
set(veltrano_form_message_pattern "<string(>| comment=| extracomment=)")

# Sets `out` to the files under `folders` that hold messages and are not in
# `listed` (absolute paths).
function(veltrano_unlisted_message_files out listed folders)
  set(unlisted)
  foreach(folder IN LISTS folders)
    file(GLOB_RECURSE candidates "${folder}/*.cpp" "${folder}/*.h" "${folder}/*.ui")
    foreach(file IN LISTS candidates)
      if(file IN_LIST listed)
        continue()
      endif()
      if(file MATCHES "\\.ui$")
        set(pattern "${veltrano_form_message_pattern}")
      else()
        set(pattern "${veltrano_code_message_pattern}")
      endif()
      file(STRINGS "${file}" hits REGEX "${pattern}" LIMIT_COUNT 1)
      if(hits)
        file(RELATIVE_PATH shown "${veltrano_catalogue_root}" "${file}")
        list(APPEND unlisted "${shown}")
      endif()
    endforeach()
  endforeach()
  set(${out} "${unlisted}" PARENT_SCOPE)
endfunction()

function(veltrano_report_unlisted catalogue unlisted where)
  if(unlisted)
    list(JOIN unlisted "\n  " files)
    message(FATAL_ERROR
      "These files have translated messages but are not in the SOURCES of the catalogue "
      "${catalogue} (${where}); lupdate would drop their messages from the .ts files:\n"
      "  ${files}\nAdd them to that list.")
  endif()
endfunction()

function(veltrano_add_catalogue target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "RESOURCE_PREFIX"
                        "DIRECTORIES;TS_FILES;SOURCES;LUPDATE_OPTIONS")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "veltrano_add_catalogue: unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  set(listed)
  foreach(file IN LISTS arg_SOURCES)
    get_filename_component(absolute "${file}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    list(APPEND listed "${absolute}")
  endforeach()
  set(folders)
  set(watched)
  foreach(folder IN LISTS arg_DIRECTORIES)
    get_filename_component(absolute "${folder}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    list(APPEND folders "${absolute}")
    # A new file in one of the folders runs the configure, and so this check, again.
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${absolute}/*.cpp" "${absolute}/*.h" "${absolute}/*.ui")
    list(APPEND watched ${found})
  endforeach()
  set(where "${CMAKE_CURRENT_LIST_FILE}")
  veltrano_unlisted_message_files(unlisted "${listed}" "${folders}")
  veltrano_report_unlisted(${target} "${unlisted}" "${where}")

  # A tr() call added later to a file already there is caught by the build:
  # the check runs again whenever one of the files changes.
  set(stamp "${CMAKE_CURRENT_BINARY_DIR}/${target}_catalogue_sources.stamp")
  string(REPLACE ";" "|" listed_arg "${listed}")
  string(REPLACE ";" "|" folders_arg "${folders}")
  add_custom_command(OUTPUT "${stamp}"
    COMMAND ${CMAKE_COMMAND} "-DCATALOGUE=${target}" "-DLISTED=${listed_arg}"
            "-DFOLDERS=${folders_arg}" "-DWHERE=${where}"
            -P "${PROJECT_SOURCE_DIR}/cmake/Translations.cmake"
    COMMAND ${CMAKE_COMMAND} -E touch "${stamp}"
    DEPENDS ${watched} "${PROJECT_SOURCE_DIR}/cmake/Translations.cmake"
    COMMENT "Checking that the catalogue ${target} lists every file with messages"
    VERBATIM)
  add_custom_target(${target}_catalogue_sources DEPENDS "${stamp}")
  add_dependencies(${target} ${target}_catalogue_sources)

  set(options)
  if(arg_RESOURCE_PREFIX)
    list(APPEND options RESOURCE_PREFIX ${arg_RESOURCE_PREFIX})
  endif()
  if(arg_LUPDATE_OPTIONS)
    list(APPEND options LUPDATE_OPTIONS ${arg_LUPDATE_OPTIONS})
  endif()
  qt_add_translations(${target} TS_FILES ${arg_TS_FILES} SOURCES ${listed} ${options})
endfunction()

# Run by the build (cmake -P) with the lists of one catalogue.
if(CMAKE_SCRIPT_MODE_FILE AND CATALOGUE)
  string(REPLACE "|" ";" listed "${LISTED}")
  string(REPLACE "|" ";" folders "${FOLDERS}")
  veltrano_unlisted_message_files(unlisted "${listed}" "${folders}")
  veltrano_report_unlisted(${CATALOGUE} "${unlisted}" "${WHERE}")
endif()
