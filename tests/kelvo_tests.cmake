# The engine's tests also check its internal pieces (font, mixer, image decoding), whose
# headers live under engine/src.
if(TARGET kelvo_tests)
  target_include_directories(kelvo_tests PRIVATE ${CMAKE_SOURCE_DIR}/engine/src)
endif()
