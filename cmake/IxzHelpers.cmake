# ixz_add_gtest(name [DESKTOP] SOURCES ... LIBS ...): a GoogleTest program registered with ctest.
# DESKTOP programs show windows or drive the pointer and keyboard of the one test display: each
# case runs in a process of its own, never beside another desktop test. Other programs run each
# case as a test natively; under Wine, where every process start costs a tenth of a second or
# more, the whole program is one test, run beside the desktop tests.
# Under Wine the cases are listed when ctest runs, not when the build runs.
function(ixz_add_gtest name)
  cmake_parse_arguments(ARG "DESKTOP" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main)
  if(CMAKE_CROSSCOMPILING AND NOT ARG_DESKTOP)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT 300)
    return()
  endif()
  set(desktop "")
  if(ARG_DESKTOP)
    set(desktop RESOURCE_LOCK desktop LABELS desktop)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                       PROPERTIES TIMEOUT 300 ${desktop})
endfunction()

# ixz_desktop_tests(test ...): tests that use the one test display, one at a time.
function(ixz_desktop_tests)
  set_tests_properties(${ARGN} PROPERTIES RESOURCE_LOCK desktop LABELS desktop)
endfunction()

# ixz_add_fuzz(name SOURCES ... LIBS ... SEEDS dir): a libFuzzer target when IXZ_FUZZ is on;
# otherwise the same entry point linked with a driver that replays the seed files, as a test.
function(ixz_add_fuzz name)
  cmake_parse_arguments(ARG "" "SEEDS" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  if(IXZ_FUZZ)
    # `fuzzers` builds just these, for the short fuzzing run, then checks once that every
    # library of ours is instrumented.
    if(NOT TARGET fuzzers)
      add_custom_target(fuzz_instrumentation
        COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DBUILD_DIR=${CMAKE_BINARY_DIR}
                -P ${PROJECT_SOURCE_DIR}/cmake/check-fuzz-instrumentation.cmake
        VERBATIM)
      add_custom_target(fuzzers)
      add_dependencies(fuzzers fuzz_instrumentation)
    endif()
    add_dependencies(fuzz_instrumentation ${name})
    # The sources are already instrumented like every library (top CMakeLists); this links
    # libFuzzer's driver.
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    target_link_libraries(${name} PRIVATE ixz_fuzz_replay)
    add_test(NAME ${name}.seeds COMMAND ${name} ${ARG_SEEDS})
  endif()
endfunction()
