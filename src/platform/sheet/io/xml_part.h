#pragma once
// The pieces every package part read here needs: a push parser (libxml2's) fed the part in pieces as it
// unpacks, so that no part is ever held whole; namespace prefixes resolved here, each element's
// attributes gathered for the handler, and the handler's own failures carried out past the parser.

#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/sheet/io/zip_package.h"
#include "platform/sheet/ss_status.h"

namespace lf {

// Thrown by a handler for a part that parses as XML but not as what the package says it is, and by the
// parser for a part that is no well-formed XML (cut off, a document type, a reference XML does not know).
struct DamagedPart {};
// Thrown by a handler for a part that holds more than the sheet can take.
struct TooMuchText {};

// What the parser reports: element names as the part spells them ("table:table-cell"), their attributes
// as name and value pairs (references resolved), ended by a null.
class XmlEvents {
 public:
  virtual void StartElement(std::string_view qualifiedName, const char* const* attributes) = 0;
  virtual void EndElement(std::string_view qualifiedName) = 0;
  virtual void Characters(std::string_view text) = 0;

 protected:
  ~XmlEvents() = default;
};

// One part's XML, given in pieces of any size. A failure (the part's, or one a handler threw) is thrown
// from Feed or Finish; nothing is reported anywhere else.
class XmlPushParser {
 public:
  explicit XmlPushParser(XmlEvents& events);
  ~XmlPushParser();
  XmlPushParser(const XmlPushParser&) = delete;
  XmlPushParser& operator=(const XmlPushParser&) = delete;

  void Feed(std::string_view piece);
  // The part has ended: what is still open makes it damaged.
  void Finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The namespace prefixes the open elements declare, each resolved once to the reader's Ns as declared. A
// look-up is by hash, as a hostile part may declare a great many.
template <typename Ns>
class Prefixes {
 public:
  void Declare(std::string_view prefix, Ns ns, int depth) {
    auto at = byPrefix_.find(prefix);
    if (at == byPrefix_.end()) at = byPrefix_.emplace(std::string(prefix), std::vector<Ns>()).first;
    at->second.push_back(ns);
    declared_.push_back({&*at, depth});
    Forget();
  }
  // Forgets what the element at this depth declared, as it closes, and a prefix no open element declares,
  // so that declarations on siblings without end take no room.
  void Leave(int depth) {
    if (declared_.empty() || declared_.back().depth < depth) return;
    for (; !declared_.empty() && declared_.back().depth >= depth; declared_.pop_back()) {
      auto& [prefix, scopes] = *declared_.back().entry;
      scopes.pop_back();
      if (scopes.empty()) byPrefix_.erase(byPrefix_.find(prefix));
    }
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
    std::pair<const std::string, std::vector<Ns>>* entry;  // the prefix's, which stays where it is as the map grows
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

// The attributes of the element being opened, as the parser gives them for the time of its report.
class Attributes {
 public:
  void Set(const char* const* pairs) {
    slots_.clear();
    for (; pairs && pairs[0]; pairs += 2) {
      const std::string_view qualified = pairs[0];
      const std::size_t colon = qualified.find(':');
      Slot slot;
      if (colon == std::string_view::npos) {
        slot.name = qualified;
      } else {
        slot.prefix = qualified.substr(0, colon);
        slot.name = qualified.substr(colon + 1);
      }
      slot.value = pairs[1] ? std::string_view(pairs[1]) : std::string_view("", 0);
      slots_.push_back(slot);
    }
  }
  template <typename Each>
  void ForEach(Each each) const {
    for (const Slot& s : slots_) each(s.prefix, s.name, s.value);
  }
  // The value of the attribute of that name whose prefix prefixOk accepts; empty (and null) when there is
  // none.
  template <typename PrefixOk>
  std::string_view Find(std::string_view name, PrefixOk prefixOk) const {
    for (const Slot& s : slots_)
      if (s.name == name && prefixOk(s.prefix)) return s.value;
    return {};
  }

 private:
  struct Slot {
    std::string_view prefix, name, value;
  };
  std::vector<Slot> slots_;
};

// A handler for one part on the parser, its prefixes resolved by namespaceOf (Ns{} for a namespace the
// reader does not read). Derived gives Open(Ns, name) and Close(Ns, name), and may take characters(). A
// part whose root does not close is damaged.
template <typename Derived, typename Ns, Ns (*namespaceOf)(std::string_view uri)>
class PartHandler : public XmlEvents {
 public:
  void StartElement(std::string_view qualified, const char* const* pairs) final {
    ++depth_;
    attributes_.Set(pairs);
    attributes_.ForEach([this](std::string_view prefix, std::string_view name, std::string_view value) {
      if (prefix.empty() && name == "xmlns")
        prefixes_.Declare({}, namespaceOf(value), depth_);
      else if (prefix == "xmlns")
        prefixes_.Declare(name, namespaceOf(value), depth_);
    });
    const auto [prefix, name] = Split(qualified);
    static_cast<Derived*>(this)->Open(prefixes_.Of(prefix), name);
    attributes_.Set(nullptr);
  }
  void EndElement(std::string_view qualified) final {
    const auto [prefix, name] = Split(qualified);
    static_cast<Derived*>(this)->Close(prefixes_.Of(prefix), name);
    prefixes_.Leave(depth_);
    if (--depth_ == 0) closed_ = true;
  }
  void Characters(std::string_view text) final { static_cast<Derived*>(this)->characters(text, false); }

  void Open(Ns, std::string_view) {}
  void Close(Ns, std::string_view) {}
  void characters(std::string_view, bool) {}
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
  static std::pair<std::string_view, std::string_view> Split(std::string_view qualified) {
    const std::size_t colon = qualified.find(':');
    if (colon == std::string_view::npos) return {{}, qualified};
    return {qualified.substr(0, colon), qualified.substr(colon + 1)};
  }

  Attributes attributes_;
  Prefixes<Ns> prefixes_;
  int depth_ = 0;
  bool closed_ = false;
};

// A part given whole, parsed with the handler; DamagedPart when it is no well-formed XML or its root
// does not close. What the handler throws passes through.
template <typename Handler>
void ParsePart(std::string_view xml, Handler& handler) {
  XmlPushParser parser(handler);
  parser.Feed(xml);
  parser.Finish();
  if (!handler.Closed()) throw DamagedPart{};
}

// A package's part parsed with the handler in the pieces it unpacks in: kSSOk, or the package's status
// for a part that is missing or damaged; thrown as ParsePart throws.
template <typename Handler>
SSStatus ParsePackagePart(const ZipPackage& package, std::string_view name, Handler& handler) {
  XmlPushParser parser(handler);
  if (const SSStatus read = package.ReadPieces(name, [&parser](std::string_view piece) { parser.Feed(piece); });
      read != kSSOk)
    return read;
  parser.Finish();
  if (!handler.Closed()) throw DamagedPart{};
  return kSSOk;
}

}  // namespace lf
