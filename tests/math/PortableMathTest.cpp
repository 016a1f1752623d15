#include "engine/math/PortableMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>

namespace engine {
namespace {

namespace P = PortableMath;

// A million inputs in an optimised build, a tenth of that where the sanitizers slow every call.
#ifdef NDEBUG
constexpr int inputs = 1000000;
#else
constexpr int inputs = 100000;
#endif

// The same inputs on every run: a 64-bit LCG's top bits spread over [low, high].
class Inputs {
public:
    Inputs(double low, double high) : low(low), high(high) {}
    double Next() {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return low + (high - low) * static_cast<double>(state >> 11) * 0x1.0p-53;
    }

private:
    double low, high;
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
};

// The distance of got from the true value in units in the last place of the result's type, with
// the long double library (64-bit mantissa here) as the truth.
template <class T> double UlpError(T got, long double truth) {
    const T nearest = static_cast<T>(truth);
    if (nearest == 0 && got == 0) return 0.0;
    int exponent = 0;
    std::frexp(static_cast<T>(nearest == 0 ? std::numeric_limits<T>::min() : nearest), &exponent);
    const long double ulp = std::ldexp(1.0L, exponent - std::numeric_limits<T>::digits);
    return static_cast<double>(std::fabs(static_cast<long double>(got) - truth) / ulp);
}

struct Case {
    const char* name;
    double low, high;
    std::function<double(double)> error; // of one input
    double bound;                        // the largest error allowed, in ulp
};

double Worst(const Case& c) {
    Inputs draw(c.low, c.high);
    double worst = 0.0;
    for (int i = 0; i < inputs; ++i) worst = std::max(worst, c.error(draw.Next()));
    return worst;
}

template <class F, class R> std::function<double(double)> Float(F ours, R truth) {
    return [=](double x) {
        const float f = static_cast<float>(x);
        return UlpError<float>(ours(f), truth(static_cast<long double>(f)));
    };
}

template <class F, class R> std::function<double(double)> Double(F ours, R truth) {
    return [=](double x) { return UlpError<double>(ours(x), truth(static_cast<long double>(x))); };
}

// Each function over the range the game gives it, against the bound docs/figures.md states. The
// float results round a double that is nearly exact, so they stay within a hair of half an ulp.
// TARVIK_PRINT_ACCURACY=1 prints the measured worst cases (the table in docs/figures.md).
TEST(PortableMathTest, StaysWithinItsStatedAccuracy) {
    const Case cases[] = {
        {"sin float", -1e4, 1e4, Float([](float x) { return P::Sin(x); }, [](long double x) { return sinl(x); }), 0.501},
        {"cos float", -1e4, 1e4, Float([](float x) { return P::Cos(x); }, [](long double x) { return cosl(x); }), 0.501},
        {"tan float", -1.55, 1.55, Float([](float x) { return P::Tan(x); }, [](long double x) { return tanl(x); }), 0.501},
        {"atan2 float (y, 1.3)", -100.0, 100.0,
         Float([](float y) { return P::Atan2(y, 1.3f); }, [](long double y) { return atan2l(y, static_cast<long double>(1.3f)); }), 0.501},
        {"atan2 float (0.7, x)", -100.0, 100.0,
         Float([](float x) { return P::Atan2(0.7f, x); }, [](long double x) { return atan2l(static_cast<long double>(0.7f), x); }), 0.501},
        {"asin float", -1.0, 1.0, Float([](float x) { return P::Asin(x); }, [](long double x) { return asinl(x); }), 0.501},
        {"acos float", -1.0, 1.0, Float([](float x) { return P::Acos(x); }, [](long double x) { return acosl(x); }), 0.501},
        {"exp float", -80.0, 80.0, Float([](float x) { return P::Exp(x); }, [](long double x) { return expl(x); }), 0.501},
        {"log float", 1e-6, 1e6, Float([](float x) { return P::Log(x); }, [](long double x) { return logl(x); }), 0.501},
        {"log float near 1", 0.5, 2.0, Float([](float x) { return P::Log(x); }, [](long double x) { return logl(x); }), 0.501},
        {"exp2 float", -60.0, 60.0, Float([](float x) { return P::Exp2(x); }, [](long double x) { return exp2l(x); }), 0.501},
        {"log2 float", 1e-3, 1e3, Float([](float x) { return P::Log2(x); }, [](long double x) { return log2l(x); }), 0.501},
        {"sin double", -1e4, 1e4, Double([](double x) { return P::Sin(x); }, [](long double x) { return sinl(x); }), 2.5},
        {"cos double", -1e4, 1e4, Double([](double x) { return P::Cos(x); }, [](long double x) { return cosl(x); }), 2.5},
        {"atan2 double (y, 1.3)", -100.0, 100.0,
         Double([](double y) { return P::Atan2(y, 1.3); }, [](long double y) { return atan2l(y, 1.3L); }), 2.5},
        {"atan2 double (0.7, x)", -100.0, 100.0,
         Double([](double x) { return P::Atan2(0.7, x); }, [](long double x) { return atan2l(0.7L, x); }), 2.5},
        {"exp double", -700.0, 700.0, Double([](double x) { return P::Exp(x); }, [](long double x) { return expl(x); }), 2.5},
        {"log double", 1e-6, 1e6, Double([](double x) { return P::Log(x); }, [](long double x) { return logl(x); }), 2.5},
        {"log double near 1", 0.5, 2.0, Double([](double x) { return P::Log(x); }, [](long double x) { return logl(x); }), 2.5},
    };
    const bool print = std::getenv("TARVIK_PRINT_ACCURACY") != nullptr;
    for (const Case& c : cases) {
        const double worst = Worst(c);
        if (print) std::printf("| %s | [%g, %g] | %.4f |\n", c.name, c.low, c.high, worst);
        EXPECT_LE(worst, c.bound) << c.name;
    }
}

TEST(PortableMathTest, KeepsTheLibrarysSpecialValues) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Special {
        const char* name;
        double got, expected;
    };
    const Special cases[] = {
        {"atan2(+0, -0) is pi", P::Atan2(0.0, -0.0), M_PI},
        {"atan2(-0, -1) is -pi", P::Atan2(-0.0, -1.0), -M_PI},
        {"atan2(1, 0) is pi/2", P::Atan2(1.0, 0.0), M_PI / 2},
        {"atan2(-1, -inf) is -pi", P::Atan2(-1.0, -inf), -M_PI},
        {"atan2(inf, -inf) is 3pi/4", P::Atan2(inf, -inf), 3 * M_PI / 4},
        {"atan(inf) is pi/2", P::Atan(inf), M_PI / 2},
        {"acos(-1) is pi", P::Acos(-1.0), M_PI},
        {"asin(1) is pi/2", P::Asin(1.0), M_PI / 2},
        {"exp(0) is 1", P::Exp(0.0), 1.0},
        {"exp(-inf) is 0", P::Exp(-inf), 0.0},
        {"exp(1000) is inf", P::Exp(1000.0), inf},
        {"log(1) is 0", P::Log(1.0), 0.0},
        {"log(0) is -inf", P::Log(0.0), -inf},
        {"cos(0) is 1", P::Cos(0.0), 1.0},
    };
    for (const Special& c : cases) EXPECT_EQ(c.got, c.expected) << c.name;
    EXPECT_TRUE(std::signbit(P::Atan2(-0.0, 1.0))) << "atan2(-0, 1) keeps its sign";
    EXPECT_TRUE(std::isnan(P::Sin(inf)) && std::isnan(P::Acos(1.5)) && std::isnan(P::Log(-1.0)) &&
                std::isnan(P::Atan2(std::nan(""), 1.0)));
    // Exact inputs the game's layouts lean on give the exact results.
    EXPECT_EQ(P::Exp2(3.0f), 8.0f);
    EXPECT_EQ(P::Log2(0.25f), -2.0f);
    EXPECT_EQ(P::Hypot(3.0f, 4.0f), 5.0f);
}

} // namespace
} // namespace engine
