#!/bin/sh
# The README's file-to-file pipeline: a YUV4MPEG2 file scaled through the
# element into another. Skipped (77) without y4mdec (gstreamer1.0-plugins-bad).
set -eu
work=$1
if ! gst-inspect-1.0 y4mdec >/dev/null 2>&1; then
  echo "y4mdec is not installed (gstreamer1.0-plugins-bad)"
  exit 77
fi
mkdir -p "$work"
gst-launch-1.0 -q videotestsrc num-buffers=10 ! video/x-raw,format=I420,width=640,height=360 \
  ! y4menc ! filesink location="$work/in.y4m"
gst-launch-1.0 -q filesrc location="$work/in.y4m" ! y4mdec ! travexconvertscale method=smooth \
  ! video/x-raw,width=320,height=180 ! y4menc ! filesink location="$work/out.y4m"
header=$(head -c 64 "$work/out.y4m" | head -n 1)
case "$header" in
  *" W320 H180 "*) ;;
  *) echo "unexpected header: $header"; exit 1 ;;
esac
# The header, then ten frames of "FRAME\n", 320 x 180 luma samples and
# 160 x 90 samples of each chroma plane. (y4menc 1.22 writes GStreamer's
# buffer as it is, so sizes whose rows GStreamer pads make longer frames.)
want=$((${#header} + 1 + 10 * (6 + 320 * 180 + 2 * 160 * 90)))
size=$(wc -c <"$work/out.y4m")
[ "$size" -eq "$want" ] || { echo "$size bytes, not $want"; exit 1; }
rm -rf "$work"
