# The real game on a virtual display (Xvfb) with the largest image the engine takes among its
# assets, its peak memory held against the same game with its own images. Labelled "xvfb": it
# needs Xvfb, xdotool and ImageMagick.
if(TARGET quillfern_e2e_support)
  add_executable(quillfern_texture_memory_tests ${CMAKE_CURRENT_SOURCE_DIR}/texture_memory/TextureMemoryTest.cpp)
  target_link_libraries(quillfern_texture_memory_tests PRIVATE quillfern_e2e_support quillfern_test_support
                                                                quillfern_warnings)
  target_compile_definitions(quillfern_texture_memory_tests PRIVATE QUILLFERN_BINARY="$<TARGET_FILE:quillfern>")
  add_dependencies(quillfern_texture_memory_tests quillfern)
  gtest_discover_tests(quillfern_texture_memory_tests WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} DISCOVERY_TIMEOUT 60
                       PROPERTIES LABELS xvfb TIMEOUT 180)
endif()
