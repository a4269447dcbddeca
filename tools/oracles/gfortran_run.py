"""Compile a Fortran program with gfortran, run it and write what it prints to a data file:
the driver of the text oracles in this folder."""
import os
import subprocess
import tempfile


def write_output(program, name, out):
    """Build `program` as name.f90, run it, and write its standard output to `out`."""
    with tempfile.TemporaryDirectory() as d:
        src = os.path.join(d, name + ".f90")
        exe = os.path.join(d, name)
        with open(src, "w") as f:
            f.write(program)
        subprocess.run(["gfortran", "-ffree-line-length-none", "-o", exe, src], check=True)
        text = subprocess.run([exe], check=True, capture_output=True, text=True).stdout
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with open(out, "w") as f:
        f.write(text)
    print("wrote", os.path.normpath(out))
