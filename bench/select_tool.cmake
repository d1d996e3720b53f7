zor_benchmark(bench_select_tool SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_select_tool.cpp LIBS zor_tools)
