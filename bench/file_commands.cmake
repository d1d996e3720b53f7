# The drawing program's DXF import, print preview, Check Circuit and PDF print
# on large drawings, through the real control library as the program hosts it.
zor_benchmark(bench_file_commands CONTROL SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_file_commands.cpp
  LIBS zor_draw_variant zor_model)
target_link_libraries(bench_file_commands PRIVATE zor_shell_test_headers)
# The control is registered from this program's own folder.
