# The replay command's edit-view verbs, run as a program.
add_dependencies(test_cli_replay_editor wfdesigner_cli)
target_compile_definitions(test_cli_replay_editor PRIVATE WF_CLI_FILE="$<TARGET_FILE:wfdesigner_cli>")
