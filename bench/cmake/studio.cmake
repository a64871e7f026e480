# The desktop program's start-up, undo and autosave, measured on its main
# window (the wfstudio_core library) on the offscreen platform.
if(TARGET wfstudio_core)
  add_executable(bench_studio ${CMAKE_CURRENT_SOURCE_DIR}/studio/StartupBench.cpp
                              ${CMAKE_CURRENT_SOURCE_DIR}/studio/UndoBench.cpp
                              ${CMAKE_CURRENT_SOURCE_DIR}/studio/AutosaveBench.cpp
                              ${CMAKE_CURRENT_SOURCE_DIR}/studio/CommonRowsBench.cpp)
  target_compile_definitions(bench_studio PRIVATE WF_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  target_include_directories(bench_studio PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(bench_studio PRIVATE wfstudio_core benchmark::benchmark)
endif()
