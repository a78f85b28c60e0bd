# ixz_add_gtest(name SOURCES ... LIBS ...): a GoogleTest program registered with ctest.
# Under Wine the tests are listed when ctest runs, not when the build runs.
function(ixz_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                       PROPERTIES TIMEOUT 300)
endfunction()

# ixz_add_fuzz(name SOURCES ... LIBS ... SEEDS dir): a libFuzzer target when IXZ_FUZZ is on;
# otherwise the same entry point linked with a driver that replays the seed files, as a test.
function(ixz_add_fuzz name)
  cmake_parse_arguments(ARG "" "SEEDS" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  if(IXZ_FUZZ)
    # `fuzzers` builds just these, for the short fuzzing run.
    if(NOT TARGET fuzzers)
      add_custom_target(fuzzers)
    endif()
    add_dependencies(fuzzers ${name})
    # The sources are already instrumented like every library (top CMakeLists); this links
    # libFuzzer's driver.
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    target_link_libraries(${name} PRIVATE ixz_fuzz_replay)
    add_test(NAME ${name}.seeds COMMAND ${name} ${ARG_SEEDS})
  endif()
endfunction()
