# The studio on a screen of device-pixel ratio 2: a program of its own, since
# the ratio is taken when the Qt application starts.
if(TARGET wfstudio_core AND TARGET wfdesigner_cli AND TARGET wfstudio)
  add_executable(studio_hidpi ${CMAKE_CURRENT_SOURCE_DIR}/studio_hidpi.cpp
                              ${CMAKE_CURRENT_SOURCE_DIR}/support/StudioFixture.cpp
                              ${CMAKE_CURRENT_SOURCE_DIR}/support/TestSupport.cpp)
  target_include_directories(studio_hidpi PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_definitions(studio_hidpi PRIVATE WF_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    WF_BINARY_DIR="${CMAKE_BINARY_DIR}" WF_CLI_FILE="$<TARGET_FILE:wfdesigner_cli>"
    WF_STUDIO_FILE="$<TARGET_FILE:wfstudio>")
  target_link_libraries(studio_hidpi PRIVATE wfstudio_core GTest::gtest GTest::gtest_main)
  add_dependencies(studio_hidpi wfdesigner_cli wfstudio)
  foreach(case CanvasAtRatioTwoIsTheDoubleScalePicture ScreenshotAndExportKeepTheirSizes)
    add_test(NAME StudioHiDpi.${case} COMMAND studio_hidpi --gtest_filter=StudioHiDpi.${case})
    set_tests_properties(StudioHiDpi.${case} PROPERTIES
      ENVIRONMENT "${WF_TEST_ENV};QT_SCALE_FACTOR=2")
  endforeach()
endif()
