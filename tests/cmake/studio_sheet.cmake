# The studio's route sheet export drives its main window offscreen.
if(TARGET test_studio_sheet)
  target_sources(test_studio_sheet PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support/StudioFixture.cpp
                                           ${CMAKE_CURRENT_SOURCE_DIR}/support/RouteFixture.cpp)
  target_link_libraries(test_studio_sheet PRIVATE wfstudio_core Qt6::Test Qt6::PrintSupport)
endif()
