#pragma once
// A lexicon's own alphabet: its letters in order, written between single blanks ("a b c ch d … n ŋ o").
// A letter is one or more letters as the user sees them (a base with its marks), so "ch" or "t͡ʃ" can be
// one letter of the alphabet. Texts compare letter by letter in the alphabet's order, the longest letter
// first at each place ("ch" before "c"); letters the alphabet lacks come after all of its letters, in code
// point order; upper and lower case of a letter sort together unless the alphabet lists them apart.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lf {

class AlphabetOrder {
 public:
  AlphabetOrder() = default;
  explicit AlphabetOrder(std::string_view alphabet);

  bool empty() const { return letters_.empty(); }
  // The letters as given, in order.
  const std::vector<std::string>& Letters() const { return letters_; }
  // Letters given more than once, each once, in the order of their second appearance.
  const std::vector<std::string>& Repeated() const { return repeated_; }

  // A key whose byte order is the alphabet's order of the texts.
  std::string Key(std::string_view text) const;
  // The place (from 0) in the alphabet of the letter text begins with, and how many bytes it takes; -1 and 0
  // when the text begins with no letter of the alphabet.
  int FirstLetter(std::string_view text, std::size_t* length = nullptr) const;

  // The alphabet's letters joined by single blanks: the form it is stored in.
  static std::string Normalized(std::string_view alphabet);

 private:
  // The place of the longest letter of the alphabet at the start of the letters from `from`, and how many
  // of them it takes; -1 when none.
  int Match(const std::vector<std::string_view>& letters, std::size_t from, std::size_t& taken) const;

  std::vector<std::string> letters_;
  std::vector<std::string> repeated_;
  // Looked up by views of the text, without a copy.
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  using Places = std::unordered_map<std::string, int, TextHash, std::equal_to<>>;
  Places exact_;   // a letter as listed, to its place
  Places folded_;  // in small letters, to the first place listed so
  std::size_t longest_ = 1;                      // in letters as the user sees them
};

}  // namespace lf
