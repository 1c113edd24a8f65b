#!/usr/bin/env bash
# Usage: tools/fetch-lua.sh FILE
# Fetches the Lua 5.3.6 source archive from the machine's own apt sources. It works with private
# lists and caches, so it needs no root and leaves the system as it is.
set -euo pipefail

target=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/parts" "$work/lists/partial" "$work/cache"
touch "$work/sources.list"

shopt -s nullglob
for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ ! -f "$list" ] || sed -n 's/^deb[[:space:]]/deb-src /p' "$list" >>"$work/sources.list"
done
for list in /etc/apt/sources.list.d/*.sources; do
  sed 's/^Types:.*/Types: deb-src/' "$list" >"$work/parts/$(basename "$list")"
done

private=(-qq -o "Dir::Etc::SourceList=$work/sources.list" -o "Dir::Etc::SourceParts=$work/parts"
  -o "Dir::State::Lists=$work/lists" -o "Dir::Cache=$work/cache"
  -o "APT::Sandbox::User=$(id -un)" -o Acquire::Retries=3)
# A third-party source without source packages fails the update; the others have still been read.
apt-get "${private[@]}" update || true
(cd "$work" && apt-get "${private[@]}" source --download-only lua5.3 >/dev/null)
mv "$work/lua5.3_5.3.6.orig.tar.gz" "$target"
