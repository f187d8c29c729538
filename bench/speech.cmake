# The speech binding's benchmark program, run by bench/speech.sh.
add_executable(speech_bench ${CMAKE_CURRENT_LIST_DIR}/speechbench.cpp)
target_link_libraries(speech_bench PRIVATE veltrano_speech Qt6::Core PkgConfig::PULSE)
