#!/usr/bin/env bash
# The tool beside ffmpeg on whole streams: one 1080p 300-frame YUV4MPEG2
# stream (ffmpeg's testsrc2), read from the page cache and written to
# /dev/null, converted without scaling, to 1280x720 (linear; ffmpeg's
# bilinear) and to 640x360 (smooth; ffmpeg's area filter). The tool runs
# with -j 1 and -j 4, ffmpeg with -threads 1 and its default. Each time is
# the best of RUNS runs (default 3), in seconds; the ratios are the tool's
# time over ffmpeg's.
#
#   bench/tool_bench.sh [TRAVEX]    (default build/default/tools/travex)
#
# Needs ffmpeg and about 1 GB in TMPDIR (default /tmp).
set -euo pipefail
cd "$(dirname "$0")/.."
travex=${1:-build/default/tools/travex}
runs=${RUNS:-3}
work=$(mktemp -d "${TMPDIR:-/tmp}/travex-tool-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT

clip="$work/clip.y4m"
ffmpeg -v error -f lavfi -i testsrc2=s=1920x1080:r=30 -frames:v 300 -pix_fmt yuv420p "$clip"
cat "$clip" >/dev/null  # into the page cache

# The best wall time of the command over the runs, in seconds.
best() {
  local least=""
  for _ in $(seq "$runs"); do
    local start end
    start=$(date +%s%N)
    if ! "$@" </dev/null >/dev/null 2>"$work/err"; then
      echo "tool_bench.sh: failed: $* ($(head -n 1 "$work/err"))" >&2
      exit 1
    fi
    end=$(date +%s%N)
    local t=$((end - start))
    if [ -z "$least" ] || [ "$t" -lt "$least" ]; then least=$t; fi
  done
  awk -v ns="$least" 'BEGIN { printf "%.3f", ns / 1e9 }'
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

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
