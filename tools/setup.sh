# Sourced by ./run and ./check: installs what a fresh Debian 12 machine lacks, and builds.

need() {
  local missing=() package root=()
  for package; do
    [[ $(dpkg-query -W -f='${Status}' "$package" 2>/dev/null) == "install ok installed" ]] || missing+=("$package")
  done
  ((${#missing[@]})) || return 0
  ((EUID == 0)) || root=(sudo)
  echo "Installing ${missing[*]}" >&2
  "${root[@]}" apt-get update -qq >&2
  "${root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -qq -y --no-install-recommends "${missing[@]}" >&2
}

folder_of() {
  case $1 in
    bench | sweep) echo build/release ;;
    *) echo "build/$1" ;;
  esac
}

# build PRESET [TARGET...]: silent unless it is the first or fails.
build() {
  local preset=$1 folder
  folder=$(folder_of "$preset")
  shift
  need g++ cmake ninja-build python3
  mkdir -p build
  # Only a first build takes long enough to need a word; otherwise the command's own output is all there is.
  [[ -f $folder/build.ninja ]] || echo "Building ($preset)" >&2
  if ! { cmake --preset "$preset" --log-level=WARNING && cmake --build "$folder" --target "${@:-all}"; } >"build/$preset.log" 2>&1; then
    grep -vE '^\[[0-9]+/[0-9]+\] ' "build/$preset.log" >&2
    return 1
  fi
}
