zor_benchmark(bench_edit_service SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_edit_service.cpp LIBS zor_edit_service)
