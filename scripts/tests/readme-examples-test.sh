#!/usr/bin/env bash
# Runs the README's shell examples as a new user would copy them: every block
# marked "<!-- README example: run by its test -->", in the README's order, in
# one scratch folder that holds build/ (the built tools) and a copy of examples/,
# so that a file a block names comes from examples/ or from an earlier block.
# Prompts are answered with Enter; the user's settings and archive are not
# touched (the scratch folder is HOME and the XDG folders). A block that fails,
# or leaves a program running after it, fails the test.
#   scripts/tests/readme-examples-test.sh BUILD
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/home" "$work/config" "$work/data" "$work/tmp" "$work/blocks"
ln -s "$build" "$work/build"
cp -r "$root/examples" "$work/examples"

# The marked blocks, one file each, their indentation (a block in a list) taken off.
awk -v dir="$work/blocks" '
  /<!-- README example: run by its test -->/ { marked = 1; next }
  marked && /^ *```sh *$/ { inside = 1; marked = 0; n++; file = sprintf("%s/%02d.sh", dir, n);
                            match($0, /^ */); indent = RLENGTH; start = NR; next }
  inside && /^ *``` *$/ { inside = 0; close(file); next }
  inside { print substr($0, indent + 1) > file; next }
  marked && NF { marked = 0 }
' "$root/README.md"
blocks=("$work"/blocks/*.sh)
[ -e "${blocks[0]}" ] || { echo "FAIL: no marked example in README.md" >&2; exit 1; }

failed=0
for block in "${blocks[@]}"; do
  name=$(basename "$block" .sh)
  # Each block in a shell of its own, which waits for what it started in the
  # background before it ends (a simulator ends with its transfer), with a limit.
  if ! (cd "$work" && env -i PATH="$PATH" HOME="$work/home" TMPDIR="$work/tmp" LANG=C.UTF-8 \
          XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
          timeout --kill-after=5 60 bash -euo pipefail -c "$(cat "$block"); wait" \
          < <(yes '') > "$work/$name.out" 2> "$work/$name.err"); then
    echo "FAIL: README example $name failed:" >&2
    sed 's/^/    /' "$block" >&2
    echo "  its output:" >&2
    tail -n 20 "$work/$name.out" "$work/$name.err" | sed 's/^/    /' >&2
    failed=1
  fi
done
[ $failed -eq 0 ] && echo "README examples: ${#blocks[@]} blocks ran as written"
exit $failed
