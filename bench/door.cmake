zor_benchmark(bench_door SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_door.cpp LIBS zor_model)
