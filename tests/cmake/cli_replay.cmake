# The replay command run as a program.
add_dependencies(test_cli_replay wfdesigner_cli)
target_compile_definitions(test_cli_replay PRIVATE WF_CLI_FILE="$<TARGET_FILE:wfdesigner_cli>")
