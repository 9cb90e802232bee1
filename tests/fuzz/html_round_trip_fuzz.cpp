// The document tree: whatever is read, writing it and reading that again
// gives the same text; a fragment read into an element agrees with it too.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/html/node.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace moxal;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    auto doc = html::Document::parse(input);
    const std::string once = doc->html();
    const std::string twice = html::reserialize(once);
    fuzz::check(once == twice, "written page reads back differently",
                "first:  " + once + "\nsecond: " + twice);

    // The tree's own operations over the same nodes.
    html::Node* root = doc->root();
    (void)root->text();
    html::Node* copy = root->first_child() != nullptr ? root->first_child()->clone() : nullptr;
    if (copy != nullptr) {
        fuzz::check(copy->outer_html() == root->first_child()->outer_html(),
                    "a copy writes differently from its original");
    }
    html::Node* holder = doc->create_element("div");
    holder->append_html(input);
    const std::string fragment = holder->inner_html();
    fuzz::check(fragment == once, "a fragment in a div reads differently from the page",
                "page:     " + once + "\nfragment: " + fragment);
    return 0;
}
