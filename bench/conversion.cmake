# The conversion benchmark's helper, run by bench/conversion.sh.
add_executable(conversion_bench ${CMAKE_CURRENT_LIST_DIR}/conversionbench.cpp)
target_link_libraries(conversion_bench PRIVATE veltrano_conversion Qt6::Core)
