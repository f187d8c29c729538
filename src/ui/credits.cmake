# The credits dialog, the working window and their artwork.
target_sources(veltrano_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/projectinfo.h
  ${CMAKE_CURRENT_LIST_DIR}/aboutbox.h
  ${CMAKE_CURRENT_LIST_DIR}/aboutbox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/aboutbox.ui
  ${CMAKE_CURRENT_LIST_DIR}/forminformacio.h
  ${CMAKE_CURRENT_LIST_DIR}/forminformacio.cpp
  ${CMAKE_CURRENT_LIST_DIR}/forminformacio.ui
  ${CMAKE_CURRENT_LIST_DIR}/credits.qrc)
