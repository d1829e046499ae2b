# libFuzzer targets for the two loaders that take outside data: cursorFromXPM and the image
# path of loadTexture. libFuzzer comes with clang while the game builds with g++, so the
# targets are compiled here by clang++ from the sources they need. Each runs as a test for a
# bounded time over its seed corpus (tests/fuzz/corpus/<name>), and once more over every
# input of tests/fuzz/regressions/<name>, the inputs that once broke the loaders.
find_program(QUOLT_CLANGXX NAMES clang++ clang++-14)
if(NOT QUOLT_CLANGXX)
  message(STATUS "clang++ not found: the fuzz targets are not built")
  return()
endif()

set(QUOLT_FUZZ_SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz)
set(QUOLT_FUZZ_BINARY ${CMAKE_CURRENT_BINARY_DIR}/fuzz)
file(MAKE_DIRECTORY ${QUOLT_FUZZ_BINARY})

set(QUOLT_FUZZ_COMPILE_FLAGS
  -std=c++17 -g -O1 -fno-omit-frame-pointer
  -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
  -Wall -Wextra -Wpedantic -DNO_SDL_GLEXT -I${PROJECT_SOURCE_DIR}/src ${SDL12_CFLAGS})
if(QUOLT_WERROR)
  list(APPEND QUOLT_FUZZ_COMPILE_FLAGS -Werror)
endif()
set(QUOLT_FUZZ_LINK_LIBRARIES
  ${SDL12_LDFLAGS} ${OPENGL_opengl_LIBRARY} ${OPENGL_glx_LIBRARY} ${OPENGL_glu_LIBRARY})

# One object per source, with its header dependencies, so that an edit rebuilds what it must.
function(quolt_fuzz_object source object)
  add_custom_command(OUTPUT ${object}
    COMMAND ${QUOLT_CLANGXX} ${QUOLT_FUZZ_COMPILE_FLAGS} -MD -MF ${object}.d -c ${source} -o ${object}
    DEPENDS ${source}
    DEPFILE ${object}.d
    COMMENT "Compiling ${source} for fuzzing"
    COMMAND_EXPAND_LISTS VERBATIM)
endfunction()

quolt_fuzz_object(${PROJECT_SOURCE_DIR}/src/sdlglutils.cpp ${QUOLT_FUZZ_BINARY}/sdlglutils.o)
quolt_fuzz_object(${PROJECT_SOURCE_DIR}/src/platform/sdl/PictureReader.cpp ${QUOLT_FUZZ_BINARY}/PictureReader.o)
quolt_fuzz_object(${PROJECT_SOURCE_DIR}/src/PictureReader.cpp ${QUOLT_FUZZ_BINARY}/PictureReaderShared.o)

# The fuzzers close their window at exit, which unloads Mesa's software renderer before the
# leak check: preloaded (QUOLT_SWRAST_DRI, found in CMakeLists.txt) it stays mapped and its
# leftovers are named, as for the sanitized unit tests.
set(QUOLT_FUZZ_LAUNCHER)
if(QUOLT_SWRAST_DRI)
  set(QUOLT_FUZZ_LAUNCHER sh ${CMAKE_CURRENT_SOURCE_DIR}/support/preload-renderer.sh ${QUOLT_SWRAST_DRI})
endif()

set(QUOLT_FUZZERS)
foreach(name cursor texture)
  set(fuzzer ${QUOLT_FUZZ_BINARY}/${name}_fuzzer)
  quolt_fuzz_object(${QUOLT_FUZZ_SOURCE}/${name}_fuzzer.cpp ${fuzzer}.o)
  add_custom_command(OUTPUT ${fuzzer}
    COMMAND ${QUOLT_CLANGXX} -fsanitize=fuzzer,address,undefined ${fuzzer}.o
            ${QUOLT_FUZZ_BINARY}/sdlglutils.o ${QUOLT_FUZZ_BINARY}/PictureReader.o ${QUOLT_FUZZ_BINARY}/PictureReaderShared.o
            -o ${fuzzer} ${QUOLT_FUZZ_LINK_LIBRARIES}
    DEPENDS ${fuzzer}.o ${QUOLT_FUZZ_BINARY}/sdlglutils.o ${QUOLT_FUZZ_BINARY}/PictureReader.o
            ${QUOLT_FUZZ_BINARY}/PictureReaderShared.o
    COMMENT "Linking ${name}_fuzzer"
    COMMAND_EXPAND_LISTS VERBATIM)
  list(APPEND QUOLT_FUZZERS ${fuzzer})

  # New inputs the fuzzer finds stay in the build tree, and so does anything it breaks on.
  set(work ${QUOLT_FUZZ_BINARY}/${name})
  file(MAKE_DIRECTORY ${work}/corpus)
  set(environment
    "SDL_AUDIODRIVER=dummy"
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/scripts/lsan.supp:print_suppressions=0")
  add_test(NAME fuzz.${name}
    COMMAND ${QUOLT_FUZZ_LAUNCHER} ${fuzzer} -seed=1 -max_total_time=20 -runs=1000000 -timeout=30 -rss_limit_mb=4096
            -print_final_stats=1 -artifact_prefix=${work}/
            ${work}/corpus ${QUOLT_FUZZ_SOURCE}/corpus/${name})
  set_tests_properties(fuzz.${name} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT 120)
  # Given files rather than folders, libFuzzer runs each of them once and stops.
  file(GLOB regressions CONFIGURE_DEPENDS ${QUOLT_FUZZ_SOURCE}/regressions/${name}/*)
  if(regressions)
    add_test(NAME fuzz.${name}.regressions
      COMMAND ${QUOLT_FUZZ_LAUNCHER} ${fuzzer} -timeout=30 -artifact_prefix=${work}/ ${regressions})
    set_tests_properties(fuzz.${name}.regressions PROPERTIES
      ENVIRONMENT "${environment}" TIMEOUT 120)
  endif()
endforeach()
add_custom_target(quolt_fuzzers ALL DEPENDS ${QUOLT_FUZZERS})
