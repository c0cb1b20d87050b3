# Sourced by scripts/bench for the decode benchmark: libjpeg-turbo's djpeg
# decodes the same JPEG files in the same run, at full size and at 1/8, so
# the two rates stand side by side.
# Without arguments the photographs are camera-sized JPEGs (4000 x 3000,
# quality 90) made from plasma noise into the build folder, never committed.

reference_photo_count=${FOTIVA_BENCH_PHOTOS:-6}

# reference_prepare BUILD [ARGUMENT...]: sets reference_args, the arguments
# the benchmark gets.
reference_prepare() {
  local build=$1
  shift
  if ! command -v djpeg >/dev/null; then
    if [ -n "${CI:-}" ]; then
      echo "djpeg is missing; CI installs nothing for benchmarks" >&2
      exit 1
    fi
    if [ "$(id -u)" = 0 ]; then apt-get install -y -qq libjpeg-turbo-progs >/dev/null
    else sudo apt-get install -y -qq libjpeg-turbo-progs >/dev/null; fi
  fi
  if [ $# -gt 0 ]; then
    reference_args=("$@")
    return
  fi
  local folder=$build/bench-photos
  mkdir -p "$folder"
  local i
  for ((i = 1; i <= reference_photo_count; i++)); do
    local photo=$folder/plasma-$i.jpg
    [ -s "$photo" ] || convert -seed "$i" -size 4000x3000 plasma: -quality 90 "$photo"
  done
  reference_args=("$folder")
}

# The JPEG files among the arguments (folders searched), one per line.
reference_jpegs() {
  find "${reference_args[@]}" -type f \( -iname '*.jpg' -o -iname '*.jpeg' -o -iname '*.jpe' -o -iname '*.jfif' \) |
    sort
}

# Seconds djpeg takes for every file, with the given options.
reference_djpeg_seconds() {
  local start end file
  start=$(date +%s.%N)
  while IFS= read -r file; do
    djpeg "$@" -outfile /dev/null "$file"
  done < <(reference_jpegs)
  end=$(date +%s.%N)
  awk -v start="$start" -v end="$end" 'BEGIN { print end - start }'
}

# reference_run BENCH_OUTPUT_FILE: djpeg's rates and the ratios.
reference_run() {
  local output=$1 megapixels full eighth
  megapixels=$(reference_jpegs | while IFS= read -r file; do identify -ping -format '%w %h\n' "$file[0]"; done |
    awk '{ total += $1 * $2 } END { printf "%.6f", total / 1e6 }')
  full=$(reference_djpeg_seconds -dct int)
  eighth=$(reference_djpeg_seconds -dct int -scale 1/8)
  awk -v mp="$megapixels" -v full="$full" -v eighth="$eighth" '
    /^JPEG files/ { ours_full = $6; ours_eighth = $10 }
    END {
      djpeg_full = mp / full; djpeg_eighth = mp / eighth
      printf "djpeg: full size %.2f megapixels/s, 1/8 scale %.2f megapixels/s\n", djpeg_full, djpeg_eighth
      printf "ratio to djpeg: full size %.2fx, 1/8 scale %.2fx\n", ours_full / djpeg_full, ours_eighth / djpeg_eighth
    }' "$output"
}
