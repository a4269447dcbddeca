"""The native thermodynamic database format of the fixture databases of the kernel tests:
header, coefficient count, temperature grid, primary species, then records a, b, c of every
secondary species, mineral, gas and surface complex, each section ended by 'null'."""


def write(path, header, grid_temps, logk, primary, secondary, minerals, gases, surface=()):
    """header: lines before '!end-of-header'; logk(fit, t) the log K of a fit at t (deg C);
    primary: (name, a0, z, mw); secondary: (name, mw, a0, z, components, fit); minerals:
    (name, mw, molar volume cm3/mol, components, fit); gases: (name, mw, diameter m,
    components, fit); surface: (name, charge, components, fit). Components: (nu, name)."""

    def grid(fit):
        return " ".join("%10.4f" % logk(fit, t) for t in grid_temps)

    def coefs(fit, extra=True):
        return " ".join("%22.15E" % x for x in fit) + ("  0 0 0 0 0" if extra else "")

    def comps(c):
        return " ".join("%8.4f '%s'" % (nu, n) for nu, n in c)

    lines = list(header) + ["!end-of-header", "coefficients 5", "8 " + " ".join("%g" % t for t in grid_temps)]
    for n, a0, z, mw in primary:
        lines.append("'%s' %6.3f %4.1f %10.5f  0 0" % (n, a0, z, mw))
    lines.append("'null'")

    def section(rows, head, extra=True):
        for r in rows:
            n, c, fit = r[0], r[-2], r[-1]
            lines.append(head(r) + " %d %s" % (len(c), comps(c)))
            lines.append("'%s' %s" % (n, grid(fit)))
            lines.append("'%s' %s" % (n, coefs(fit, extra)))
        lines.append("'null'")

    section(secondary, lambda r: "'%s' %10.5f %6.3f %4.1f" % (r[0], r[1], r[2], r[3]))
    section(minerals, lambda r: "'%s' %10.5f %10.4f" % (r[0], r[1], r[2]))
    section(gases, lambda r: "'%s' %10.5f %10.4E" % (r[0], r[1], r[2]))
    section(surface, lambda r: "'%s' %4.1f" % (r[0], r[1]), extra=False)
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")
