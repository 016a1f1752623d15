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

// sin r and cos r for |r| <= pi/4 (plus the reduction's slack).
double SinKernel(double r) {
    const double z = r * r;
    double p = 1.0 / 51090942171709440000.0;
    p = p * z - 1.0 / 121645100408832000.0;
    p = p * z + 1.0 / 355687428096000.0;
    p = p * z - 1.0 / 1307674368000.0;
    p = p * z + 1.0 / 6227020800.0;
    p = p * z - 1.0 / 39916800.0;
    p = p * z + 1.0 / 362880.0;
    p = p * z - 1.0 / 5040.0;
    p = p * z + 1.0 / 120.0;
    p = p * z - 1.0 / 6.0;
    return r + r * z * p;
}

double CosKernel(double r) {
    const double z = r * r;
    double p = -1.0 / 1124000727777607680000.0;
    p = p * z + 1.0 / 2432902008176640000.0;
    p = p * z - 1.0 / 6402373705728000.0;
    p = p * z + 1.0 / 20922789888000.0;
    p = p * z - 1.0 / 87178291200.0;
    p = p * z + 1.0 / 479001600.0;
    p = p * z - 1.0 / 3628800.0;
    p = p * z + 1.0 / 40320.0;
    p = p * z - 1.0 / 720.0;
    p = p * z + 1.0 / 24.0;
    p = p * z - 0.5;
    return 1.0 + z * p;
}

// x = k pi/2 + r with |r| <= about pi/4; returns r and k mod 4 in quadrant.
double Reduce(double x, int& quadrant) {
    if (std::fabs(x) <= quarterPi) {
        quadrant = 0;
        return x;
    }
    const double k = std::floor(x * twoOverPi + 0.5);
    double r = x - k * halfPi1;
    r -= k * halfPi2;
    r -= k * halfPi3;
    const double turns = k - 4.0 * std::floor(k * 0.25); // exact: k is a whole number
    quadrant = static_cast<int>(turns);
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

float Sin(float x) { return static_cast<float>(Sin(static_cast<double>(x))); }
float Cos(float x) { return static_cast<float>(Cos(static_cast<double>(x))); }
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
