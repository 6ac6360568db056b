#pragma once
// The relations between the slope M of the critical state line and K0 of
// normal consolidation that the soft-soil type models use. Pure functions,
// safe on any thread. Results that are not numbers are passed on as such:
// callers decide to keep their old value then.

namespace vrk::materials {

// The largest real root of A x^3 + B x^2 + C x + D, by the trigonometric
// form when there are three real roots (a candidate above 1 counts as -1,
// since K0nc above 1 has no meaning here) and by Cardano's formula
// otherwise.
double SolveCubicLargestRoot(double a, double b, double c, double d);

// K0nc from the critical state slope "m" and the Poisson's ratio "nu"; only
// the ratio lambda/kappa of the two indices matters.
double K0ncFromCriticalStateSlope(double kappa, double lambda, double m, double nu);

// The critical state slope of the soft-soil models from K0nc, with
// Mohr-Coulomb's 6 sin phi / (3 - sin phi) as floor. When the floor is taken
// (and the cubic gives a finite K0nc) "k0nc" is replaced by the K0nc that
// the floor implies. With kappa* not above 1e-12 M is 0 and "k0nc" stays.
double SoftSoilCriticalStateSlope(double nu, double lambdaModified, double kappaModified, double phiDegrees,
                                  double& k0nc);

}  // namespace vrk::materials
