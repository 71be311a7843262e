# Sourced by the scripts that build and test: what the builds, the tests and the
# tools write for themselves (TMPDIR, and Qt's runtime folder, which it would
# otherwise make as /tmp/runtime-USER) goes into a scratch folder of this run,
# removed when the script ends.
#   . scripts/scratch-folder.sh NAME
TMPDIR=$(mktemp -d "${TMPDIR:-/tmp}/pqv120-$1.XXXXXX")
export TMPDIR
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR=$TMPDIR/runtime
  mkdir -m 700 "$XDG_RUNTIME_DIR"
fi
trap 'rm -rf "$TMPDIR"' EXIT
