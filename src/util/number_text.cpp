#include "util/number_text.h"

#include <cmath>
#include <limits>

namespace lf {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whether a number too far out for a double is too large rather than too small: the place of its first
// significant digit, moved by the written exponent, lies left of the point. Such numbers lie hundreds of
// places away, so the sign of the place decides.
bool BeyondTheLargest(std::string_view magnitude) {
  const auto e = magnitude.find_first_of("eE");
  const std::string_view mantissa = magnitude.substr(0, e);
  long long place = 0;
  if (e != std::string_view::npos) {
    std::string_view exponent = magnitude.substr(e + 1);
    const bool down = !exponent.empty() && exponent.front() == '-';
    if (!exponent.empty() && (exponent.front() == '-' || exponent.front() == '+')) exponent.remove_prefix(1);
    const auto read = std::from_chars(exponent.data(), exponent.data() + exponent.size(), place);
    if (read.ec == std::errc::result_out_of_range) return !down;
    if (down) place = -place;
  }
  const std::string_view whole = mantissa.substr(0, mantissa.find('.'));
  const auto first = whole.find_first_not_of('0');
  if (first != std::string_view::npos) return place + static_cast<long long>(whole.size() - first) > 0;
  const std::string_view fraction = mantissa.size() > whole.size() ? mantissa.substr(whole.size() + 1) : "";
  const auto significant = fraction.find_first_not_of('0');
  if (significant == std::string_view::npos) return false;
  return place - static_cast<long long>(significant) > 0;
}

}  // namespace

std::optional<double> ReadDecimal(std::string_view text) {
  const std::string_view magnitude = !text.empty() && text.front() == '-' ? text.substr(1) : text;
  // from_chars would also take "inf" and "nan".
  if (magnitude.empty() || !(IsDigit(magnitude.front()) || magnitude.front() == '.')) return std::nullopt;
  double value = 0;
  const auto end = text.data() + text.size();
  const auto read = std::from_chars(text.data(), end, value);
  if (read.ptr != end) return std::nullopt;
  if (read.ec == std::errc::result_out_of_range) {
    const double limit = BeyondTheLargest(magnitude) ? std::numeric_limits<double>::infinity() : 0.0;
    return text.front() == '-' ? -limit : limit;
  }
  if (read.ec != std::errc()) return std::nullopt;
  return value;
}

std::string WriteDecimal(double value, std::chars_format format, int precision) {
  std::string text(64, '\0');
  while (true) {
    const auto written = std::to_chars(text.data(), text.data() + text.size(), value, format, precision);
    if (written.ec == std::errc()) {
      text.resize(static_cast<std::size_t>(written.ptr - text.data()));
      return text;
    }
    text.resize(text.size() * 4);
  }
}

}  // namespace lf
