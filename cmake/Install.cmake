# SPDX-License-Identifier: GPL-3.0-or-later
#
# What `cmake --install` puts in place (and what the Debian package holds):
# both programs, the desktop entry, the MIME package, the icon in the sizes a
# desktop asks for, the man pages and the documents. The interface languages
# are compiled into the program as resources, so there are no .qm files here.

include(GNUInstallDirs)

set(VELTRANO_DIST_DIR ${PROJECT_SOURCE_DIR}/dist)
set(VELTRANO_ICON_SVG ${PROJECT_SOURCE_DIR}/src/platform/veltrano.svg)
set(VELTRANO_ICON_SIZES 16 32 48 64 128 256)

install(TARGETS veltrano veltrano-convert RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The shipped pronunciation rules: copied into the build tree where an
# installed program finds them (share/veltrano/pronunciation beside bin/), so
# the programs and tests run from the build tree use the same files.
# Listed, not globbed: a new language's file is added here.
set(veltrano_pronunciation_files
  ${PROJECT_SOURCE_DIR}/data/pronunciation/ca.tsv
  ${PROJECT_SOURCE_DIR}/data/pronunciation/es.tsv
  ${PROJECT_SOURCE_DIR}/data/pronunciation/en.tsv)
foreach(rules IN LISTS veltrano_pronunciation_files)
  get_filename_component(rules_name ${rules} NAME)
  configure_file(${rules} ${CMAKE_BINARY_DIR}/share/veltrano/pronunciation/${rules_name} COPYONLY)
endforeach()
install(FILES ${veltrano_pronunciation_files}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/veltrano/pronunciation)

install(FILES ${VELTRANO_DIST_DIR}/veltrano.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VELTRANO_DIST_DIR}/veltrano.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
# Batch scripts for Slurm clusters (see veltrano-convert(1)): copied and
# submitted from there.
install(PROGRAMS ${VELTRANO_DIST_DIR}/slurm/veltrano-array.sbatch
                 ${VELTRANO_DIST_DIR}/slurm/veltrano-parts.sbatch
        DESTINATION ${CMAKE_INSTALL_DATADIR}/veltrano/slurm)
# The watch folder as a systemd user service (see veltrano-convert(1)), where
# systemd looks for the units of packages ($XDG_DATA_DIRS/systemd/user).
# It names the converter by the prefix given at install time.
install(CODE "
  set(VELTRANO_CONVERT_PATH \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/veltrano-convert\")
  configure_file(\"${VELTRANO_DIST_DIR}/veltrano-watch@.service.in\"
                 \"${CMAKE_CURRENT_BINARY_DIR}/veltrano-watch@.service\" @ONLY)")
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/veltrano-watch@.service
        DESTINATION ${CMAKE_INSTALL_DATADIR}/systemd/user)

# The PNG sizes are drawn from the one SVG at build time, so they never drift
# from it.
find_program(RSVG_CONVERT rsvg-convert)
if(NOT RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert not found: run scripts/install-deps.sh (librsvg2-bin)")
endif()
set(veltrano_icon_pngs)
foreach(size IN LISTS VELTRANO_ICON_SIZES)
  set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/veltrano.png)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
    COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --keep-aspect-ratio
            --output ${png} ${VELTRANO_ICON_SVG}
    DEPENDS ${VELTRANO_ICON_SVG}
    COMMENT "Drawing the ${size}x${size} icon"
    VERBATIM)
  list(APPEND veltrano_icon_pngs ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${VELTRANO_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Man pages carry the version; installed compressed, as Debian wants them.
set(veltrano_man_pages)
foreach(page veltrano.1 veltrano-convert.1)
  configure_file(${VELTRANO_DIST_DIR}/man/${page} ${CMAKE_BINARY_DIR}/man/${page} @ONLY)
  set(gz ${CMAKE_BINARY_DIR}/man/${page}.gz)
  add_custom_command(
    OUTPUT ${gz}
    COMMAND gzip -9 -n -c ${CMAKE_BINARY_DIR}/man/${page} > ${gz}
    DEPENDS ${CMAKE_BINARY_DIR}/man/${page}
    COMMENT "Compressing the man page ${page}")
  list(APPEND veltrano_man_pages ${gz})
  install(FILES ${gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

add_custom_target(veltrano_install_files ALL DEPENDS ${veltrano_icon_pngs} ${veltrano_man_pages})

# The package's own name in lower case, as Debian spells /usr/share/doc/veltrano.
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
              ${VELTRANO_DIST_DIR}/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/veltrano)
