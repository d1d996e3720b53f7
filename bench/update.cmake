zor_benchmark(bench_update SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_update.cpp
  ${PROJECT_SOURCE_DIR}/app/libraries/update/tests/UpdateTestServer.cpp LIBS zor_libraries)
target_include_directories(bench_update PRIVATE ${PROJECT_SOURCE_DIR}/app/libraries/update/tests)
