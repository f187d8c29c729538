# The main window, its interface languages and help texts.
target_sources(veltrano_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/formprincipal.h
  ${CMAKE_CURRENT_LIST_DIR}/formprincipal.cpp
  ${CMAKE_CURRENT_LIST_DIR}/formprincipal.ui
  ${CMAKE_CURRENT_LIST_DIR}/messagebox.h
  ${CMAKE_CURRENT_LIST_DIR}/messagebox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/veltranoapplication.h
  ${CMAKE_CURRENT_LIST_DIR}/veltranoapplication.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mainwindow.qrc)
target_link_libraries(veltrano_ui PUBLIC
  veltrano_conversion veltrano_speech veltrano_platform Qt6::Widgets)

# The interface languages. The source texts are the window's Catalan captions;
# a new language is one more .ts file here and a help/help_<code>.txt.
# The conversion's messages are translated in the same files.
file(GLOB veltrano_conversion_sources ${CMAKE_CURRENT_LIST_DIR}/../conversion/*.cpp)
file(GLOB veltrano_speech_sources ${CMAKE_CURRENT_LIST_DIR}/../speech/*.cpp)
qt_add_translations(veltrano_ui
  TS_FILES
    ${CMAKE_CURRENT_LIST_DIR}/translations/veltrano_ca.ts
    ${CMAKE_CURRENT_LIST_DIR}/translations/veltrano_es.ts
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/formprincipal.ui
    ${CMAKE_CURRENT_LIST_DIR}/formprincipal.cpp
    ${veltrano_conversion_sources}
    ${veltrano_speech_sources}
  RESOURCE_PREFIX /i18n
  LUPDATE_OPTIONS -no-obsolete -locations none)
