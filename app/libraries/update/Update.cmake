# The online update speaks HTTP(S) through Qt Network.
find_package(Qt6 REQUIRED COMPONENTS Network)
target_link_libraries(zor_libraries PUBLIC Qt6::Network)

# The wizard's pages and the proxy dialog in a real window (built on request).
add_executable(update_window_check EXCLUDE_FROM_ALL ${CMAKE_CURRENT_SOURCE_DIR}/update/check/UpdateWindowCheck.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/update/tests/UpdateTestServer.cpp)
zor_warnings(update_window_check)
target_include_directories(update_window_check PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/update/tests)
target_link_libraries(update_window_check PRIVATE zor_libraries Qt6::Test)
target_compile_definitions(update_window_check PRIVATE ZOR_LANGUAGE_DIR="${PROJECT_SOURCE_DIR}/app/Language")
