# The online update speaks HTTP(S) through Qt Network.
find_package(Qt6 REQUIRED COMPONENTS Network)
target_link_libraries(zor_libraries PUBLIC Qt6::Network)
