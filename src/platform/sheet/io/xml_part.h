#pragma once
// The pieces every package part read with liborcus's plain SAX parser needs: namespace prefixes resolved
// here (the library's own namespace layer allocates a scope per element), each element's attributes
// gathered for the handler, end tags checked against the open element, and a scan that keeps markup the
// parser cannot end safely away from it.

#include <orcus/sax_parser.hpp>

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace lf {

// Thrown by a handler for a part that parses as XML but not as what the package says it is.
struct DamagedPart {};

// Whether every markup construct the text opens is closed again: tags and declarations (with their
// quoted values), comments and character data, and no document type; with no NUL and no malformed
// reference. The parser asserts, and so stops the program, when it runs past the end of a part inside one
// of them; this scan, far cheaper than a parse, keeps such parts from it. A part must hold an element.
bool MarkupClosed(std::string_view xml);

// The namespace prefixes the open elements declare, each resolved once to the reader's Ns as declared. A
// look-up is by hash, as a hostile part may declare a great many.
template <typename Ns>
class Prefixes {
 public:
  void Declare(std::string_view prefix, Ns ns, int depth) {
    auto at = byPrefix_.find(prefix);
    if (at == byPrefix_.end()) at = byPrefix_.emplace(std::string(prefix), std::vector<Ns>()).first;
    at->second.push_back(ns);
    declared_.push_back({&at->second, depth});
    Forget();
  }
  // Forgets what the element at this depth declared, as it closes.
  void Leave(int depth) {
    if (declared_.empty() || declared_.back().depth < depth) return;
    for (; !declared_.empty() && declared_.back().depth >= depth; declared_.pop_back()) declared_.back().scopes->pop_back();
    Forget();
  }
  Ns Of(std::string_view prefix) const {
    // A part uses a few prefixes over and over: the last ones looked up are kept, to spare the hashing.
    for (const Recent& r : recent_)
      if (r.prefix.data() && r.prefix == prefix) return r.ns;
    const auto at = byPrefix_.find(prefix);
    if (at == byPrefix_.end() || at->second.empty()) return Ns{};
    recent_[nextRecent_++ % recent_.size()] = {at->first, at->second.back()};
    return at->second.back();
  }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
  };
  struct Declared {
    std::vector<Ns>* scopes;  // the prefix's entry, which stays where it is as the map grows
    int depth;
  };
  struct Recent {
    std::string_view prefix;  // the map's own key, which stays where it is
    Ns ns{};
  };
  void Forget() { recent_ = {}; }

  std::unordered_map<std::string, std::vector<Ns>, Hash, std::equal_to<>> byPrefix_;
  std::vector<Declared> declared_;
  mutable std::array<Recent, 4> recent_{};
  mutable std::size_t nextRecent_ = 0;
};

// The attributes of the element being opened: the parser reports them before the element itself.
class Attributes {
 public:
  void Add(const orcus::sax::parser_attribute& a) {
    if (count_ == slots_.size()) slots_.emplace_back();
    Slot& slot = slots_[count_++];
    slot.prefix = a.ns;
    slot.name = a.name;
    // A value with references in it lives in the parser's buffer only until the next one.
    slot.copied = a.transient;
    if (a.transient)
      slot.copy.assign(a.value);
    else
      slot.value = a.value;
  }
  void Clear() { count_ = 0; }
  // The value of the attribute of that name whose prefix prefixOk accepts; empty when there is none.
  template <typename PrefixOk>
  std::string_view Find(std::string_view name, PrefixOk prefixOk) const {
    for (std::size_t k = 0; k < count_; ++k)
      if (slots_[k].name == name && prefixOk(slots_[k].prefix))
        return slots_[k].copied ? std::string_view(slots_[k].copy) : slots_[k].value;
    return {};
  }

 private:
  struct Slot {
    std::string_view prefix, name, value;
    std::string copy;
    bool copied = false;
  };
  std::vector<Slot> slots_;
  std::size_t count_ = 0;
};

// A handler for one part on the parser, its prefixes resolved by namespaceOf (Ns{} for a namespace the
// reader does not read). Derived gives Open(Ns, name) and Close(Ns, name), and may take characters(). End
// tags must close the element open, and the root must close: a cut-off part is damaged.
template <typename Derived, typename Ns, Ns (*namespaceOf)(std::string_view uri)>
class PartHandler : public orcus::sax_handler {
 public:
  void start_declaration(std::string_view) { declaration_ = true; }
  void end_declaration(std::string_view) { declaration_ = false; }
  void attribute(const orcus::sax::parser_attribute& a) {
    if (declaration_) return;
    if (a.ns.empty() && a.name == "xmlns")
      prefixes_.Declare({}, namespaceOf(a.value), depth_ + 1);
    else if (a.ns == "xmlns")
      prefixes_.Declare(a.name, namespaceOf(a.value), depth_ + 1);
    else
      attributes_.Add(a);
  }
  void start_element(const orcus::sax::parser_element& e) {
    ++depth_;
    open_.emplace_back(e.ns, e.name);
    static_cast<Derived*>(this)->Open(prefixes_.Of(e.ns), e.name);
    attributes_.Clear();
  }
  void end_element(const orcus::sax::parser_element& e) {
    if (open_.empty() || open_.back() != std::pair(e.ns, e.name)) throw DamagedPart{};
    open_.pop_back();
    static_cast<Derived*>(this)->Close(prefixes_.Of(e.ns), e.name);
    prefixes_.Leave(depth_);
    if (--depth_ == 0) closed_ = true;
  }
  void Open(Ns, std::string_view) {}
  void Close(Ns, std::string_view) {}
  bool Closed() const { return closed_; }

 protected:
  // An attribute without a prefix (as most formats' attributes are); empty when it is not there.
  std::string_view Attribute(std::string_view name) const {
    return attributes_.Find(name, [](std::string_view prefix) { return prefix.empty(); });
  }
  // An attribute whose prefix stands for ns.
  std::string_view Attribute(Ns ns, std::string_view name) const {
    return attributes_.Find(name, [this, ns](std::string_view prefix) { return !prefix.empty() && prefixes_.Of(prefix) == ns; });
  }

 private:
  Attributes attributes_;
  Prefixes<Ns> prefixes_;
  std::vector<std::pair<std::string_view, std::string_view>> open_;
  int depth_ = 0;
  bool declaration_ = false, closed_ = false;
};

// Parses the part with the handler; DamagedPart when its markup is left open or its root does not close.
// The parser's own errors (orcus::parse_error) pass through.
template <typename Handler>
void ParsePart(std::string_view xml, Handler& handler) {
  if (!MarkupClosed(xml)) throw DamagedPart{};
  orcus::sax_parser<Handler> parser(xml.data(), xml.size(), handler);
  parser.parse();
  if (!handler.Closed()) throw DamagedPart{};
}

}  // namespace lf
