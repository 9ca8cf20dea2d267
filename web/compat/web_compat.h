// Read before every C++ file of the web build (-include): what emscripten 3.1.6's C++ library
// lacks of C++20 and the game uses. The desktop build never sees this file.
#pragma once
#ifdef __cplusplus
#include <atomic>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <system_error>
#include <type_traits>

namespace std {

#ifndef __cpp_lib_bit_cast
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
#endif

#if defined(__EMSCRIPTEN__) && !defined(__cpp_lib_atomic_shared_ptr)
// atomic<shared_ptr<T>>. The web build runs one thread (no pthreads), so plain loads and stores
// are atomic already.
template <class T>
struct atomic<shared_ptr<T>> {
    using value_type = shared_ptr<T>;
    static constexpr bool is_always_lock_free = false;
    constexpr atomic() noexcept = default;
    atomic(shared_ptr<T> v) noexcept : value_(std::move(v)) {}
    atomic(const atomic&) = delete;
    void operator=(const atomic&) = delete;
    bool is_lock_free() const noexcept { return false; }
    void store(shared_ptr<T> v, memory_order = memory_order_seq_cst) noexcept { value_.swap(v); }
    shared_ptr<T> load(memory_order = memory_order_seq_cst) const noexcept { return value_; }
    operator shared_ptr<T>() const noexcept { return value_; }
    void operator=(shared_ptr<T> v) noexcept { store(std::move(v)); }
    shared_ptr<T> exchange(shared_ptr<T> v, memory_order = memory_order_seq_cst) noexcept {
        value_.swap(v);
        return v;
    }
    bool compare_exchange_strong(shared_ptr<T>& expected, shared_ptr<T> desired,
                                 memory_order = memory_order_seq_cst) noexcept {
        if (value_ == expected && !value_.owner_before(expected) && !expected.owner_before(value_)) {
            value_.swap(desired);
            return true;
        }
        expected = value_;
        return false;
    }
    bool compare_exchange_weak(shared_ptr<T>& expected, shared_ptr<T> desired,
                               memory_order order = memory_order_seq_cst) noexcept {
        return compare_exchange_strong(expected, std::move(desired), order);
    }

  private:
    shared_ptr<T> value_;
};
#endif

// Floating-point to_chars and from_chars (the library has the integer ones only), with the
// standard's results: the shortest text that reads back to the same value, fixed notation
// unless scientific is shorter; reading takes what strtod takes in the C locale, without a
// leading '+' or white space, and no hexadecimal.
namespace pellux_web {
template <class F>
string ShortestText(F v) {
    if (isnan(v)) return signbit(v) ? "-nan" : "nan";
    if (isinf(v)) return v < 0 ? "-inf" : "inf";
    if (v == 0) return signbit(v) ? "-0" : "0";
    char sci[64];
    // The fewest significant digits that read back to v.
    int digits = 1;
    for (; digits < 17; ++digits) {
        snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(v));
        if (static_cast<F>(strtod(sci, nullptr)) == v) break;
    }
    snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(v));
    // sci is [-]d[.ddd]e(+|-)XX
    string text(sci);
    bool negative = text[0] == '-';
    if (negative) text.erase(0, 1);
    size_t e = text.find('e');
    string mantissa = text.substr(0, e);
    int exponent = atoi(text.c_str() + e + 1);
    string ds = mantissa.substr(0, 1) + (mantissa.size() > 2 ? mantissa.substr(2) : "");
    string scientific = ds.substr(0, 1) + (ds.size() > 1 ? "." + ds.substr(1) : "") + "e" +
                        (exponent < 0 ? "-" : "+") + (abs(exponent) < 10 ? "0" : "") +
                        to_string(abs(exponent));
    string fixed;
    int n = static_cast<int>(ds.size());
    if (exponent >= 0) {
        if (exponent + 1 >= n) {
            // As long as the digits padded with zeros, and closer to the value: its exact integer.
            char whole[400];
            snprintf(whole, sizeof whole, "%.0f", fabs(static_cast<double>(v)));
            fixed = whole;
        } else {
            fixed = ds.substr(0, exponent + 1) + "." + ds.substr(exponent + 1);
        }
    } else {
        fixed = "0." + string(-exponent - 1, '0') + ds;
    }
    string best = fixed.size() <= scientific.size() ? fixed : scientific;
    return negative ? "-" + best : best;
}

template <class F>
to_chars_result ToChars(char* first, char* last, F v) {
    string text = ShortestText(v);
    if (static_cast<size_t>(last - first) < text.size()) return {last, errc::value_too_large};
    memcpy(first, text.data(), text.size());
    return {first + text.size(), errc()};
}

template <class F>
from_chars_result FromChars(const char* first, const char* last, F& value, chars_format fmt) {
    string text(first, last);
    const char* s = text.c_str();
    bool negative = *s == '-';
    const char* body = s + (negative ? 1 : 0);
    bool digitOrDot = (*body >= '0' && *body <= '9') || *body == '.';
    bool word = strncasecmp(body, "inf", 3) == 0 || strncasecmp(body, "nan", 3) == 0;
    if (!digitOrDot && !word) return {first, errc::invalid_argument};
    // "0x1p3" is read as its "0".
    if (body[0] == '0' && (body[1] == 'x' || body[1] == 'X')) text.resize(body - s + 1);
    if (fmt == chars_format::fixed) {
        // No exponent in fixed notation: read up to it.
        size_t e = text.find_first_of("eE");
        if (e != string::npos && !word) text.resize(e);
        s = text.c_str();
    }
    char* end = nullptr;
    errno = 0;
    double d = strtod(s, &end);
    if (end == s) return {first, errc::invalid_argument};
    if (fmt == chars_format::scientific && !word && !memchr(s, 'e', end - s) && !memchr(s, 'E', end - s)) {
        return {first, errc::invalid_argument};
    }
    const char* stop = first + (end - s);
    bool floatRange = is_same_v<F, float> && isfinite(d) &&
                      (!isfinite(static_cast<float>(d)) || (d != 0 && static_cast<float>(d) == 0));
    if (errno == ERANGE || floatRange) {
        return {stop, errc::result_out_of_range};
    }
    value = static_cast<F>(d);
    return {stop, errc()};
}
}  // namespace pellux_web

#ifdef __EMSCRIPTEN__
inline to_chars_result to_chars(char* first, char* last, float v) {
    return pellux_web::ToChars(first, last, v);
}
inline to_chars_result to_chars(char* first, char* last, double v) {
    return pellux_web::ToChars(first, last, v);
}
inline from_chars_result from_chars(const char* first, const char* last, float& v,
                                    chars_format fmt = chars_format::general) {
    return pellux_web::FromChars(first, last, v, fmt);
}
inline from_chars_result from_chars(const char* first, const char* last, double& v,
                                    chars_format fmt = chars_format::general) {
    return pellux_web::FromChars(first, last, v, fmt);
}
#endif

}  // namespace std
#endif
