# The test module of the stack capture tests: built as libvantorcoreservice.so
# without optimisation, so its entry point keeps its own frame.
add_library(vantorcoreservice SHARED ${CMAKE_CURRENT_SOURCE_DIR}/modules/VantorCoreService.cpp)
target_compile_options(vantorcoreservice PRIVATE -O0 -g -fno-omit-frame-pointer -fno-optimize-sibling-calls)
target_link_libraries(test_stack_capture PRIVATE vantorcoreservice)
