zor_benchmark(bench_document SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_document.cpp LIBS zor_model)
