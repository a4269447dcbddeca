#!/bin/sh
# Expected texts of the kernel tests, written by gfortran's run-time library from the layouts
# of the kernel's warnings and the water reader. Run after changing a case:
#   sh tests/chemistry/data/make_expected.sh
# The tests need only the committed .txt files, not gfortran.
set -e
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
gfortran -ffree-line-length-none -o kernel_texts "$here/kernel_texts.f90"
./kernel_texts
cp kernel_texts.txt mbound.txt "$here/"
