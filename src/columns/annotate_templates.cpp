/*
 * Holds two constant tables that live for the whole program run, so the returned references stay
 * valid and callers may keep views into the texts. Entry order is part of the contract, since the
 * menus address entries by index.
 */
#include "columns/annotate_templates.h"

namespace lf {

const std::array<AnnotateMenuItem, 3>& AnnotateTemplates() {
  static constexpr std::array<AnnotateMenuItem, 3> kTemplates{{
      {"\"&Generate\" template",
       "&Column words all follow one of these common patterns:\r\n"
       "&Patterns\r\n"
       "where the capital letters represent the following:\r\n"
       "&Variables\r\n"},
      {"\"Transform / &Sound Change\" template",
       "&Column words evolved from &Source words according to the following sound changes:\r\n"
       "&Transformations\r\n"
       "&Legend\r\n"},
      {"\"Transform / Spelling &Rules\" template",
       "The &Column column contains the spellings of &Source words, which are formed according to the "
       "following regular rules (pronunciation > spelling):\r\n"
       "&Transformations\r\n"
       "&Legend\r\n"},
  }};
  return kTemplates;
}

const std::array<AnnotateMenuItem, 6>& AnnotateFields() {
  // With "&&" shown as a literal ampersand and the third "&" marking the access key, "&&&Column"
  // appears as "&Column" with C as its key and inserts "&Column".
  static constexpr std::array<AnnotateMenuItem, 6> kFields{{
      {"&&&Column", "&Column"},
      {"&&&Patterns", "&Patterns"},
      {"&&&Variables", "&Variables"},
      {"&&&Source", "&Source"},
      {"&&&Transformations", "&Transformations"},
      {"&&&Legend", "&Legend"},
  }};
  return kFields;
}

}  // namespace lf
