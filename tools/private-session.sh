# Sourced: a private session for a run of the programs, in the tests and the
# demo: its own settings, runtime, cache and data folders and its emulated
# recorders, all below one folder, so that nothing of the user's is read or
# written and no other run's cancel window is in reach.
#
#   private_session FOLDER
private_session() {
  local folder=$1
  mkdir -p "$folder/config" "$folder/cache" "$folder/data" "$folder/runtime" "$folder/recorders"
  chmod 700 "$folder/runtime"
  export XDG_CONFIG_HOME=$folder/config XDG_CACHE_HOME=$folder/cache XDG_DATA_HOME=$folder/data
  export XDG_RUNTIME_DIR=$folder/runtime DISCMASTER_EMULATION=$folder/recorders
}
