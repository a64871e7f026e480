# The command-line tests run the tool itself, which loads the bundled plug-in.
add_dependencies(test_cli_order_run wfdesigner_cli wfroutetools)
target_compile_definitions(test_cli_order_run PRIVATE WF_CLI_FILE="$<TARGET_FILE:wfdesigner_cli>")
