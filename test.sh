#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (CTest's summary comes last).
#   ./test.sh                 every test
#   ./test.sh bench           the benchmarks, with their figures
#   ./test.sh fuzz [seconds]  each fuzz target for a bounded time (default 60 s each)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/scripts/setup.sh"

case "${1:-}" in
  "")
    install_packages
    configure_and_build
    cd "$BUILD_DIR"
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)"
    ;;
  bench)
    install_packages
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
    install_packages clang libclang-rt-14-dev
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
        -max_len=4096 -artifact_prefix="$fuzz_dir/findings/" -print_final_stats=1
      # Keep what adds coverage in the saved corpus, which ./test.sh replays.
      "$target" -merge=1 "$corpus" "$work" 2>&1 | tail -n 1
    done
    ;;
  *)
    echo "usage: ./test.sh [bench | fuzz [seconds]]" >&2
    exit 2
    ;;
esac
