#include "engine/math/PortableMath.h"

#include <cmath>
#include <limits>

// Only + - * /, sqrt and the exact helpers floor, frexp, ldexp, copysign and fabs appear below: their
// results are fixed by IEEE 754 and so are the same on every platform. The polynomials are plain
// Taylor series, each cut where its next term falls below a double's last bit on the reduced range;
// the coefficients are constant expressions, rounded the one IEEE way by the compiler.
namespace engine::PortableMath {

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// pi/2 in three parts of at most 32 bits each: k times a part is exact for |k| < 2^20, so the
// reduction x - k pi/2 keeps its digits for |x| up to about 1.6e6.
constexpr double halfPi1 = 1.57079632673412561417e+00;
constexpr double halfPi2 = 6.07710050630396597660e-11;
constexpr double halfPi3 = 2.02226624871116645580e-21;
constexpr double twoOverPi = 6.36619772367581382433e-01;
constexpr double quarterPi = 7.85398163397448278999e-01;

// pi and pi/2 as a double and the rest.
constexpr double piHigh = 3.141592653589793116e+00;
constexpr double piLow = 1.2246467991473532e-16;
constexpr double halfPiHigh = 1.5707963267948966e+00;
constexpr double halfPiLow = 6.123233995736766e-17;

// ln 2 in a 32-bit part and the rest: k ln2High is exact for the k an exponent can have.
constexpr double ln2High = 6.93147180369123816490e-01;
constexpr double ln2Low = 1.90821492927058770002e-10;
constexpr double ln2 = 6.93147180559945286227e-01;
constexpr double log2OfE = 1.44269504088896338700e+00;

// atan(i/8) for i = 0..8, as a double and the rest.
constexpr double atanHigh[9] = {0.0,
                                0.12435499454676144,
                                0.24497866312686414,
                                0.35877067027057225,
                                0.4636476090008061,
                                0.5585993153435624,
                                0.6435011087932844,
                                0.7188299996216245,
                                0.7853981633974483};
constexpr double atanLow[9] = {0.0,
                               -3.1253241424539383e-18,
                               1.0698755618734451e-17,
                               -2.4623815582638635e-17,
                               2.2698777452961687e-17,
                               -5.4556305485916264e-18,
                               1.5834785051444286e-17,
                               -2.1478388444456983e-17,
                               3.061616997868383e-17};

// sin r and cos r for |r| <= pi/4 (plus the reduction's slack): the series up to r^17 and r^18, whose
// next terms are below 2^-53 of the result there. The polynomials in z = r^2 are summed in pairs
// (Estrin's order) rather than one term after the other, which halves the chain of dependent
// operations; the order is fixed, so the result is too.
double SinKernel(double r) {
    const double z = r * r, z2 = z * z, z4 = z2 * z2;
    const double p01 = -1.0 / 6.0 + z * (1.0 / 120.0);
    const double p23 = -1.0 / 5040.0 + z * (1.0 / 362880.0);
    const double p45 = -1.0 / 39916800.0 + z * (1.0 / 6227020800.0);
    const double p67 = -1.0 / 1307674368000.0 + z * (1.0 / 355687428096000.0);
    const double p = (p01 + z2 * p23) + z4 * (p45 + z2 * p67);
    return r + r * z * p;
}

double CosKernel(double r) {
    const double z = r * r, z2 = z * z, z4 = z2 * z2, z8 = z4 * z4;
    const double p01 = -0.5 + z * (1.0 / 24.0);
    const double p23 = -1.0 / 720.0 + z * (1.0 / 40320.0);
    const double p45 = -1.0 / 3628800.0 + z * (1.0 / 479001600.0);
    const double p67 = -1.0 / 87178291200.0 + z * (1.0 / 20922789888000.0);
    const double p8 = -1.0 / 6402373705728000.0;
    const double p = (p01 + z2 * p23) + z4 * (p45 + z2 * p67) + z8 * p8;
    return 1.0 + z * p;
}

// The same two for a result that will be rounded to a float: the series up to r^13 and r^14, whose
// next terms are below 2^-45 of the result, some 2^-21 of a float's last place, so the rounding to
// float is as the full series' (see PortableMathTest) at two thirds of the work.
double SinKernelForFloat(double r) {
    const double z = r * r, z2 = z * z, z4 = z2 * z2;
    const double p01 = -1.0 / 6.0 + z * (1.0 / 120.0);
    const double p23 = -1.0 / 5040.0 + z * (1.0 / 362880.0);
    const double p45 = -1.0 / 39916800.0 + z * (1.0 / 6227020800.0);
    return r + r * z * ((p01 + z2 * p23) + z4 * p45);
}

double CosKernelForFloat(double r) {
    const double z = r * r, z2 = z * z, z4 = z2 * z2;
    const double p01 = -0.5 + z * (1.0 / 24.0);
    const double p23 = -1.0 / 720.0 + z * (1.0 / 40320.0);
    const double p45 = -1.0 / 3628800.0 + z * (1.0 / 479001600.0);
    const double p6 = -1.0 / 87178291200.0;
    return 1.0 + z * ((p01 + z2 * p23) + z4 * (p45 + z2 * p6));
}

// x = k pi/2 + r with |r| <= about pi/4; returns r and k mod 4 in quadrant. k is rounded half away
// from zero through a truncating conversion, which is exact and needs no library call.
double Reduce(double x, int& quadrant) {
    if (std::fabs(x) <= quarterPi) {
        quadrant = 0;
        return x;
    }
    const double scaled = x * twoOverPi;
    double k;
    if (std::fabs(scaled) < 0x1.0p52) {
        const long long whole = static_cast<long long>(scaled + (scaled < 0.0 ? -0.5 : 0.5));
        k = static_cast<double>(whole);
        quadrant = static_cast<int>(whole & 3);
    } else { // every double this large is a whole number; only its last two bits matter
        k = scaled;
        quadrant = static_cast<int>(k - 4.0 * std::floor(k * 0.25));
    }
    double r = x - k * halfPi1;
    r -= k * halfPi2;
    r -= k * halfPi3;
    return r;
}

// atan t for 0 <= t <= 1 as high + low: atan(c) from the table for the nearest c = i/8, plus atan
// of what is left, (t - c) / (1 + t c), which is under 1/16.
void AtanUnit(double t, double& high, double& low) {
    const int i = static_cast<int>(t * 8.0 + 0.5);
    const double c = i * 0.125;
    const double u = (t - c) / (1.0 + t * c);
    const double z = u * u;
    double p = -1.0 / 15.0;
    p = p * z + 1.0 / 13.0;
    p = p * z - 1.0 / 11.0;
    p = p * z + 1.0 / 9.0;
    p = p * z - 1.0 / 7.0;
    p = p * z + 1.0 / 5.0;
    p = p * z - 1.0 / 3.0;
    high = atanHigh[i];
    low = atanLow[i] + (u + u * z * p);
}

} // namespace

void SinCos(double x, double& sine, double& cosine) {
    if (x == 0.0) { // no turn at all, the commonest rotation of an Euler triple's axes
        sine = x;
        cosine = 1.0;
        return;
    }
    if (!std::isfinite(x)) {
        sine = cosine = nan;
        return;
    }
    int quadrant = 0;
    const double r = Reduce(x, quadrant);
    const double s = SinKernel(r), c = CosKernel(r);
    switch (quadrant) {
    case 0: sine = s, cosine = c; break;
    case 1: sine = c, cosine = -s; break;
    case 2: sine = -s, cosine = -c; break;
    default: sine = -c, cosine = s; break;
    }
}

double Sin(double x) {
    if (!std::isfinite(x)) return nan;
    int quadrant = 0;
    const double r = Reduce(x, quadrant);
    switch (quadrant) {
    case 0: return SinKernel(r);
    case 1: return CosKernel(r);
    case 2: return -SinKernel(r);
    default: return -CosKernel(r);
    }
}

double Cos(double x) {
    if (!std::isfinite(x)) return nan;
    int quadrant = 0;
    const double r = Reduce(x, quadrant);
    switch (quadrant) {
    case 0: return CosKernel(r);
    case 1: return -SinKernel(r);
    case 2: return -CosKernel(r);
    default: return SinKernel(r);
    }
}

double Tan(double x) {
    if (!std::isfinite(x)) return nan;
    int quadrant = 0;
    const double r = Reduce(x, quadrant);
    const double s = SinKernel(r), c = CosKernel(r);
    return quadrant % 2 == 0 ? s / c : -c / s;
}

double Atan2(double y, double x) {
    if (std::isnan(x) || std::isnan(y)) return x + y;
    const double ay = std::fabs(y), ax = std::fabs(x);
    if (ay == 0.0) return std::signbit(x) ? std::copysign(piHigh, y) : y;
    if (ax == 0.0) return std::copysign(halfPiHigh, y);
    double angle;
    if (std::isinf(ax)) {
        angle = std::isinf(ay) ? (x > 0.0 ? quarterPi : 3.0 * quarterPi) : (x > 0.0 ? 0.0 : piHigh);
        return std::copysign(angle, y);
    }
    if (std::isinf(ay)) return std::copysign(halfPiHigh, y);
    double high, low;
    if (ay <= ax) {
        AtanUnit(ay / ax, high, low);
        angle = high + low;
    } else {
        AtanUnit(ax / ay, high, low);
        angle = (halfPiHigh - high) + (halfPiLow - low);
    }
    if (x < 0.0) angle = (piHigh - angle) + piLow;
    return std::copysign(angle, y);
}

double Atan(double x) { return Atan2(x, 1.0); }

double Asin(double x) {
    if (!(std::fabs(x) <= 1.0)) return nan;
    return Atan2(x, std::sqrt((1.0 - x) * (1.0 + x)));
}

double Acos(double x) {
    if (!(std::fabs(x) <= 1.0)) return nan;
    return Atan2(std::sqrt((1.0 - x) * (1.0 + x)), x);
}

double Exp(double x) {
    if (std::isnan(x)) return x;
    if (x > 709.782712893384) return infinity;
    if (x < -745.1332191019412) return 0.0;
    // x = k ln2 + r with |r| <= ln2 / 2.
    const double k = std::floor(x * log2OfE + 0.5);
    const double r = (x - k * ln2High) - k * ln2Low;
    double p = 1.0 / 6402373705728000.0;
    p = p * r + 1.0 / 355687428096000.0;
    p = p * r + 1.0 / 20922789888000.0;
    p = p * r + 1.0 / 1307674368000.0;
    p = p * r + 1.0 / 87178291200.0;
    p = p * r + 1.0 / 6227020800.0;
    p = p * r + 1.0 / 479001600.0;
    p = p * r + 1.0 / 39916800.0;
    p = p * r + 1.0 / 3628800.0;
    p = p * r + 1.0 / 362880.0;
    p = p * r + 1.0 / 40320.0;
    p = p * r + 1.0 / 5040.0;
    p = p * r + 1.0 / 720.0;
    p = p * r + 1.0 / 120.0;
    p = p * r + 1.0 / 24.0;
    p = p * r + 1.0 / 6.0;
    p = p * r + 0.5;
    p = p * r + 1.0;
    const double e = 1.0 + r * p;
    // Two scalings keep 2^k in range where k alone would overflow or underflow the factor.
    const int whole = static_cast<int>(k);
    return std::ldexp(std::ldexp(e, whole / 2), whole - whole / 2);
}

double Log(double x) {
    if (std::isnan(x) || x < 0.0) return nan;
    if (x == 0.0) return -infinity;
    if (std::isinf(x)) return x;
    int exponent = 0;
    double m = std::frexp(x, &exponent); // exact, m in [0.5, 1)
    if (m < 0.70710678118654752440) {
        m *= 2.0;
        --exponent;
    }
    // log m = 2 atanh(s) with s = (m - 1) / (m + 1), |s| < 0.172.
    const double f = m - 1.0; // exact
    const double s = f / (2.0 + f);
    const double z = s * s;
    double p = 1.0 / 23.0;
    p = p * z + 1.0 / 21.0;
    p = p * z + 1.0 / 19.0;
    p = p * z + 1.0 / 17.0;
    p = p * z + 1.0 / 15.0;
    p = p * z + 1.0 / 13.0;
    p = p * z + 1.0 / 11.0;
    p = p * z + 1.0 / 9.0;
    p = p * z + 1.0 / 7.0;
    p = p * z + 1.0 / 5.0;
    p = p * z + 1.0 / 3.0;
    const double logM = 2.0 * s + 2.0 * s * (z * p);
    const double e = exponent;
    return e * ln2High + (logM + e * ln2Low);
}

double Hypot(double x, double y) { return std::sqrt(x * x + y * y); }

void SinCos(float x, float& sine, float& cosine) {
    if (x == 0.0f) {
        sine = x;
        cosine = 1.0f;
        return;
    }
    if (!std::isfinite(x)) {
        sine = cosine = static_cast<float>(nan);
        return;
    }
    int quadrant = 0;
    const double r = Reduce(x, quadrant);
    const float s = static_cast<float>(SinKernelForFloat(r)), c = static_cast<float>(CosKernelForFloat(r));
    switch (quadrant) {
    case 0: sine = s, cosine = c; break;
    case 1: sine = c, cosine = -s; break;
    case 2: sine = -s, cosine = -c; break;
    default: sine = -c, cosine = s; break;
    }
}

float Sin(float x) {
    float sine, cosine;
    SinCos(x, sine, cosine);
    return sine;
}

float Cos(float x) {
    float sine, cosine;
    SinCos(x, sine, cosine);
    return cosine;
}
float Tan(float x) { return static_cast<float>(Tan(static_cast<double>(x))); }
float Atan2(float y, float x) { return static_cast<float>(Atan2(static_cast<double>(y), static_cast<double>(x))); }
float Asin(float x) { return static_cast<float>(Asin(static_cast<double>(x))); }
float Acos(float x) { return static_cast<float>(Acos(static_cast<double>(x))); }
float Exp(float x) { return static_cast<float>(Exp(static_cast<double>(x))); }
float Log(float x) { return static_cast<float>(Log(static_cast<double>(x))); }
float Exp2(float x) { return static_cast<float>(Exp(static_cast<double>(x) * ln2)); }
float Log2(float x) { return static_cast<float>(Log(static_cast<double>(x)) * log2OfE); }
// The squares of floats are exact in double; the sum and the root round once each.
float Hypot(float x, float y) { return static_cast<float>(Hypot(static_cast<double>(x), static_cast<double>(y))); }

} // namespace engine::PortableMath
