# The desktop program's start-up, undo, autosave, search, Tab and overview, measured on its main
# window (the wfstudio_core library) on the offscreen platform.
if(TARGET wfstudio_core)
  add_executable(bench_studio ${CMAKE_CURRENT_SOURCE_DIR}/studio/StartupBench.cpp
                              ${CMAKE_CURRENT_SOURCE_DIR}/studio/UndoBench.cpp
                              ${CMAKE_CURRENT_SOURCE_DIR}/studio/AutosaveBench.cpp
                              ${CMAKE_CURRENT_SOURCE_DIR}/studio/SearchBench.cpp
                              ${CMAKE_CURRENT_SOURCE_DIR}/studio/NavigationBench.cpp
                              ${CMAKE_CURRENT_SOURCE_DIR}/studio/OverviewBench.cpp
                              ${CMAKE_CURRENT_SOURCE_DIR}/studio/CommonRowsBench.cpp)
  target_compile_definitions(bench_studio PRIVATE WF_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  target_include_directories(bench_studio PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(bench_studio PRIVATE wfstudio_core benchmark::benchmark)
endif()
# The first frame of a route file, wfstudio's and a minimal Qt program's,
# each a process of its own (scripts/measure-studio-open.sh).
if(TARGET wfstudio_core)
  add_executable(studio_first_frame ${CMAKE_CURRENT_SOURCE_DIR}/studio/FirstFrame.cpp)
  target_compile_definitions(studio_first_frame PRIVATE WF_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  target_include_directories(studio_first_frame PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(studio_first_frame PRIVATE wfstudio_core)
  add_executable(studio_anchor ${CMAKE_CURRENT_SOURCE_DIR}/studio/ViewerAnchor.cpp)
  target_compile_definitions(studio_anchor PRIVATE WF_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  target_include_directories(studio_anchor PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}
                                                   ${RAPIDJSON_INCLUDE_DIRS})
  target_link_libraries(studio_anchor PRIVATE Qt6::Widgets)
endif()
