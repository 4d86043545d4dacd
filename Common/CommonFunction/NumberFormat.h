#pragma once
// Number and colour formatting in the exact forms the writers put into documents. Results are ASCII
// and do not depend on the process locale. Values that are not finite count as 0, and floating-point
// values are clamped to the int range before they are turned into integers.

#include <string>

// The magnitude in decimal (radix 10) or lower-case hexadecimal (radix 16), "-" in front of a
// negative value, no padding or prefix. Any other radix gives no digits.
std::wstring ConvertLongToWstring(long value, unsigned short radix);
std::wstring ConvertIntToWstring(long value, unsigned short radix);
// "-" for a value below zero, the integer part, ".", and exactly three truncated decimals computed
// in single precision (so 1.05 gives "1.049").
std::wstring ConvertFloatToWstring(float value);
// Six lower-case hexadecimal digits, red, green, blue; each component clamped to 0..255.
std::wstring ConvertColorToWstring(int red, int green, int blue);
// Points to twips: moved 0.0001 away from zero, times 20 in single precision, truncated.
int POUNDS_TO_T(float points);
// True when the single-precision difference is below 1e-13 (exact equality for ordinary values).
bool IsFloatEqual(float a, float b);
