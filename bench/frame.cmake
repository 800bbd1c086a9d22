# The game's frame on the real backend beside a bare clear-and-swap window (run it through
# compare_frame.sh, which starts a virtual display).
if(TARGET kelvo_sdl)
  find_package(SDL2 REQUIRED)
  find_package(OpenGL REQUIRED)
  add_executable(frame_bench ${CMAKE_CURRENT_SOURCE_DIR}/frame_bench.cpp)
  target_include_directories(frame_bench PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(frame_bench PRIVATE quillfern_game kelvo_sdl SDL2::SDL2 OpenGL::GL quillfern_warnings)
endif()
