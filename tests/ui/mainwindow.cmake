# Main window tests: real voices, real PulseAudio, files in temporary folders.
veltrano_add_test(tst_formprincipal
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_formprincipal.cpp
  LIBS veltrano_ui)
