# Sourced by the Windows scripts: a quiet wine in its own prefix (the folder given,
# created on first use), so that nothing touches the user's ~/.wine.
#   source scripts/windows/wine-env.sh build-win/wineprefix
export WINEPREFIX
WINEPREFIX=$(realpath -m "${1:?wine prefix folder}")
export WINEDEBUG=-all
# A UTF-8 locale, whatever the caller's (none at all under env -i): without one,
# wine makes no Start-menu shortcut at all; and the
# tests see the same wine wherever they run.
export LC_ALL=C.UTF-8
# Neither Mono nor Gecko is offered for download when the prefix is made.
export WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  wineboot --init >/dev/null 2>&1
  wineserver --wait
fi
