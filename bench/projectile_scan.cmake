# The shots' enemy scan (Google Benchmark): the game's projectile step, which asks a grid which
# enemies are near, beside the plain walk of the tests' reference, on layouts that suit the grid
# and on layouts that defeat it.
add_executable(projectile_scan ${CMAKE_CURRENT_SOURCE_DIR}/projectile_scan.cpp)
target_include_directories(projectile_scan PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(projectile_scan PRIVATE quillfern_game kelvo_headless benchmark::benchmark quillfern_warnings)
