# The editing commands on the 100,000-element sheet: command states, a
# selection change reaching the menus, and pasting many symbols.
zor_benchmark(bench_edit_commands CONTROL SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_edit_commands.cpp
  LIBS zor_draw_variant zor_control)
target_compile_definitions(bench_edit_commands PRIVATE ZOR_PROGRAM_FOLDER="${PROJECT_BINARY_DIR}/app")
add_dependencies(bench_edit_commands zor_program_folder)
# The control is registered from this program's own folder.
