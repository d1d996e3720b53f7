# Every target of the project calls zor_warnings() so the flags stay in one place.
function(zor_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local
    -Wnon-virtual-dtor -Woverloaded-virtual -Wimplicit-fallthrough)
  if(ZOR_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# A GoogleTest executable: zor_test(name SOURCES sources... LIBS libs... [TIMEOUT seconds])
function(zor_test name)
  cmake_parse_arguments(ZT "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ZT_SOURCES})
  zor_warnings(${name})
  target_link_libraries(${name} PRIVATE ${ZT_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE ZOR_FIXTURES_DIR="${ZOR_FIXTURES_DIR}")
  set(timeout)
  if(ZT_TIMEOUT)
    set(timeout TIMEOUT ${ZT_TIMEOUT})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${timeout})
endfunction()
