# The whole game on a virtual display (Xvfb), played with real key presses through xdotool
# and checked on screenshots, and ended by failures of the display under it. Labelled "xvfb":
# it needs Xvfb, xdotool and ImageMagick. The screenshot tour that makes the README's pictures
# shares its helpers and is run by hand. The tests' own X connection (keys, frames drawn)
# needs Xlib and the Damage and XTest extensions.
if(TARGET quillfern)
  find_package(PNG REQUIRED)
  find_package(X11 REQUIRED)
  if(NOT X11_Xdamage_FOUND OR NOT X11_XTest_FOUND)
    message(FATAL_ERROR "the end-to-end tests need the Damage and XTest extensions' development files (Debian: libxdamage-dev libxtst-dev)")
  endif()
  add_library(quillfern_e2e_support STATIC
    ${CMAKE_CURRENT_SOURCE_DIR}/game_e2e/Desktop.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/game_e2e/WindowWatch.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/game_e2e/ScreenChecks.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/game_e2e/GameScreens.cpp)
  target_include_directories(quillfern_e2e_support PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/game_e2e
                                                   PRIVATE ${CMAKE_SOURCE_DIR}/engine/src)
  target_link_libraries(quillfern_e2e_support PUBLIC quillfern_desktop kelvo_common PNG::PNG
                                              PRIVATE X11::X11 X11::Xdamage X11::Xtst quillfern_warnings)

  add_executable(quillfern_e2e_tests ${CMAKE_CURRENT_SOURCE_DIR}/game_e2e/GameEndToEndTest.cpp
                                     ${CMAKE_CURRENT_SOURCE_DIR}/game_e2e/DisplayFailureTest.cpp)
  target_link_libraries(quillfern_e2e_tests PRIVATE quillfern_e2e_support quillfern_test_support quillfern_warnings)
  target_compile_definitions(quillfern_e2e_tests PRIVATE QUILLFERN_BINARY="$<TARGET_FILE:quillfern>")
  add_dependencies(quillfern_e2e_tests quillfern)
  gtest_discover_tests(quillfern_e2e_tests WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} DISCOVERY_TIMEOUT 60
                       PROPERTIES LABELS xvfb TIMEOUT 300)

  add_executable(quillfern_screenshot_tour ${CMAKE_CURRENT_SOURCE_DIR}/game_e2e/ScreenshotTour.cpp)
  target_link_libraries(quillfern_screenshot_tour PRIVATE quillfern_e2e_support quillfern_warnings)
endif()
