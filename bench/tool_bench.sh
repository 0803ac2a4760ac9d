#!/usr/bin/env bash
# The tool beside ffmpeg on whole streams: one 1080p 300-frame YUV4MPEG2
# stream (ffmpeg's testsrc2), read from the page cache and written to
# /dev/null, converted without scaling, to 1280x720 (linear; ffmpeg's
# bilinear) and to 640x360 (smooth; ffmpeg's area filter). The tool runs
# with -j 1 and -j 4, ffmpeg with -threads 1 and its default. Each time is
# the best of RUNS runs (default 3), in seconds; the ratios are the tool's
# time over ffmpeg's. The script and every command run on the cores CPUS
# names (taskset, once for all, so that no time of its own is counted;
# default 0-3, four cores). Below the table: the floor, the same file mapped
# and each of its cache lines read once by 1 and by 4 threads
# (build/default/bench/stream_read_floor), with the page faults and with
# every page mapped beforehand; the 1280x720 case as four processes at -j 1
# at once, each converting a quarter of the stream (--start, --frames), the
# most that four converting threads with nothing shared could give; the
# tool's start-up beside that of /bin/true; and the time and peak memory of
# one 16384x16384 grey PNG converted to PNG.
#
#   bench/tool_bench.sh [TRAVEX]    (default build/default/tools/travex)
#
# Needs ffmpeg, taskset, /usr/bin/time and about 1.3 GB in TMPDIR (default
# /tmp).
set -euo pipefail
if [ -z "${TOOL_BENCH_PINNED:-}" ]; then
  TOOL_BENCH_PINNED=1 exec taskset -c "${CPUS:-0-3}" bash "$0" "$@"
fi
cd "$(dirname "$0")/.."
travex=${1:-build/default/tools/travex}
floor=${FLOOR:-build/default/bench/stream_read_floor}
runs=${RUNS:-3}
cpus=${CPUS:-0-3}
work=$(mktemp -d "${TMPDIR:-/tmp}/travex-tool-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT

clip="$work/clip.y4m"
ffmpeg -v error -f lavfi -i testsrc2=s=1920x1080:r=30 -frames:v 300 -pix_fmt yuv420p "$clip"
cat "$clip" >/dev/null  # into the page cache

# The best wall time of the command over the runs, in seconds (the clock
# read by the shell itself, so that no process of its own is timed).
best() {
  local least=""
  for _ in $(seq "$runs"); do
    local start end
    start=${EPOCHREALTIME/[.,]/}
    if ! "$@" </dev/null >/dev/null 2>"$work/err"; then
      echo "tool_bench.sh: failed: $* ($(head -n 1 "$work/err"))" >&2
      exit 1
    fi
    end=${EPOCHREALTIME/[.,]/}
    local t=$((end - start))
    if [ -z "$least" ] || [ "$t" -lt "$least" ]; then least=$t; fi
  done
  awk -v us="$least" 'BEGIN { printf "%.4f", us / 1e6 }'
}

# The least of the seconds the command prints over the runs.
least_printed() {
  for _ in $(seq "$runs"); do "$@" 2>/dev/null; done | sort -g | head -n 1
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

echo "Cores $cpus; load average before: $(cut -d ' ' -f 1-3 /proc/loadavg)"
echo
echo "| case | travex -j 1 | travex -j 4 | ffmpeg -threads 1 | ffmpeg default | -j 1 / threads 1 | -j 4 / default | -j 1 / -j 4 |"
echo "|---|---|---|---|---|---|---|---|"
while IFS='|' read -r name ours theirs; do
  # shellcheck disable=SC2086
  t1=$(best "$travex" convert "$clip" /dev/null --container y4m -q -j 1 $ours)
  # shellcheck disable=SC2086
  t4=$(best "$travex" convert "$clip" /dev/null --container y4m -q -j 4 $ours)
  # shellcheck disable=SC2086
  f1=$(best ffmpeg -v error -threads 1 -i "$clip" $theirs -threads 1 -f yuv4mpegpipe -y /dev/null)
  # shellcheck disable=SC2086
  fd=$(best ffmpeg -v error -i "$clip" $theirs -f yuv4mpegpipe -y /dev/null)
  echo "| $name | $t1 | $t4 | $f1 | $fd | $(ratio "$t1" "$f1") | $(ratio "$t4" "$fd") | $(ratio "$t1" "$t4") |"
done <<'CASES'
no scaling||
1280x720 linear|-s 1280x720|-vf scale=1280:720:flags=bilinear
640x360 smooth / area|-s 640x360 --filter smooth|-vf scale=640:360:flags=area
CASES

# The floor: reading the input, nothing else.
frame=$((1920 * 1080 * 3 / 2 + 6))
floor1=$(best "$floor" "$clip" 1 "$frame")
floor4=$(best "$floor" "$clip" 4 "$frame")
# Timed by the floor itself, from the moment the pages are mapped.
mapped1=$(least_printed "$floor" "$clip" 1 "$frame" mapped)
mapped4=$(least_printed "$floor" "$clip" 4 "$frame" mapped)
# Four processes at once, a quarter of the stream each.
quarters() {
  local pids=()
  for k in 0 1 2 3; do
    "$travex" convert "$clip" /dev/null --container y4m -q -j 1 -s 1280x720 \
      --start $((k * 75)) --frames 75 &
    pids+=($!)
  done
  local failed=0
  for p in "${pids[@]}"; do wait "$p" || failed=1; done
  return "$failed"
}
apart=$(best quarters)
t1=$(best "$travex" convert "$clip" /dev/null --container y4m -q -j 1 -s 1280x720)
echo
echo "Floor (the file mapped, each cache line read once): 1 thread $floor1 s, 4 threads $floor4 s ($(ratio "$floor1" "$floor4")x); with the pages mapped beforehand 1 thread $mapped1 s, 4 threads $mapped4 s ($(ratio "$mapped1" "$mapped4")x)."
echo "1280x720 as four processes at -j 1, a quarter of the stream each: $apart s ($(ratio "$t1" "$apart")x faster than -j 1, $t1 s)."
echo "Start-up (travex --version): $(best "$travex" --version) s; /bin/true $(best /bin/true) s."

# One large picture: its time and the peak memory.
"$travex" convert "$clip" "$work/big.png" --frames 1 -s 16384x16384 --to gray -q
rm "$clip"
/usr/bin/time -f "%e %M" -o "$work/time" \
  "$travex" convert "$work/big.png" "$work/out.png" -q
read -r seconds kib <"$work/time"
echo "A 16384x16384 grey PNG to PNG: $seconds s, peak memory $((kib / 1024)) MiB (the picture alone: 256 MiB)."
echo "Load average after: $(cut -d ' ' -f 1-3 /proc/loadavg)"
