# The programs' start, measured from outside under an X server (run by hand
# under xvfb-run) and, step by step, inside this process.
find_package(X11 REQUIRED)
find_package(Qt6 REQUIRED COMPONENTS Widgets)
# What any Qt Widgets program pays to start, timed beside the programs.
add_executable(start_floor ${CMAKE_CURRENT_SOURCE_DIR}/floor/StartFloor.cpp)
zor_warnings(start_floor)
target_link_libraries(start_floor PRIVATE Qt6::Widgets)
zor_benchmark(bench_start CONTROL SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_start.cpp LIBS zor_draw_variant X11::X11)
target_compile_definitions(bench_start PRIVATE ZOR_PROGRAM_FOLDER="${PROJECT_BINARY_DIR}/app"
  ZOR_START_FLOOR="$<TARGET_FILE:start_floor>")
add_dependencies(bench_start zor_program_folder start_floor)
# The start registers the control from this program's own folder.
