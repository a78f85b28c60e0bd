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
    # `fuzzers` builds just these, for the short fuzzing run.
    if(NOT TARGET fuzzers)
      add_custom_target(fuzzers)
    endif()
    add_dependencies(fuzzers ${name})
    # The sources are already instrumented like every library (top CMakeLists); this links
    # libFuzzer's driver.
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    # After linking, nm proves that every library of ours in it is instrumented; the list of
    # libraries is known once every target exists.
    add_custom_command(TARGET ${name} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DTARGET=${name}
              "-DARCHIVES=$<GENEX_EVAL:$<TARGET_PROPERTY:${name},IXZ_LINKED_ARCHIVES>>"
              -P ${PROJECT_SOURCE_DIR}/cmake/check-fuzz-instrumentation.cmake
      VERBATIM)
    cmake_language(EVAL CODE
      "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL ixz_list_linked_archives [[${name}]])")
  else()
    target_link_libraries(${name} PRIVATE ixz_fuzz_replay)
    add_test(NAME ${name}.seeds COMMAND ${name} ${ARG_SEEDS})
  endif()
endfunction()

# The static libraries a target links, directly or through other libraries.
function(ixz_static_libraries_of target result)
  set(found "")
  set(pending ${target})
  while(pending)
    list(POP_FRONT pending current)
    get_target_property(direct ${current} LINK_LIBRARIES)
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    foreach(item IN LISTS direct interface)
      # A static library keeps its private dependencies as $<LINK_ONLY:name>.
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
      if(NOT TARGET ${item} OR item IN_LIST found)
        continue()
      endif()
      get_target_property(imported ${item} IMPORTED)
      get_target_property(type ${item} TYPE)
      if(NOT imported AND type STREQUAL "STATIC_LIBRARY")
        list(APPEND found ${item})
        list(APPEND pending ${item})
      endif()
    endforeach()
  endwhile()
  set(${result} ${found} PARENT_SCOPE)
endfunction()

# Records on a target the files of the static libraries of ours that it links.
function(ixz_list_linked_archives name)
  ixz_static_libraries_of(${name} libraries)
  set(archives "")
  foreach(library IN LISTS libraries)
    list(APPEND archives $<TARGET_FILE:${library}>)
  endforeach()
  set_target_properties(${name} PROPERTIES IXZ_LINKED_ARCHIVES "${archives}")
endfunction()
