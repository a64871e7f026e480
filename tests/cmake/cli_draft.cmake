# Drafts from the command line: the built tool on the route notation's
# invalid routes and the bundled broken example.
if(TARGET test_cli_draft)
  target_sources(test_cli_draft PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support/RouteFixture.cpp)
  add_dependencies(test_cli_draft wfdesigner_cli)
  target_compile_definitions(test_cli_draft PRIVATE WF_CLI_PATH="$<TARGET_FILE:wfdesigner_cli>")
endif()
