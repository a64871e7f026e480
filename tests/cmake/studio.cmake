# The desktop program's tests drive its main window (a library of its own)
# offscreen; the real X server test runs the program under Xvfb.
foreach(t test_studio_window test_studio_files test_studio_edit test_studio_drafts test_studio_day
          test_studio_recovery test_studio_compare test_studio_find
          test_studio_navigation test_studio_overview test_studio_common_rows
          test_studio_palette_drop)
  if(TARGET ${t})
    target_sources(${t} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support/StudioFixture.cpp
                                ${CMAKE_CURRENT_SOURCE_DIR}/support/RouteFixture.cpp)
    target_link_libraries(${t} PRIVATE wfstudio_core Qt6::Test)
  endif()
endforeach()

wf_screenshot_test(test_studio_compare StudioCompare.MarksDockLocateAndEscapeLeaveTheRouteAsItWas)

add_executable(wfstudio_screen_grab ${CMAKE_CURRENT_SOURCE_DIR}/x11/ScreenGrab.cpp)
target_link_libraries(wfstudio_screen_grab PRIVATE Qt6::Gui)
# The program itself is checked for leaks as the studio tests are (see
# support/StudioFixture.cpp), the xcb plug-in's TLS being misread too.
wf_studio_x11_test(StudioX11.RealPointerAndKeyboardDrawBadgesAndSave studio-x11.sh 120)
wf_studio_x11_test(StudioX11.RenameSelectCopyPasteAndZoomBoxThenSave studio-day-x11.sh 400 SLOW)
wf_studio_x11_test(StudioX11.SearchLocatesTabGoesOnThenSave studio-find-x11.sh 200 SLOW)
wf_studio_x11_test(StudioX11.OverviewClickAndDragMoveTheView studio-overview-x11.sh 120 SLOW)
wf_studio_x11_test(StudioX11.PaletteDragAndCommonRowEditThenSave studio-drop-x11.sh 200 SLOW)

# --help and --version answer without a display (the toolkit used to abort
# looking for one): exit 0 and the text on standard output.
add_test(NAME StudioCommandLine.HelpAndVersionNeedNoDisplay
  COMMAND bash -c "set -e; v=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb \"$0\" --version); \
    [[ $v =~ ^wfstudio\\ [0-9]+\\.[0-9]+\\.[0-9]+$ ]]; \
    h=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb \"$0\" --help); \
    [[ $h == *'Usage: wfstudio [options] [ROUTE]'*'--catalogue-dir'* ]]"
  $<TARGET_FILE:wfstudio>)

# A window in a process of its own, which the recovery tests kill.
add_executable(studio_recovery_child ${CMAKE_CURRENT_SOURCE_DIR}/support/RecoveryChild.cpp)
target_include_directories(studio_recovery_child PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(studio_recovery_child PRIVATE wfstudio_core)
if(TARGET test_studio_recovery)
  add_dependencies(test_studio_recovery studio_recovery_child)
  target_compile_definitions(test_studio_recovery PRIVATE
    WF_RECOVERY_CHILD="$<TARGET_FILE:studio_recovery_child>")
endif()
