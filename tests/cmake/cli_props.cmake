# The props command tests run the command-line tool itself.
if(TARGET test_cli_props)
  add_dependencies(test_cli_props wfdesigner_cli)
  target_compile_definitions(test_cli_props PRIVATE WF_CLI="$<TARGET_FILE:wfdesigner_cli>")
endif()
