# The programs' start, measured from outside under an X server (run by hand
# under xvfb-run) and, step by step, inside this process.
find_package(X11 REQUIRED)
zor_benchmark(bench_start CONTROL SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_start.cpp LIBS zor_draw_variant X11::X11)
target_compile_definitions(bench_start PRIVATE ZOR_PROGRAM_FOLDER="${PROJECT_BINARY_DIR}/app")
add_dependencies(bench_start zor_program_folder)
# The start registers the control from this program's own folder.
