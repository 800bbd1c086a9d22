# The SDL backend's end-to-end test: a probe program drawn on a virtual display (Xvfb),
# screenshotted and closed by a key press; and the renderer's pixel-identity test, which draws
# the game's scenes by both of its paths in a window of its own. Labelled "xvfb": they need Xvfb
# (and the end-to-end test xdotool).
if(TARGET kelvo_sdl)
  add_executable(kelvo_frame_probe ${CMAKE_CURRENT_SOURCE_DIR}/sdl/FrameProbe.cpp)
  target_link_libraries(kelvo_frame_probe PRIVATE kelvo_sdl quillfern_warnings)

  add_executable(kelvo_sdl_tests ${CMAKE_CURRENT_SOURCE_DIR}/sdl/EndToEndTest.cpp)
  target_include_directories(kelvo_sdl_tests PRIVATE ${CMAKE_SOURCE_DIR}/engine/src)
  target_link_libraries(kelvo_sdl_tests PRIVATE quillfern_test_support quillfern_desktop kelvo_common quillfern_warnings)
  target_compile_definitions(kelvo_sdl_tests PRIVATE KELVO_FRAME_PROBE="$<TARGET_FILE:kelvo_frame_probe>")
  add_dependencies(kelvo_sdl_tests kelvo_frame_probe)
  gtest_discover_tests(kelvo_sdl_tests WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} DISCOVERY_TIMEOUT 60
                       PROPERTIES LABELS xvfb TIMEOUT 120)

  find_package(SDL2 REQUIRED)
  add_executable(kelvo_pixel_tests ${CMAKE_CURRENT_SOURCE_DIR}/sdl/PixelIdentityTest.cpp)
  target_include_directories(kelvo_pixel_tests PRIVATE ${CMAKE_SOURCE_DIR}/engine/src)
  target_link_libraries(kelvo_pixel_tests PRIVATE quillfern_test_support quillfern_desktop quillfern_game kelvo_sdl SDL2::SDL2
                                                  quillfern_warnings)
  gtest_discover_tests(kelvo_pixel_tests WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} DISCOVERY_TIMEOUT 60
                       PROPERTIES LABELS xvfb TIMEOUT 300)
endif()
