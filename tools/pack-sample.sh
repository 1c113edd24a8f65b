#!/usr/bin/env bash
# Usage: tools/pack-sample.sh ORIGIN ARCHIVE
# Makes a repository of sample/ at ORIGIN, and packs the commit before its last as ARCHIVE. So the
# launcher's first run has a real update to fetch, and needs no network for it.
set -euo pipefail
tools=$(realpath "$(dirname "$0")")
origin=$(realpath --canonicalize-missing "$1")
archive=$2

# The same commits on every machine, whatever git is set up to do there or is doing at the moment.
unset $(git rev-parse --local-env-vars)
export GIT_CONFIG_GLOBAL=/dev/null GIT_CONFIG_NOSYSTEM=1
export GIT_{AUTHOR,COMMITTER}_NAME=GF GIT_{AUTHOR,COMMITTER}_EMAIL=gf@example.invalid
export GIT_{AUTHOR,COMMITTER}_DATE='2000-01-01T00:00:00Z'

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -R "$tools/../sample/." "$work"
git -C "$work" init --quiet --initial-branch master

echo 'return "1.0"' >"$work/script/version.lua"
git -C "$work" add --all
git -C "$work" commit --quiet --message "The version that is shipped"
"$tools/pack-game.sh" "$work" "$origin" "$archive"

cp "$tools/../sample/script/version.lua" "$work/script/version.lua"
git -C "$work" commit --quiet --all --message "The version that the first run updates to"

[ -d "$origin" ] || git init --quiet --bare --initial-branch master "$origin"
git -C "$work" push --quiet --force "$origin" master
