zor_benchmark(bench_dxf SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_dxf.cpp LIBS zor_dxf)
