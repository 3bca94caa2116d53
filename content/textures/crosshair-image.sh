#!/bin/sh
# Paints crosshair.png, the sight drawn over the middle of the screen, with ImageMagick's convert.
# Re-run it from anywhere to regenerate the picture: sh content/textures/crosshair-image.sh
#
# The picture matches the procedural crosshair it replaced (generator crosshair, TextureBuilder): green
# 40FF60 at alpha F0 on a ring, four ticks and a centre dot, and fully transparent everywhere else.
# With the picture spanning -1..1 on both axes: the ring's centre radius is 0.62 and its half-width
# 0.07; the ticks are 0.055 wide either side of an axis and run from 0.25 to 0.95 out; the dot's
# radius is 0.09. Each shape's edge fades over one pixel (2/128) either side, so the rims are
# antialiased. The shapes are evaluated per pixel centre with -fx rather than stroked with -draw, so
# the picture comes out exactly mirror-symmetric left-right and top-bottom: the aim point has to be
# the very middle of the picture.
set -e
cd "$(dirname "$0")"
convert -size 128x128 xc:'#40FF60' -alpha set -channel A -fx '
  pw = 2 / w;
  xx = (i + 0.5) * 2 / w - 1;
  yy = (j + 0.5) * 2 / h - 1;
  rr = sqrt(xx * xx + yy * yy);
  ring = min(1, max(0, 0.5 - (abs(rr - 0.62) - 0.07) / (2 * pw)));
  spot = min(1, max(0, 0.5 - (rr - 0.09) / (2 * pw)));
  tickh = (abs(xx) > 0.25) * (abs(xx) < 0.95) * min(1, max(0, 0.5 - (abs(yy) - 0.055) / (2 * pw)));
  tickv = (abs(yy) > 0.25) * (abs(yy) < 0.95) * min(1, max(0, 0.5 - (abs(xx) - 0.055) / (2 * pw)));
  max(max(ring, spot), max(tickh, tickv)) * 240 / 255' \
  +channel -depth 8 -define png:color-type=6 -strip crosshair.png

# Small copies seed the image-texture fuzzer with a real picture in each format the game reads. They
# are boxed down to 32 x 32 (each pixel the mean of a 4 x 4 block) so they stay a few kilobytes and
# keep the sight's symmetry. TGA and BMP (a v5 header, 32 bits) keep the alpha; JPEG has none, so its
# copy is laid on black, or it would be a plain green square.
seeds=../../tests/fuzz/seeds/image_texture
mkdir -p "$seeds"
convert crosshair.png -scale 32x32 -depth 8 -define png:color-type=6 -strip "$seeds/crosshair32.png"
convert crosshair.png -scale 32x32 -depth 8 -strip "$seeds/crosshair32.tga"
convert crosshair.png -scale 32x32 -depth 8 -strip -define bmp:format=bmp5 "$seeds/crosshair32.bmp"
jpeg() { convert crosshair.png -scale 32x32 -background black -alpha remove -strip -quality 90 "$@"; }
jpeg "$seeds/crosshair32.jpg"
# The JPEG decoder's other paths: progressive scans, one channel, four (CMYK), restart markers
# (jpegtran, from libjpeg-turbo-progs, adds them), and chroma halved across.
jpeg -interlace Plane "$seeds/crosshair32-progressive.jpg"
jpeg -colorspace Gray "$seeds/crosshair32-gray.jpg"
jpeg -colorspace Gray -interlace Plane "$seeds/crosshair32-gray-progressive.jpg"
jpeg -colorspace CMYK "$seeds/crosshair32-cmyk.jpg"
jpegtran -restart 1 "$seeds/crosshair32.jpg" >"$seeds/crosshair32-restarts.jpg"
jpeg -sampling-factor 2x1 jpeg:- | jpegtran -progressive -restart 2 >"$seeds/crosshair32-422-progressive-restarts.jpg"
