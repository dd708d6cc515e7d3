# SPDX-License-Identifier: MIT
# The exhaustive search against the random fill, and the tiling count.
add_executable(exhaustive_bench ${CMAKE_CURRENT_LIST_DIR}/exhaustive_bench.cpp)
target_link_libraries(exhaustive_bench PRIVATE tiling_engine)
target_link_libraries(exhaustive_bench PRIVATE document)
target_compile_definitions(exhaustive_bench PRIVATE TILEAREA_SAMPLE_TIL="${PROJECT_SOURCE_DIR}/sample.til")
