# The RapidJSON-only program the whole-process measurements of save and check
# are set beside; not a Google Benchmark, so not named bench_*.
add_executable(route_anchor ${CMAKE_CURRENT_SOURCE_DIR}/route_anchor.cpp)
target_include_directories(route_anchor PRIVATE ${CMAKE_SOURCE_DIR} ${RAPIDJSON_INCLUDE_DIRS})
