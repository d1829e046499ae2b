# The asset generator always writes the same bytes: it runs twice into fresh folders and every
# file of the two runs is compared.
#
# This file is also the comparison script itself: the test runs it with `cmake -P`.
if(CMAKE_SCRIPT_MODE_FILE)
  file(REMOVE_RECURSE ${WORK})
  foreach(run first second)
    file(MAKE_DIRECTORY ${WORK}/${run})
    execute_process(COMMAND ${ASSETGEN} ${WORK}/${run} RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "assetgen failed on its ${run} run: ${rc}")
    endif()
  endforeach()
  file(GLOB_RECURSE first_files RELATIVE ${WORK}/first ${WORK}/first/*)
  file(GLOB_RECURSE second_files RELATIVE ${WORK}/second ${WORK}/second/*)
  list(SORT first_files)
  list(SORT second_files)
  if(NOT first_files STREQUAL second_files)
    message(FATAL_ERROR "the two runs wrote different files:\n${first_files}\n${second_files}")
  endif()
  list(LENGTH first_files count)
  if(count LESS 42)
    message(FATAL_ERROR "only ${count} files written")
  endif()
  foreach(f ${first_files})
    file(SHA256 ${WORK}/first/${f} a)
    file(SHA256 ${WORK}/second/${f} b)
    if(NOT a STREQUAL b)
      message(FATAL_ERROR "${f} differs between two runs")
    endif()
  endforeach()
  file(REMOVE_RECURSE ${WORK})
  message(STATUS "${count} files identical over two runs")
  return()
endif()

add_test(NAME assets_deterministic
  COMMAND ${CMAKE_COMMAND} -DASSETGEN=$<TARGET_FILE:assetgen> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/assets_twice
          -P ${CMAKE_CURRENT_LIST_FILE})
# Two full runs of the generator: in the sanitizer build on two loaded cores they took more
# than 300 s. The limit only stops a generator that hangs.
set_tests_properties(assets_deterministic PROPERTIES TIMEOUT 1200)
# The asset checks read the generated files of this build tree (QUOLT_ASSETS_DIR overrides).
if(TARGET assets_test)
  add_dependencies(assets_test assets)
  target_compile_definitions(assets_test PRIVATE QUOLT_BUILD_DIR="${CMAKE_BINARY_DIR}")
  # The mix check decodes the music loops with the codec's own decoder.
  target_include_directories(assets_test PRIVATE ${MP3LAME_INCLUDE_DIR})
  target_link_libraries(assets_test PRIVATE ${MP3LAME_LIBRARY})
endif()
