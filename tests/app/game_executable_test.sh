#!/usr/bin/env bash
# Runs the game executable as a user would: options, start-up on the shipped content, a
# repeatable log, and bad content. Usage: game_executable_test.sh GAME CONTENT_DIR
set -u
game=$1
content=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
passed=0

check() {  # description, then a command that must succeed
  local description=$1; shift
  if "$@"; then passed=$((passed + 1)); else echo "FAILED: $description"; failures=$((failures + 1)); fi
}

run_game() {  # out-file, then options; echoes the exit code
  local out=$1; shift
  "$game" "$@" > "$out" 2>&1
  echo $?
}

# Options.
code=$(run_game "$work/help.txt" --help)
check "--help exits 0" test "$code" -eq 0
check "--help lists the options" grep -q -- "--fixed-step SECONDS" "$work/help.txt"
code=$(run_game "$work/bad.txt" --frames abc)
check "a bad option exits non-zero" test "$code" -ne 0
check "a bad option says why" grep -q "Error: --frames expects a whole number" "$work/bad.txt"
code=$(run_game "$work/unknown.txt" --what)
check "an unknown option exits non-zero" test "$code" -ne 0

# Start-up on the shipped content, twice, with the same log apart from timings.
for run in 1 2; do
  code=$(run_game "$work/run$run.txt" --headless --fixed-step 0.02 --frames 600 --data-dir "$work/data$run" --log-file "$work/log$run.txt")
  check "run $run exits 0" test "$code" -eq 0
  check "run $run logs the start-up entries" test "$(grep -c '^Info: GameLoading: Game Loaded. Time:' "$work/log$run.txt")" -eq 2
  check "run $run logs no error" bash -c "! grep -q '^Error\|^Exception' '$work/log$run.txt'"
done
strip_timings() { sed -E 's/([Tt]ime: ?)[0-9.e+-]+/\1T/g' "$1"; }
check "two runs log the same apart from timings" diff <(strip_timings "$work/log1.txt") <(strip_timings "$work/log2.txt")

# The level road: a run builds the level of the saved place and starts it; a run that ends
# during play leaves that level, and the next run on the same save reports it as left, once.
# The shipped product analytics writes each event as a JSON line into the data folder.
events="$work/data1/appmetrica.jsonl"
check "a run builds the first level" grep -q "^Info: CommonLevelsManager: built level 'Level_Training_1' of location 'Training', level number 1" "$work/log1.txt"
check "a run starts the level it built" \
  grep -q '^{"event":"level_start","parameters":{"level_number":1,"level_name":"level_training_1","level_count":1,' "$events"
check "a first run has no level left to report" test "$(grep -c '"result":"leave"' "$events")" -eq 0
declare -A seen
for run in 2 3; do
  seen[$run]=$(grep -c "" "$events")
  code=$(run_game "$work/again$run.txt" --headless --fixed-step 0.02 --frames 300 --data-dir "$work/data1" --log-file "$work/again-log$run.txt")
  check "run $run on the same save exits 0" test "$code" -eq 0
  check "run $run on the same save logs no error" bash -c "! grep -q '^Error\|^Exception' '$work/again-log$run.txt'"
  check "run $run builds the level again" grep -q "^Info: CommonLevelsManager: built level 'Level_Training_1'" "$work/again-log$run.txt"
done
sed -n "$((seen[2] + 1)),${seen[3]}p" "$events" > "$work/events2.txt"
tail -n +"$((seen[3] + 1))" "$events" > "$work/events3.txt"
check "the next run reports the earlier level as left, with its seconds" \
  grep -q '^{"event":"level_finish","parameters":{"level_number":1,"level_name":"level_training_1","level_count":1,.*"progress":"0","time":[1-9][0-9]*,"result":"leave"}}$' "$work/events2.txt"
check "it reports it once" test "$(grep -c '"result":"leave"' "$work/events2.txt")" -eq 1
check "the level left in the second run is reported by the third" test "$(grep -c '"result":"leave"' "$work/events3.txt")" -eq 1
check "the third run reports the second run's level, not the first's again" grep -q '"level_count":2,.*"result":"leave"' "$work/events3.txt"

# Bad content: an optional piece goes on with defaults, a mandatory one stops with a message.
cp -r "$content" "$work/broken"
sed -i 's/"GameLoading.DummyGameInitializeEntity"/"GameLoading.NoSuchStep"/' "$work/broken/Assets/Settings/Loading/WarmUpStep.asset"
code=$(run_game "$work/optional.txt" --headless --fixed-step 0.02 --frames 600 --data-dir "$work/data3" --content "$work/broken")
check "an unknown step class is reported with its file" grep -q "WarmUpStep.asset.*NoSuchStep" "$work/optional.txt"
check "an unknown step class does not stop start-up" test "$code" -eq 0
check "start-up still ends" grep -q "GameLoading: Game Loaded" "$work/optional.txt"

cp -r "$content" "$work/nomanager"
sed -i 's/"name": "GameManager"/"name": "SomethingElse"/' "$work/nomanager/Assets/Scenes/Main.scene"
code=$(run_game "$work/mandatory.txt" --headless --fixed-step 0.02 --frames 600 --data-dir "$work/data4" --content "$work/nomanager")
check "a missing GameManager stops with exit code 2" test "$code" -eq 2
check "a missing GameManager says so" grep -q "Start-up stopped: the main scene has no object named \"GameManager\"" "$work/mandatory.txt"

code=$(run_game "$work/nocontent.txt" --headless --frames 10 --data-dir "$work/data5" --content "$work/does-not-exist")
check "a missing content folder exits non-zero" test "$code" -ne 0

# Scripted input: a drag played through --input reaches the game's touch-drag reader as one
# pointer down, a drag report in every physics step, then one pointer up; the same script gives
# the same events on every run.
cat > "$work/drag.input" <<'SCRIPT'
# press after start-up, drag down and to the right, hold, lift
frame 150 down 540 600
frame 151..160 drag 740 300
frame 170 up
SCRIPT
for run in 1 2; do
  code=$(run_game "$work/input$run.txt" --headless --fixed-step 0.02 --frames 180 --data-dir "$work/data-input$run" --input "$work/drag.input" --log-file "$work/input-log$run.txt")
  check "input run $run exits 0" test "$code" -eq 0
  check "input run $run logs no error" bash -c "! grep -q '^Error\|^Exception' '$work/input-log$run.txt'"
  grep '^Info: Input: ' "$work/input-log$run.txt" > "$work/events$run.txt"
done
events="$work/events1.txt"
check "the drag starts with one pointer down at the press point" test "$(head -n 1 "$events")" = "Info: Input: pointer down at (540.0, 600.0)"
check "the drag ends with one pointer up" test "$(tail -n 1 "$events")" = "Info: Input: pointer up"
check "only drag reports come between" bash -c "sed '1d;\$d' '$events' | grep -qv '^Info: Input: drag at' && exit 1; exit 0"
check "one down and one up" test "$(grep -c 'pointer down\|pointer up' "$events")" -eq 2
check "a report in every physics step of the drag" test "$(grep -c '^Info: Input: drag at' "$events")" -eq 20
check "the finger arrives where the script takes it" grep -q '^Info: Input: drag at (740.0, 300.0), offset (200.0, -300.0)' "$events"
check "two runs of one script give the same events" diff "$work/events1.txt" "$work/events2.txt"

# A bad script line and a step that does not fit are reported with their line numbers; the rest plays.
printf 'frame 150 down 10 10\nframe 151 jump 1 1\nframe 152 up\nframe 153 up\n' > "$work/bad.input"
code=$(run_game "$work/badinput.txt" --headless --fixed-step 0.02 --frames 160 --data-dir "$work/data-input3" --input "$work/bad.input")
check "a script with bad lines still runs" test "$code" -eq 0
check "a bad script line is reported with its number" grep -q "^Error: Input script .*bad.input line 2: unknown action 'jump'" "$work/badinput.txt"
check "a step that does not fit is reported with its number" grep -q "^Error: Input script .*bad.input line 4: finger 0 is not down" "$work/badinput.txt"
check "the good steps of a bad script play" grep -q "^Info: Input: pointer up" "$work/badinput.txt"
code=$(run_game "$work/noinput.txt" --headless --fixed-step 0.02 --frames 10 --data-dir "$work/data-input4" --input "$work/missing.input")
check "a missing input script exits non-zero" test "$code" -ne 0
check "a missing input script says so" grep -q "^Error: Can't read the input script" "$work/noinput.txt"
check "--help lists --input" grep -q -- "--input FILE" "$work/help.txt"

# The desktop: without a display the game says once that it runs headless; Ctrl+C stops it
# cleanly, with its saves written; a screenshot needs drawn frames.
code=$(env -u DISPLAY -u WAYLAND_DISPLAY "$game" --fixed-step 0.02 --frames 30 --data-dir "$work/data-desk1" > "$work/nodisplay.txt" 2>&1; echo $?)
check "without a display the run exits 0" test "$code" -eq 0
check "without a display it says once that it runs headless" test "$(grep -c 'No display: the game runs headless' "$work/nodisplay.txt")" -eq 1
env -u DISPLAY -u WAYLAND_DISPLAY "$game" --data-dir "$work/data-desk2" > "$work/interrupted.txt" 2>&1 &
pid=$!
# Once both scenes' start-up steps have ended (two "Game Loaded" lines), the savers exist.
for _ in $(seq 300); do [ "$(grep -c "Game Loaded" "$work/interrupted.txt" 2>/dev/null)" -ge 2 ] && break; sleep 0.1; done
kill -INT "$pid"
wait "$pid"
check "Ctrl+C stops the game with exit code 0" test $? -eq 0
check "Ctrl+C leaves the saves written" test -s "$work/data-desk2/SaveFile.es3"
# SDL unloads the display libraries it loaded when it quits, and what they keep for the process
# then shows as leaks of no known module: sanitizer builds check leaks in the runs without SDL.
desktop_asan="${ASAN_OPTIONS:-}:detect_leaks=0"
code=$(ASAN_OPTIONS=$desktop_asan DISPLAY=:987 run_game "$work/baddisplay.txt" --fixed-step 0.02 --frames 30 --data-dir "$work/data-desk5")
check "with a display that can't be used the run exits 0" test "$code" -eq 0
check "a display that can't be used is one error line" test "$(grep -c '^Error: Window: ' "$work/baddisplay.txt")" -eq 1
check "then the game says it runs headless" grep -q "^Info: The game runs headless" "$work/baddisplay.txt"
code=$(run_game "$work/headless-shot.txt" --headless --fixed-step 0.02 --frames 5 --data-dir "$work/data-desk3" --screenshot "$work/none.png")
check "a screenshot of a headless run is an error" test "$code" -ne 0
check "a screenshot of a headless run says why" grep -q "^Error: Screenshot: a headless run draws no frames" "$work/headless-shot.txt"
if command -v xvfb-run > /dev/null; then
  code=$(ASAN_OPTIONS=$desktop_asan SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1024x24" "$game" --screen 270x480 --fixed-step 0.02 --frames 120 \
    --data-dir "$work/data-desk4" --screenshot "$work/shot.png" > "$work/windowed.txt" 2>&1; echo $?)
  check "a windowed run exits 0" test "$code" -eq 0
  check "a windowed run logs no error" bash -c "! grep -q '^Error\|^Exception' '$work/windowed.txt'"
  check "a windowed run starts the game" grep -q "GameLoading: Game Loaded" "$work/windowed.txt"
  check "its screenshot is a PNG" bash -c "head -c 8 '$work/shot.png' | od -An -tx1 | grep -q '89 50 4e 47 0d 0a 1a 0a'"
fi

echo "$passed passed, $failures failed"
[ "$failures" -eq 0 ]
