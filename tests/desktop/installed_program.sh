#!/bin/sh
# Runs the installed program headless from an unrelated working folder with no --data: it must reach the
# home screen on the data installed beside it, and write nothing under the install.
# Usage: installed_program.sh <root> <prefix> <script>
set -eu
root=$1 prefix=$2 script=$3
program=$root$prefix/bin/brimwick
data=$root$prefix/share/brimwick
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/elsewhere"
cd "$work/elsewhere"
touch "$work/before"

"$program" --headless --script "$script" --storage "$work/storage" --seed 1 >"$work/run.txt" 2>&1 || {
    cat "$work/run.txt"; echo "the installed program failed"; exit 1; }
if ! grep -qx "screen: HomeScreen" "$work/run.txt"; then
    cat "$work/run.txt"; echo "the installed program did not reach the home screen"; exit 1
fi
written=$(find "$root" -newer "$work/before")
if [ -n "$written" ]; then echo "written under the install: $written"; exit 1; fi

# The build's data folder is still there to fall back on. Moved elsewhere without its home screen, the
# install must miss that very file: it plays the data beside it, wherever it lies.
cp -a "$root$prefix" "$work/moved"
rm "$work/moved/share/brimwick/Brimwick_Data/HomeScreen.bwb"
"$work/moved/bin/brimwick" --headless --script "$script" --storage "$work/storage2" --seed 1 >"$work/run2.txt" 2>&1 ||
    true
if ! grep -qF "AssetLoader :: Find Not Found $work/moved/share/brimwick/Brimwick_Data/HomeScreen.bwb" "$work/run2.txt"
then
    cat "$work/run2.txt"; echo "the installed program did not read its home screen from beside it"; exit 1
fi
echo "the installed program reached the home screen on $data"
