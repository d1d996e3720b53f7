# Every target of the project calls zor_warnings() so the flags stay in one place.
# It also enrols the target for the shared precompiled headers (Precompile.cmake).
function(zor_warnings target)
  set_property(GLOBAL APPEND PROPERTY ZOR_PCH_TARGETS ${target})
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local
    -Wnon-virtual-dtor -Woverloaded-virtual -Wimplicit-fallthrough)
  if(ZOR_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# A GoogleTest program:
#   zor_test(name SOURCES sources... LIBS libs... [MAIN gui|widgets] [TIMEOUT seconds])
# MAIN takes the main that makes Qt's application object first; without it, the
# plain one. Each gives the program a home of its own (tests/support).
function(zor_test name)
  cmake_parse_arguments(ZT "" "TIMEOUT;MAIN" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ZT_SOURCES})
  zor_warnings(${name})
  if(ZT_MAIN)
    set(main zor_test_main_${ZT_MAIN})
  else()
    set(main zor_test_main_plain)
  endif()
  target_link_libraries(${name} PRIVATE ${ZT_LIBS} zor_test_support ${main} GTest::gtest)
  set(timeout)
  if(ZT_TIMEOUT)
    set(timeout TIMEOUT ${ZT_TIMEOUT})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${timeout})
endfunction()
