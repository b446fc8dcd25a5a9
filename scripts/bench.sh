#!/usr/bin/env bash
# Builds the benchmarks in Release (build-bench/) and runs every program that compares this
# project with an anchor (pixman, FreeType, SDL, a plain loop), then prints one table of all
# ratios: anchor time / our time, measured side by side in the same run, so above 1.00 means
# ours is faster; then the whole game's frame costs in memcpys of the frame (budget 25) and
# its start-up time beside a bare SDL program. The machine may be busy: the ratios, not the
# times, are what count.
#   scripts/bench.sh [program ...]   only the named programs (e.g. blit_bench)
#   MIVO_BENCH_KERNELS=avx2 scripts/bench.sh   the row kernels restricted to one form
#                                     (portable, sse2, avx2, avx512), as on a processor without
#                                     the wider ones
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

programs=(blit_bench stretch_bench fill_bench surface_blit_bench text_bench raster_bench d3d_bench game_frame_bench)
if (($# > 0)); then
  programs=("$@")
fi

cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DMIVO_BUILD_TESTS=OFF -DMIVO_BUILD_BENCH=ON >/dev/null
cmake --build build-bench --target "${programs[@]}"

logs=build-bench/bench-logs
mkdir -p "$logs"
table=()
game=()
for program in "${programs[@]}"; do
  echo "bench: running $program (full output in $logs/$program.txt)" >&2
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "build-bench/bin/$program" >"$logs/$program.txt" 2>&1
  while IFS= read -r line; do
    table+=("$(printf '%-20s %s' "$program" "${line#ratio  }")")
  done < <(grep '^ratio  ' "$logs/$program.txt")
  while IFS= read -r line; do
    game+=("$line")
  done < <(grep -E '^(frame|startup)  ' "$logs/$program.txt")
done

echo
echo "anchor time / our time (above 1.00: ours is faster)"
printf '%s\n' "${table[@]}"
if ((${#game[@]} > 0)); then
  echo
  echo "the whole game: frame cost / memcpy of the frame (budget 25x); start-up beside bare SDL"
  printf '%s\n' "${game[@]}"
fi
