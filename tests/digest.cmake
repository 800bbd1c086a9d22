# The state-digest guard (label digest): whole nights and crowd fights digested after every
# second of play and compared with the record in digest/state_digests.txt. Runs with the rest
# of the suite, also under the sanitizers.
add_executable(quillfern_digest_tests ${CMAKE_CURRENT_SOURCE_DIR}/digest/StateDigest.cpp
                                      ${CMAKE_CURRENT_SOURCE_DIR}/digest/StateDigestTest.cpp)
target_link_libraries(quillfern_digest_tests PRIVATE quillfern_soak_support quillfern_warnings)
target_compile_definitions(quillfern_digest_tests
                           PRIVATE QUILLFERN_DIGEST_FIXTURE="${CMAKE_CURRENT_SOURCE_DIR}/digest/state_digests.txt")
gtest_discover_tests(quillfern_digest_tests WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                     PROPERTIES LABELS digest TIMEOUT 300)
