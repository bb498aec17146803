#!/usr/bin/env bash
# memory_window.sh BUILD_DIR LIMIT -- the demo under a memory limit (ulimit -v LIMIT megabytes), as
# the machine chooses its present path and forced onto the GPU: a GL driver that would crash there is
# never reached, so each run shows the window or a box, or says a line, and does not crash: watched
# until it has shown one for 2 s, or for 10 s.
# variants: 256 512 1024 1536
. "$(dirname "$0")/support/demo.sh"
limit=$((${variant:?usage: memory_window.sh BUILD_DIR MEGABYTES} * 1024))

start_xvfb 1024x768x24
for render in "" gpu; do
  dir="$work/limit-${render:-chosen}"
  game_copy "$dir"
  (cd "$dir" && ulimit -v "$limit" && exec env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy SEAGAME_RENDER="$render" \
    "$build/demo" >stdout.txt 2>stderr.txt) &
  demo_pid=$!
  # The window comes before the renderer and its first frames: a crash in the GL driver comes
  # after it, so the demo is watched for 2 s more once it shows one. The GL question and the
  # window may take seconds on a loaded machine: a demo that is slow to start is not cut short.
  shown=""
  shown_at=0
  for tick in $(seq 100); do
    kill -0 "$demo_pid" 2>/dev/null || break
    if [ -z "$shown" ]; then
      { xdotool search --onlyvisible --name "^Sea Scroll$" >/dev/null 2>&1 || [ -n "$(boxes)" ]; } &&
        shown=yes shown_at=$tick
    elif [ $((tick - shown_at)) -ge 20 ]; then
      break
    fi
    sleep 0.1
  done
  if kill -0 "$demo_pid" 2>/dev/null; then
    kill -9 "$demo_pid"
    wait "$demo_pid" 2>/dev/null
    status=""
  else
    wait "$demo_pid"
    status=$?
  fi
  demo_pid=""
  what="ulimit -v $limit, SEAGAME_RENDER=${render:-unset}"
  [ -z "$status" ] || [ "$status" -lt 128 ] || fail "$what: the demo died of signal $((status - 128))"
  [ -n "$shown" ] || [ -s "$dir/stderr.txt" ] || fail "$what: neither a window nor a box nor a line"
  echo "$what: ${shown:+shown}${status:+ended with status $status}; $(head -1 "$dir/stderr.txt")"
done
echo "PASS"
