#!/usr/bin/python3
"""Write tests/props/data/water_iapws.txt: reference values of water and steam for the tests
of the water-property routines.

Where the values come from: Debian's python3-iapws (1.5.x), which implements the IAPWS
Industrial Formulation 1997 (IAPWS-IF97) for saturation pressure, density and enthalpy and
the IAPWS 2008 release for the viscosity and the IAPWS 2011 release for the thermal
conductivity of ordinary water substance (both with the IAPWS-95 density). The routines under test
evaluate the older IFC-67 formulation, which differs from IAPWS-IF97 by about 0.1 % in
density and saturation pressure (partly because IFC-67 uses the IPTS-68 temperature scale);
the tests carry tolerances of that size.

Run:  /usr/bin/python3 tools/props/make_water_refs.py > tests/props/data/water_iapws.txt
"""
import iapws

print("# Reference values from python3-iapws %s (IAPWS-IF97; viscosity IAPWS 2008; thermal conductivity IAPWS 2011)" % iapws.__version__)
print("# kind  T[C]  P[Pa]  value   (psat [Pa]; rho [kg/m3]; h, u [J/kg]; mu [Pa s]; k [W/(m K)])")

for t in [1.0, 5.0, 10.0, 25.0, 50.0, 75.0, 100.0, 150.0, 200.0, 250.0, 300.0, 350.0, 370.0]:
    s = iapws.IAPWS97(T=t + 273.15, x=0.0)
    print("psat %.2f 0 %.9e" % (t, s.P * 1e6))

liquid = [(5, 1e5), (25, 1e5), (25, 1e7), (50, 1e6), (80, 2e7), (100, 1e7), (150, 1e6),
          (200, 5e6), (250, 1e7), (300, 2e7), (20, 5e7)]
for t, p in liquid:
    s = iapws.IAPWS97(T=t + 273.15, P=p * 1e-6)
    print("liq_rho %.2f %.6e %.9e" % (t, p, s.rho))
    print("liq_h %.2f %.6e %.9e" % (t, p, s.h * 1e3))
    print("liq_u %.2f %.6e %.9e" % (t, p, s.u * 1e3))

vapour = [(50, 1e4), (100, 5e4), (150, 4e5), (200, 1e5), (250, 2e6), (300, 1e6), (300, 8e6), (400, 1e7)]
for t, p in vapour:
    s = iapws.IAPWS97(T=t + 273.15, P=p * 1e-6)
    print("vap_rho %.2f %.6e %.9e" % (t, p, s.rho))
    print("vap_u %.2f %.6e %.9e" % (t, p, s.u * 1e3))

for t, p in [(10, 1e5), (20, 1e5), (40, 1e5), (60, 1e5), (80, 1e5), (100, 1e6), (150, 1e6),
             (200, 5e6), (250, 1e7), (300, 2e7)]:
    s = iapws.IAPWS95(T=t + 273.15, P=p * 1e-6)
    print("liq_mu %.2f %.6e %.9e" % (t, p, s.mu))

for t, p in [(20, 1e5), (50, 1e5), (80, 1e5), (150, 5e6), (250, 1e7)]:
    s = iapws.IAPWS95(T=t + 273.15, P=p * 1e-6)
    print("liq_k %.2f %.6e %.9e" % (t, p, s.k))
