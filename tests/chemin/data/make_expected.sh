#!/bin/sh
# Expected texts of the chemistry-input tests, written by gfortran's run-time library from the
# layouts as the reactive-transport controls and the zone blocks of chemical.inp give them. Run
# after changing a case:
#   sh tests/chemin/data/make_expected.sh
# The tests need only the committed .txt files, not gfortran.
set -e
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
gfortran -o solute_echo "$here/solute_echo.f90"
./solute_echo
cp solute_echo.txt "$here/solute_echo.txt"
gfortran -ffree-line-length-none -o zone_texts "$here/zone_texts.f90"
./zone_texts
cp zone_texts.txt aqkin_texts.txt aqkin_list12.txt "$here/"
