#pragma once
// Small diagrams for the rules' tests: elements with only the fields the
// rules read, and findings written as one line each so a table of cases
// reads like the validation panel.

#include <string>
#include <vector>

#include "editor/kinds/ValidationIssue.h"
#include "editor/model/Element.h"
#include "editor/model/ElementList.h"

namespace plenk::test {

// {"id": id, "type": type} plus the given members.
inline Element element(std::string_view type, std::string_view id,
                       std::initializer_list<std::pair<std::string_view, Json>> more = {}) {
  Json record = Json::object({{"id", id}, {"type", type}});
  for (const auto& [key, value] : more) record = record.with(key, value);
  return Element(record);
}

inline Json bindingTo(std::string_view id) {
  return id.empty() ? Json() : Json::object({{"elementId", id}, {"fx", 0.5}, {"fy", 0.5}});
}

// A line or arrow from one element to another; an empty id leaves that end unbound.
inline Element link(std::string_view type, std::string_view id, std::string_view from, std::string_view to,
                    std::initializer_list<std::pair<std::string_view, Json>> more = {}) {
  Element e = element(type, id, {{"startBinding", bindingTo(from)}, {"endBinding", bindingTo(to)}});
  for (const auto& [key, value] : more) e = e.with(key, value);
  return e;
}

inline Element arrow(std::string_view id, std::string_view from, std::string_view to) {
  return link("arrow", id, from, to);
}

// "error: MESSAGE [ID]" or "warning: MESSAGE" (no element), as plenk-cli prints them.
inline std::string line(const ValidationIssue& issue) {
  std::string s = std::string(severityName(issue.severity)) + ": " + issue.message;
  if (issue.elementId) s += " [" + *issue.elementId + "]";
  return s;
}

inline std::vector<std::string> lines(const std::vector<ValidationIssue>& issues) {
  std::vector<std::string> out;
  for (const ValidationIssue& issue : issues) out.push_back(line(issue));
  return out;
}

using Lines = std::vector<std::string>;

}  // namespace plenk::test
