# The core's start-up tests run the game binary as a child process from a scratch folder and
# count live textures in the engine's image table, whose header lives under engine/src.
if(TARGET quillfern_core_tests)
  add_dependencies(quillfern_core_tests quillfern)
  target_compile_definitions(quillfern_core_tests PRIVATE QUILLFERN_BINARY="$<TARGET_FILE:quillfern>")
  target_include_directories(quillfern_core_tests PRIVATE ${CMAKE_SOURCE_DIR}/engine/src)
  # The projectile step's differential test compares whole game states as the digest guard does.
  target_sources(quillfern_core_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/digest/StateDigest.cpp)
endif()
