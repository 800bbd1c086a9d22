# The settings reader's fuzz target; needs clang's libFuzzer (configure with CXX=clang++).
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  add_executable(settings_reader_fuzz fuzz/SettingsReaderFuzz.cpp ${PROJECT_SOURCE_DIR}/src/settings/SettingsReader.cpp)
  target_include_directories(settings_reader_fuzz PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(settings_reader_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(settings_reader_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(settings_reader_fuzz PRIVATE quillfern_warnings)
  # New inputs go to a scratch folder in the build tree; the committed seeds stay as they are.
  set(FUZZ_WORK ${CMAKE_CURRENT_BINARY_DIR}/fuzz-work)
  add_test(NAME settings_reader_fuzz
           COMMAND sh -c "mkdir -p '${FUZZ_WORK}' && exec '$<TARGET_FILE:settings_reader_fuzz>' -max_total_time=20 -rss_limit_mb=1024 '${FUZZ_WORK}' '${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus'")
  set_tests_properties(settings_reader_fuzz PROPERTIES LABELS fuzz)
endif()
