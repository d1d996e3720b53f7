# The symbol tool: its start from outside under an X server (run by hand
# under xvfb-run), and one element added to its 100,000-element drawing.
find_package(X11 REQUIRED)
zor_benchmark(bench_symbol_tool CONTROL SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_symbol_tool.cpp
  LIBS zor_symbol_variant zor_control X11::X11)
target_compile_definitions(bench_symbol_tool PRIVATE ZOR_PROGRAM_FOLDER="${PROJECT_BINARY_DIR}/app")
add_dependencies(bench_symbol_tool zor_program_folder)
# The control is registered from this program's own folder.
