# The command line as a whole: usage, file failures, printing, memory.
add_dependencies(test_cli_tool wfdesigner_cli)
target_compile_definitions(test_cli_tool PRIVATE WF_CLI_FILE="$<TARGET_FILE:wfdesigner_cli>")
