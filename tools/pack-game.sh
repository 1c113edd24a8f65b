#!/usr/bin/env bash
# Usage: tools/pack-game.sh REPOSITORY ORIGIN ARCHIVE
# Packs the branch master of a game's git repository as the archive that a launcher ships. Installed
# copies of the game update themselves from the URL ORIGIN.
set -euo pipefail
[ $# -eq 3 ] || { sed -n '2s/^# //p' "$0" >&2; exit 2; }
repository=$1
origin=$2
archive=$(realpath --canonicalize-missing "$3")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/no-template"

# A fresh clone has no hooks, no other branches and nothing uncommitted.
git -c core.autocrlf=false clone --quiet --no-local --no-tags --single-branch --branch master \
  --origin origin --template "$work/no-template" -- "$repository" "$work/game"
cd "$work/game"
git remote set-url origin -- "$origin"
rm -rf .git/logs # they name whoever packed the game, and where it lay

for script in script/gameinit.lua script/gamestart.lua; do
  [ -f "$script" ] || { echo "$repository is no game: it has no $script" >&2; exit 1; }
done

zip --quiet --recurse-paths --symlinks -X "$work/game.zip" .
mkdir -p "$(dirname "$archive")"
mv "$work/game.zip" "$archive"
