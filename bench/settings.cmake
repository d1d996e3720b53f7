zor_benchmark(bench_settings SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_settings.cpp LIBS zor_libraries)
