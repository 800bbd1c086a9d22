# The game at its peak load (Google Benchmark): a world step, the drawing into the headless
# recorder and the real batcher's submission of the recorded frame, on one core.
add_executable(peak_load ${CMAKE_CURRENT_SOURCE_DIR}/peak_load.cpp)
target_include_directories(peak_load PRIVATE ${CMAKE_SOURCE_DIR}/engine/src ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(peak_load PRIVATE quillfern_game kelvo_headless benchmark::benchmark quillfern_warnings)
