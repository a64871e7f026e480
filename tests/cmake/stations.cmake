# The station command tests run the command-line tool itself.
if(TARGET test_cmd_stations)
  add_dependencies(test_cmd_stations wfdesigner_cli)
  target_compile_definitions(test_cmd_stations PRIVATE WF_CLI="$<TARGET_FILE:wfdesigner_cli>")
endif()
