// libxml2's push parser with callbacks of the plain kind: names come as the part spells them, and the
// readers resolve the prefixes themselves. It reads a worksheet as fast as a parser that wants the
// whole part in one buffer, and checks well-formedness itself. A document type is refused before it can
// declare an entity; errors are kept from the parser's own output.

#include "platform/sheet/io/xml_part.h"

#include <libxml/parser.h>

#include <algorithm>

namespace lf {

namespace {

// The parser takes a piece's size as an int, and refuses one larger than it looks ahead (10,000,000 bytes)
// as too large a document.
constexpr std::size_t kLargestPiece = 1u << 20;

}  // namespace

struct XmlPushParser::State {
  XmlEvents& events;
  xmlParserCtxtPtr context = nullptr;
  // What went wrong inside a callback: the parser is stopped there, and this is thrown once it returns,
  // as nothing may be thrown through the parser's own frames.
  std::exception_ptr failure;

  explicit State(XmlEvents& e) : events(e) {}

  static State& Of(void* context) {
    return *static_cast<State*>(static_cast<xmlParserCtxtPtr>(context)->_private);
  }
  template <typename Call>
  static void Guarded(void* context, Call call) {
    State& state = Of(context);
    if (state.failure) return;
    try {
      call(state);
    } catch (...) {
      state.failure = std::current_exception();
      xmlStopParser(state.context);
    }
  }
  static void StartElement(void* context, const xmlChar* name, const xmlChar** attributes) {
    Guarded(context, [&](State& s) {
      s.events.StartElement(reinterpret_cast<const char*>(name), reinterpret_cast<const char* const*>(attributes));
    });
  }
  static void EndElement(void* context, const xmlChar* name) {
    Guarded(context, [&](State& s) { s.events.EndElement(reinterpret_cast<const char*>(name)); });
  }
  static void Characters(void* context, const xmlChar* text, int length) {
    Guarded(context, [&](State& s) {
      s.events.Characters(std::string_view(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length)));
    });
  }
  // No part of a package has a document type, and one could declare entities that grow without end.
  static void DocumentType(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
    Guarded(context, [](State&) { throw DamagedPart{}; });
  }
  static void Quiet(void*, xmlErrorPtr) {}
  static void QuietText(void*, const char*, ...) {}

  void Check(int result) {
    if (failure) std::rethrow_exception(failure);
    if (result != 0 || !context->wellFormed) throw DamagedPart{};
  }
};

XmlPushParser::XmlPushParser(XmlEvents& events) : state_(std::make_unique<State>(events)) {
  xmlSAXHandler sax{};
  sax.initialized = 1;  // the plain callbacks; errors go to the quiet ones
  sax.startElement = &State::StartElement;
  sax.endElement = &State::EndElement;
  sax.characters = &State::Characters;
  sax.ignorableWhitespace = &State::Characters;
  sax.cdataBlock = &State::Characters;
  sax.internalSubset = &State::DocumentType;
  sax.externalSubset = &State::DocumentType;
  sax.serror = &State::Quiet;
  sax.error = &State::QuietText;
  sax.warning = &State::QuietText;
  sax.fatalError = &State::QuietText;
  state_->context = xmlCreatePushParserCtxt(&sax, nullptr, nullptr, 0, nullptr);
  if (!state_->context) throw std::bad_alloc();
  state_->context->_private = state_.get();
  // The callbacks get the context, not the user data, so that they find the state and can stop it.
  state_->context->userData = state_->context;
  // References are resolved in attribute values too; with no document type there are only those of XML itself.
  xmlCtxtUseOptions(state_->context, XML_PARSE_NOENT | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
}

XmlPushParser::~XmlPushParser() {
  if (state_->context) {
    xmlFreeDoc(state_->context->myDoc);
    xmlFreeParserCtxt(state_->context);
  }
}

void XmlPushParser::Feed(std::string_view piece) {
  while (!piece.empty()) {
    const std::size_t size = std::min(piece.size(), kLargestPiece);
    state_->Check(xmlParseChunk(state_->context, piece.data(), static_cast<int>(size), 0));
    piece.remove_prefix(size);
  }
}

void XmlPushParser::Finish() { state_->Check(xmlParseChunk(state_->context, nullptr, 0, 1)); }

}  // namespace lf
