veltrano_add_test(tst_aboutbox
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_aboutbox.cpp
  LIBS veltrano_ui)
