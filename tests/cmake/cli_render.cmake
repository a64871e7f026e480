# The render command test runs the tool itself.
add_dependencies(test_cli_render wfdesigner_cli)
target_compile_definitions(test_cli_render PRIVATE WF_CLI_FILE="$<TARGET_FILE:wfdesigner_cli>")
