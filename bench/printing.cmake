zor_benchmark(bench_printing SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_printing.cpp LIBS zor_view)
