# Sourced by the real X server tests: checks the tools, makes WORK (gone
# at exit with the programs started), and starts Xvfb on the first free
# display from FIRST_DISPLAY up (each script starts at a number of its own,
# so that tests run side by side do not race for one), exporting DISPLAY.
# The script sets SPID to the program it starts, and SHOTS to the folder its
# screenshots go to: the one CMake names in the build tree, or docs/ when
# WF_SCREENSHOT_DIR says so (make screenshots).
for tool in Xvfb xdotool python3; do
  command -v "$tool" >/dev/null || { echo "missing $tool (make deps installs it)"; exit 1; }
done

mkdir -p "$SHOTS"
WORK="$(mktemp -d)"
XPID=""; SPID=""
cleanup() {
  [ -n "$SPID" ] && kill "$SPID" 2>/dev/null || true
  [ -n "$XPID" ] && kill "$XPID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

# Two scripts can find one number free at once: the one whose server
# does not own the display's lock goes on to the next number, so that no two
# tests ever share a screen and steal each other's keyboard.
N="${FIRST_DISPLAY:-90}"
for _ in $(seq 20); do
  while [ -e "/tmp/.X11-unix/X$N" ] || [ -e "/tmp/.X$N-lock" ]; do N=$((N + 1)); done
  Xvfb ":$N" -screen 0 1280x900x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
  XPID=$!
  for _ in $(seq 100); do
    kill -0 "$XPID" 2>/dev/null || break
    [ -e "/tmp/.X11-unix/X$N" ] && break
    sleep 0.1
  done
  # The display is ours when the server's lock file names our server.
  owner="$(tr -d ' \n' <"/tmp/.X$N-lock" 2>/dev/null || true)"
  kill -0 "$XPID" 2>/dev/null && [ "$owner" = "$XPID" ] && break
  kill "$XPID" 2>/dev/null || true
  XPID=""; N=$((N + 1))
done
[ -n "$XPID" ] || { echo "Xvfb did not start"; cat "$WORK/xvfb.log"; exit 1; }
export DISPLAY=":$N"
