# Engine benchmarks: the batcher's CPU cost (Google Benchmark) and a frame-rate run of the
# real SDL + OpenGL backend with many moving sprites.
add_executable(batcher_bench ${CMAKE_CURRENT_SOURCE_DIR}/BatcherBench.cpp)
target_include_directories(batcher_bench PRIVATE ${CMAKE_SOURCE_DIR}/engine/src)
target_link_libraries(batcher_bench PRIVATE kelvo_common benchmark::benchmark quillfern_warnings)

if(TARGET kelvo_sdl)
  add_executable(sprite_bench ${CMAKE_CURRENT_SOURCE_DIR}/SpriteBench.cpp)
  target_link_libraries(sprite_bench PRIVATE kelvo_sdl quillfern_warnings)
endif()
