#!/bin/sh
# Installs the build under a fresh staging folder, as a package build does: DESTDIR=<root>, --prefix <prefix>.
# Usage: install_into.sh <cmake> <build folder> <root> <prefix>
set -eu
cmake=$1 build=$2 root=$3 prefix=$4
rm -rf "$root"
DESTDIR=$root "$cmake" --install "$build" --prefix "$prefix" >/dev/null
echo "installed into $root$prefix"
