# The file tests run the tool's save, render, station and check commands too.
add_dependencies(test_file_safety wfdesigner_cli)
target_compile_definitions(test_file_safety PRIVATE WF_CLI_FILE="$<TARGET_FILE:wfdesigner_cli>")
