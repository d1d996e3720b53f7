zor_benchmark(bench_control_document SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_control_document.cpp LIBS zor_control)
