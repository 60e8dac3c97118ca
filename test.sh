#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (CTest's summary comes last).
#   ./test.sh                 every test
#   ./test.sh bench           the benchmarks, with their figures
#   ./test.sh fuzz [seconds]  each fuzz target for a bounded time (default 60 s each)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/scripts/setup.sh"

# Every test program once as a whole process: a fault that one test leaves for the next (a timer,
# a global) shows here, while CTest runs each test alone. Output goes to a log beside the program.
run_whole_programs() {
  local program log status failed=0 count=0
  while IFS= read -r program; do
    [ -n "$program" ] || continue
    log="$program.whole.log"
    count=$((count + 1))
    status=0
    QT_QPA_PLATFORM=offscreen "$program" >"$log" 2>&1 || status=$?
    if [ "$status" -ne 0 ]; then
      failed=$((failed + 1))
      tail -n 30 "$log"
      if [ "$status" -gt 128 ]; then
        echo "whole run: $(basename "$program") FAILED, killed by signal $(kill -l $((status - 128))) (log: $log)"
      else
        echo "whole run: $(basename "$program") FAILED with exit code $status (log: $log)"
      fi
    fi
  done <"$BUILD_DIR/test_programs.txt"
  echo "whole runs: $((count - failed)) of $count test programs passed"
  [ "$failed" -eq 0 ]
}

case "${1:-}" in
  "")
    install_packages "${TEST_PACKAGES[@]}"
    configure_and_build
    # The benchmarks are only run by "./test.sh bench", but they must keep building.
    cmake --build "$BUILD_DIR" --target benchmarks
    cd "$BUILD_DIR"
    ctest_status=0
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)" || ctest_status=$?
    run_whole_programs && [ "$ctest_status" -eq 0 ]
    ;;
  bench)
    install_packages "${TEST_PACKAGES[@]}"
    configure_and_build
    cmake --build "$BUILD_DIR" --target benchmarks
    for program in "$BUILD_DIR"/bench_*; do
      echo "== $(basename "$program")"
      QT_QPA_PLATFORM=offscreen "$program"
    done
    ;;
  fuzz)
    seconds=${2:-60}
    [[ "$seconds" =~ ^[0-9]+$ ]] || { echo "usage: ./test.sh fuzz [seconds]" >&2; exit 2; }
    install_packages "${TEST_PACKAGES[@]}" clang libclang-rt-14-dev
    fuzz_dir="$ROOT/build-fuzz"
    if [ ! -f "$fuzz_dir/build.ninja" ]; then
      CXX=clang++ cmake -S "$ROOT/fuzz" -B "$fuzz_dir" -G Ninja
    fi
    cmake --build "$fuzz_dir"
    for target in "$fuzz_dir"/fuzz_*; do
      name=$(basename "$target" | sed 's/^fuzz_//')
      corpus="$ROOT/fuzz/corpus/$name"
      work="$fuzz_dir/corpus-$name"
      mkdir -p "$work" "$fuzz_dir/findings"
      echo "== $name for $seconds s"
      "$target" "$work" "$corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -max_len=65536 -artifact_prefix="$fuzz_dir/findings/" -print_final_stats=1
      # Keep what adds coverage in the saved corpus, which ./test.sh replays.
      "$target" -merge=1 "$corpus" "$work" 2>&1 | tail -n 1
    done
    ;;
  *)
    echo "usage: ./test.sh [bench | fuzz [seconds]]" >&2
    exit 2
    ;;
esac
