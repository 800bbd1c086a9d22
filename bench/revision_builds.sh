# revision_builds.sh — shared start of the comparing scripts: builds one benchmark target from an
# older revision and from the working tree.
# Sourced with $base_ref, $jobs and $work set; `build_both TARGET [FILE...]` exports the revision
# with git archive into $work/base-src (once per revision), lays the working tree's FILEs over it
# so both builds measure the same thing, builds TARGET there (in $work/base) and in build/, and
# sets old and new to the two binaries.
build_both() {
  local target=$1
  shift
  local base_rev
  base_rev="$(git rev-parse --verify "$base_ref^{commit}")"
  mkdir -p "$work"
  if [[ ! -f $work/base-src/.rev || $(cat "$work/base-src/.rev") != "$base_rev" ]]; then
    rm -rf "$work/base-src" "$work/base"
    mkdir -p "$work/base-src"
    git archive "$base_rev" | tar -x -C "$work/base-src"
    echo "$base_rev" > "$work/base-src/.rev"
  fi
  local file
  for file in "$@"; do
    cp "$file" "$work/base-src/$file"
  done
  echo "building $target of $base_ref ($(git rev-parse --short "$base_rev")) and of the working tree"
  cmake -S "$work/base-src" -B "$work/base" -DCMAKE_BUILD_TYPE=Release -DQUILLFERN_TESTS=OFF \
    -DQUILLFERN_BENCHMARKS=ON > "$work/base-configure.log"
  cmake --build "$work/base" -j "$jobs" --target "$target" > "$work/base-build.log"
  if [[ ! -f build/CMakeCache.txt ]]; then
    cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DQUILLFERN_TESTS=ON -DQUILLFERN_BENCHMARKS=ON > "$work/new-configure.log"
  fi
  cmake --build build -j "$jobs" --target "$target" > "$work/new-build.log"
  old="$work/base/bench/$target"
  new="build/bench/$target"
}
