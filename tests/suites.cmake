# GL tests of one suite run in one process, on one virtual display: starting the display, the
# sanitized executable and the GL driver, and the leak check at its end, cost about four and a half
# seconds of processor time a process, more than most of these tests take. Each test still builds
# its own window and world, and the tests of a suite run shuffled like the unit tests. A test keeps
# its own timeout inside the process (tests/PlazoPorPrueba.cpp names a test that passes it); the
# process's own is that timeout for each of the suite's test macros, and one more for the start.

# The GoogleTest filter pattern <pattern> (one, of names, '/', '.', '*' and '?') as a regular
# expression.
function(varnholt_gtest_pattern_regex out pattern)
  string(REPLACE "." "\\." regex "${pattern}")
  string(REPLACE "*" ".*" regex "${regex}")
  string(REPLACE "?" "." regex "${regex}")
  set(${out} "^${regex}$" PARENT_SCOPE)
endfunction()

# Adds a ctest test per test suite of executable <name>, read from its <sources>, that keeps a test
# outside the GoogleTest filter <apart> (the tests that run one process each); a suite all of whose
# tests are apart gets none. Test macros start their lines and name their suite on them, as
# everywhere in tests/; instantiations start theirs. Further arguments are properties of every test
# added.
function(varnholt_test_suites name sources apart timeout)
  set(suites)
  set(name_re "[A-Za-z0-9_]")
  string(REPLACE ":" ";" patterns "${apart}")
  foreach(src IN LISTS sources)
    file(READ ${src} text)
    string(REGEX MATCHALL "\n(TEST|TEST_F|TEST_P|TYPED_TEST)\\(" all "${text}")
    string(REGEX MATCHALL "\n(TEST|TEST_F|TEST_P|TYPED_TEST)\\(${name_re}+" macros "${text}")
    list(LENGTH all count_all)
    list(LENGTH macros count)
    if(NOT count EQUAL count_all)
      message(FATAL_ERROR "${src}: a test macro names no suite on its first line")
    endif()
    string(REGEX MATCHALL
           "\nINSTANTIATE_TEST_SUITE_P\\([ \n]*${name_re}*[ \n]*,[ \n]*${name_re}+"
           instances "${text}")
    # One name of a test of the suite, as GoogleTest makes it, to test against <apart>; a
    # parameterised suite's tests are named by its instantiations.
    foreach(macro IN LISTS macros instances)
      string(REGEX REPLACE "[ \n]" "" macro "${macro}")
      string(REGEX MATCH "^([A-Z_]+)\\((${name_re}*),?(${name_re}*)" macro "${macro}")
      if(CMAKE_MATCH_1 STREQUAL "INSTANTIATE_TEST_SUITE_P")
        set(suite ${CMAKE_MATCH_3})
        set(probe "${CMAKE_MATCH_2}/${suite}.x/0")
        if(CMAKE_MATCH_2 STREQUAL "")
          set(probe "${suite}.x/0")
        endif()
      else()
        set(suite ${CMAKE_MATCH_2})
        set(probe "${suite}.x")
        if(CMAKE_MATCH_1 STREQUAL "TEST_P")
          set(probe "")
        endif()
      endif()
      if(NOT suite IN_LIST suites)
        list(APPEND suites ${suite})
        set(macros_${suite} 0)
        set(kept_${suite} FALSE)
      endif()
      if(NOT CMAKE_MATCH_1 STREQUAL "INSTANTIATE_TEST_SUITE_P")
        math(EXPR macros_${suite} "${macros_${suite}} + 1")
      endif()
      if(probe)
        set(inside TRUE)
        foreach(pattern IN LISTS patterns)
          varnholt_gtest_pattern_regex(regex "${pattern}")
          if(probe MATCHES "${regex}")
            set(inside FALSE)
          endif()
        endforeach()
        if(inside)
          set(kept_${suite} TRUE)
        endif()
      endif()
    endforeach()
  endforeach()
  foreach(suite IN LISTS suites)
    if(NOT kept_${suite})
      continue()
    endif()
    set(filter "${suite}.*:*/${suite}.*")
    if(apart)
      set(filter "${filter}-${apart}")
    endif()
    math(EXPR whole "${timeout} * (${macros_${suite}} + 1)")
    add_test(NAME ${suite} COMMAND ${name} --gtest_filter=${filter})
    set_tests_properties(${suite} PROPERTIES TIMEOUT ${whole} ${ARGN}
        ENVIRONMENT "VARNHOLT_TEST_TIMEOUT=${timeout};\
GTEST_OUTPUT=xml:${VARNHOLT_TEST_RESULTS}/${name}-${suite}.xml")
  endforeach()
endfunction()
