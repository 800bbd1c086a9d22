# The synthesis of the game's sound clips at start-up (Google Benchmark).
add_executable(clip_bench ${CMAKE_CURRENT_SOURCE_DIR}/ClipBench.cpp)
target_link_libraries(clip_bench PRIVATE kelvo_common benchmark::benchmark quillfern_warnings)
