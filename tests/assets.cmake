# The committed images must be exactly what the art generator draws from its sources.
add_executable(quillfern_asset_tests ${CMAKE_CURRENT_SOURCE_DIR}/assets/ArtReproductionTest.cpp)
target_link_libraries(quillfern_asset_tests PRIVATE quillfern_test_support quillfern_warnings)
target_compile_definitions(quillfern_asset_tests PRIVATE QUILLFERN_ARTGEN_PATH="$<TARGET_FILE:quillfern_artgen>")
add_dependencies(quillfern_asset_tests quillfern_artgen)
gtest_discover_tests(quillfern_asset_tests WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} DISCOVERY_TIMEOUT 60
                     PROPERTIES LABELS assets)
