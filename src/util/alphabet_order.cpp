#include "util/alphabet_order.h"

#include <algorithm>

#include "util/letters.h"
#include "util/text_util.h"

namespace lf {

namespace {

// Keys: a letter of the alphabet is 0x01 and its place in two bytes; any other letter is 0x02, its text in
// small letters and 0x00, so it follows every letter of the alphabet and the others in code point order
// (UTF-8's byte order), a shorter letter before a longer one that begins with it.
constexpr char kAlphabetLetter = 0x01;
constexpr char kOtherLetter = 0x02;

}  // namespace

AlphabetOrder::AlphabetOrder(std::string_view alphabet) {
  for (const std::string& piece : SplitList(alphabet, " ")) {
    if (piece.empty()) continue;
    const std::string letter = Nfc(piece);
    if (exact_.contains(letter)) {
      bool told = false;
      for (const auto& seen : repeated_) told = told || seen == letter;
      if (!told) repeated_.push_back(letter);
      continue;
    }
    const int place = static_cast<int>(letters_.size());
    letters_.push_back(letter);
    exact_.emplace(letter, place);
    folded_.emplace(ToLower(letter), place);
    longest_ = std::max(longest_, SplitLetters(letter).size());
  }
}

std::string AlphabetOrder::Normalized(std::string_view alphabet) {
  std::string out;
  for (const std::string& piece : SplitList(alphabet, " ")) {
    if (piece.empty()) continue;
    if (!out.empty()) out += ' ';
    out += Nfc(piece);
  }
  return out;
}

int AlphabetOrder::Match(const std::vector<std::string_view>& letters, std::size_t from, std::size_t& taken) const {
  for (std::size_t count = std::min(longest_, letters.size() - from); count > 0; --count) {
    const std::string_view first = letters[from];
    const std::string_view last = letters[from + count - 1];
    const std::string_view candidate(first.data(), static_cast<std::size_t>(last.data() + last.size() - first.data()));
    if (const auto exact = exact_.find(candidate); exact != exact_.end()) {
      taken = count;
      return exact->second;
    }
    // Small ASCII letters are their own small form.
    const bool small = std::none_of(candidate.begin(), candidate.end(), [](char c) {
      return (c >= 'A' && c <= 'Z') || (static_cast<unsigned char>(c) & 0x80);
    });
    const auto folded = small ? folded_.find(candidate) : folded_.find(ToLower(candidate));
    if (folded != folded_.end()) {
      taken = count;
      return folded->second;
    }
  }
  taken = 0;
  return -1;
}

std::string AlphabetOrder::Key(std::string_view text) const {
  std::string key;
  key.reserve(text.size() * 3);
  const std::vector<std::string_view> letters = SplitLetters(text);
  std::size_t at = 0;
  while (at < letters.size()) {
    std::size_t taken = 0;
    const int place = Match(letters, at, taken);
    if (place >= 0) {
      key += kAlphabetLetter;
      key += static_cast<char>((place >> 8) & 0xFF);
      key += static_cast<char>(place & 0xFF);
      at += taken;
      continue;
    }
    key += kOtherLetter;
    key += ToLower(letters[at]);
    key += '\0';
    ++at;
  }
  return key;
}

int AlphabetOrder::FirstLetter(std::string_view text, std::size_t* length) const {
  const std::vector<std::string_view> letters = SplitLetters(text);
  std::size_t taken = 0;
  const int place = letters.empty() ? -1 : Match(letters, 0, taken);
  if (length) {
    *length = 0;
    if (place >= 0) {
      const std::string_view last = letters[taken - 1];
      *length = static_cast<std::size_t>(last.data() + last.size() - text.data());
    }
  }
  return place;
}

}  // namespace lf
