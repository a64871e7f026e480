# The desktop program's tests drive its main window (a library of its own)
# offscreen; the real X server test runs the program under Xvfb.
foreach(t test_studio_window test_studio_files)
  if(TARGET ${t})
    target_sources(${t} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support/StudioFixture.cpp
                                ${CMAKE_CURRENT_SOURCE_DIR}/support/RouteFixture.cpp)
    target_link_libraries(${t} PRIVATE wfstudio_core Qt6::Test)
  endif()
endforeach()
