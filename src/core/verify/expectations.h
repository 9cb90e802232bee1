// What a built site must show of its template: the partials (each at most
// once on a page, and those of the home page on the built home page) and the
// loops (every loop container in a built page holds items). Elements are
// recognised by a signature taken from the template: tag, id, classes and,
// for elements without either, the file name of their src or href.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/html/node.h"
#include "core/project/manifest.h"

namespace moxal::verify {

struct Signature {
    std::string tag;
    std::string id;
    std::vector<std::string> classes;
    std::string file_name;  // of src or href, for elements without id and class

    bool matches(const html::Node& element) const;
    // Whether the signature tells its element apart from ordinary markup.
    bool is_distinctive() const;
    std::string describe() const;  // "header.site-header"
};

Signature signature_of(const html::Node& element);

struct NamedSignature {
    std::string name;
    Signature signature;
};

struct SiteExpectations {
    std::vector<NamedSignature> partials;    // first definition of each name
    std::vector<std::string> home_partials;  // names shown on the home page
    std::vector<NamedSignature> loops;       // loop containers by collection
};

SiteExpectations expectations_of(const Manifest& manifest, const std::filesystem::path& source_root,
                                 const std::string& engine);

}  // namespace moxal::verify
