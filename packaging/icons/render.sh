#!/usr/bin/env bash
# Renders the PNG sizes of the icon from pqv120.svg (librsvg2-bin). Run it after
# changing the drawing; the PNGs are kept in the tree so that a build needs no renderer.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 32 48 64 128 256; do
  mkdir -p "${size}x${size}"
  rsvg-convert -w "$size" -h "$size" pqv120.svg -o "${size}x${size}/pqv120.png"
done
# The Windows icon (programs and installer) holds every size (imagemagick).
convert {16,32,48,64,128,256}x*/pqv120.png pqv120.ico
