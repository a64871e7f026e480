# The sheet command tests run the tool itself and read its HTML back with
# libxml2's HTML parser.
find_package(LibXml2 REQUIRED)
add_dependencies(test_cli_sheet wfdesigner_cli)
target_compile_definitions(test_cli_sheet PRIVATE WF_CLI="$<TARGET_FILE:wfdesigner_cli>")
target_link_libraries(test_cli_sheet PRIVATE LibXml2::LibXml2)
# Page 1 of the sample route's sheet is the documentation's picture of one.
wf_screenshot_test(test_cli_sheet SheetCommand.PdfTextListsTheOperationsInOrder)
# The sanitizer's leak check of the tool, which loads its drawing module and
# Qt's PDF engine, misreads the dynamic thread-local storage of the loaded
# libraries and stops with a fault of its own; TLS scanning is turned off for
# these tests as for the desktop program's.
if(WF_SANITIZE)
  set(sheet_env_script ${CMAKE_CURRENT_BINARY_DIR}/test_cli_sheet_lsan.cmake)
  file(WRITE ${sheet_env_script} "if(test_cli_sheet_TESTS)\n  set_tests_properties(\${test_cli_sheet_TESTS} PROPERTIES ENVIRONMENT \"${WF_TEST_ENV};${WF_LSAN_WITHOUT_TLS}\")\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${sheet_env_script})
endif()
