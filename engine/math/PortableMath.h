#pragma once

// The maths functions whose results decide the game's state, with the same bits on every platform.
// A C library's sin, atan2, exp... are only promised to be close: two libraries (or one library on
// two CPUs) differ in the last bit often enough that a run recorded on one device parts from its
// replay on another within seconds. These use nothing but + - * / and sqrt, which IEEE 754 fixes to
// the bit, so every build that keeps to IEEE (no fused multiply-add contraction, no fast-math: see
// CMakeLists.txt) gets the same answers.
//
// The float versions work in double and round once at the end, so they are within 0.5 ulp of the
// true value, plus a sliver. The double versions are within a few ulp. Measured figures:
// docs/determinism.md. Radians throughout. Sin, Cos and Tan reduce their argument with
// a three-part pi/2: full accuracy for |x| up to about 1e6; further out they stay deterministic but
// lose digits.
//
// Drawing, sound and the UI's animations may use <cmath> where nothing read back into the game
// comes from it; tests/app/StateMaths.cmake lists those places and fails when any other code calls
// a library trigonometry or exponential function.
namespace engine::PortableMath {

double Sin(double x);
double Cos(double x);
// Both at once, for one argument reduction.
void SinCos(double x, double& sine, double& cosine);
double Tan(double x);
double Atan(double x);
// The angle of (x, y) in [-pi, pi], with the C library's signs and special cases.
double Atan2(double y, double x);
double Asin(double x);
double Acos(double x);
double Exp(double x);
// Natural logarithm; -inf at 0, NaN below.
double Log(double x);
// sqrt(x^2 + y^2) for values well inside the float range squared (no scaling).
double Hypot(double x, double y);

float Sin(float x);
float Cos(float x);
void SinCos(float x, float& sine, float& cosine);
float Tan(float x);
float Atan2(float y, float x);
float Asin(float x);
float Acos(float x);
float Exp(float x);
float Log(float x);
float Exp2(float x);
float Log2(float x);
float Hypot(float x, float y);

} // namespace engine::PortableMath
