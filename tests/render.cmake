# The text-fit audit measures the recorded texts with the engine's own font layout, whose
# header lives under engine/src.
if(TARGET quillfern_render_tests)
  target_include_directories(quillfern_render_tests PRIVATE ${CMAKE_SOURCE_DIR}/engine/src)
endif()
