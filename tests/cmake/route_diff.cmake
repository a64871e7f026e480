# The compare tests run the tool itself (its diff command and its save).
add_dependencies(test_route_diff wfdesigner_cli)
target_compile_definitions(test_route_diff PRIVATE WF_CLI_FILE="$<TARGET_FILE:wfdesigner_cli>")
