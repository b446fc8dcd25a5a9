# Sourced by the scripts and tests that run the program as a new player would: a home of
# its own in a temporary folder (user data, settings, SDL's runtime folder), so that
# nothing of the user's is read or written. At exit every job the script started is
# stopped and the folder removed. Sets `home`.
home=$(mktemp -d)
private_home_cleanup() {
  jobs -p | xargs -r kill 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$home"
}
trap private_home_cleanup EXIT
export HOME=$home XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config XDG_RUNTIME_DIR=$home/run
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
