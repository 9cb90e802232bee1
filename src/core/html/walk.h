// A walk over the elements of a subtree that may edit the tree as it goes,
// without recursion and without asking, for each element, whether an earlier
// edit removed it: both would cost time or stack in proportion to how deep
// the page nests.
#pragma once

#include <functional>

#include "core/html/node.h"

namespace moxal::html {

// What the walk does after visiting an element.
enum class Walk {
    Into,  // go on into the element's children, as they are after the visit
    Over,  // leave the element's children out
};

// Visits the descendant elements of `root` in document order (`root` itself
// excluded). The visit may edit the element: change its attributes or its
// content, remove it or put other nodes in its place, insert nodes before or
// after it. A removed element's content is not visited, nor is what was put
// in its place; elements inserted after it are visited in turn. Other parts of
// the tree must be left alone.
void walk_elements(Node& root, const std::function<Walk(Node&)>& visit);

}  // namespace moxal::html
