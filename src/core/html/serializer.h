// Writes nodes back out as HTML text, by the rules the conversion relies on:
// only "&", "<" and ">" escaped in text and attribute values, script and style
// content raw, void elements as `<br/>`, value-less attributes as `name=""`,
// class lists joined by single blanks, the doctype as `<!` + data + `>`.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "core/html/node.h"

namespace moxal::html {

// Appends the node itself and its content (for the document root, its content).
void write_outer(const Node& node, std::string& out);
// Appends the node's content.
void write_inner(const Node& node, std::string& out);
// Appends the node's content piece by piece: whenever `out` holds at least
// `chunk` bytes, and once at the end, `flush` is called to take them (it
// clears `out`). A large page goes out without its whole text in memory.
void write_inner_chunked(const Node& node, std::string& out, std::size_t chunk,
                         const std::function<void(std::string&)>& flush);

}  // namespace moxal::html
