# Build-wide flags and the small helpers every folder uses.

add_compile_options(-Wall -Wextra)
set(ZV_PROGRAM_DIR ${CMAKE_BINARY_DIR}/program CACHE INTERNAL "assembled program directory")

if(ZV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(ZV_FUZZ)
  # Coverage for every library so the fuzzers see inside the decoders.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Adds `dir` (a folder with a CMakeLists.txt) unless its path relative to the
# source root matches ZV_EXCLUDE, a regular expression for building a subset.
set(ZV_EXCLUDE "" CACHE STRING "Regular expression of source folders to leave out")
function(zv_add_part dir)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${dir})
  if(IS_DIRECTORY ${dir} AND EXISTS ${dir}/CMakeLists.txt)
    if(ZV_EXCLUDE STREQUAL "" OR NOT rel MATCHES "${ZV_EXCLUDE}")
      add_subdirectory(${dir})
    endif()
  endif()
endfunction()

# zv_test(name SOURCES a.cpp b.cpp LIBS lib... [LABELS l...] [ENV K=V...])
function(zv_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name})
  # A temporary folder of its own, so tests running side by side never meet in
  # lock files or scratch files named after the product.
  set(tmp ${CMAKE_CURRENT_BINARY_DIR}/${name}.tmp)
  file(MAKE_DIRECTORY ${tmp})
  set_tests_properties(${name} PROPERTIES
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    ENVIRONMENT "ZV_SOURCE_DIR=${CMAKE_SOURCE_DIR};ZV_BINARY_DIR=${CMAKE_BINARY_DIR};ZV_PROGRAM_DIR=${ZV_PROGRAM_DIR};QT_QPA_PLATFORM=offscreen;TMPDIR=${tmp};${T_ENV}"
    TIMEOUT 300)
  if(T_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()

# zv_fuzz(name SOURCES f.cpp LIBS lib...): a libFuzzer target; with ZV_FUZZ on it
# also becomes a short bounded test run over its seed folder (if any).
function(zv_fuzz name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT ZV_FUZZ)
    return()
  endif()
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set(corpus ${CMAKE_CURRENT_BINARY_DIR}/${name}.corpus)
  file(MAKE_DIRECTORY ${corpus})
  set(seeds "")
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/seeds/${name})
    set(seeds ${CMAKE_CURRENT_SOURCE_DIR}/seeds/${name})
  endif()
  add_test(NAME ${name}_smoke COMMAND ${name} -max_total_time=20 -rss_limit_mb=2048 -timeout=10 ${corpus} ${seeds})
  set_tests_properties(${name}_smoke PROPERTIES LABELS fuzz TIMEOUT 120
    ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1")
endfunction()

# zv_bench(name SOURCES b.cpp LIBS lib...): a benchmark program; scripts/bench.sh runs
# every program in <build>/benches/.
function(zv_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/benches)
endfunction()
