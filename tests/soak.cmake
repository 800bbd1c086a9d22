# Whole nights played by a bot through the frame update, with invariant checks after every
# frame. The short soak (label soak) runs with the rest of the suite, also under the
# sanitizers; the long soak (label long) plays 200 seeds in both worlds and is left out of the
# regular runs: ctest -L long.
add_library(quillfern_soak_support STATIC ${CMAKE_CURRENT_SOURCE_DIR}/soak/Invariants.cpp
                                          ${CMAKE_CURRENT_SOURCE_DIR}/soak/SoakNight.cpp)
target_link_libraries(quillfern_soak_support PUBLIC quillfern_test_support quillfern_game kelvo_headless
                                             PRIVATE quillfern_warnings)

add_executable(quillfern_soak_tests ${CMAKE_CURRENT_SOURCE_DIR}/soak/SoakTest.cpp)
target_link_libraries(quillfern_soak_tests PRIVATE quillfern_soak_support quillfern_warnings)
gtest_discover_tests(quillfern_soak_tests WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                     PROPERTIES LABELS soak TIMEOUT 300)

add_executable(quillfern_long_soak_tests ${CMAKE_CURRENT_SOURCE_DIR}/soak/long/LongSoakTest.cpp)
target_link_libraries(quillfern_long_soak_tests PRIVATE quillfern_soak_support quillfern_warnings)
gtest_discover_tests(quillfern_long_soak_tests WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                     PROPERTIES LABELS long TIMEOUT 3600)
