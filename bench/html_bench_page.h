// A generated page shaped like the templates Moxal converts: a head with
// metadata, styles and JSON-LD, a navigation with inline SVG icons, cards,
// forms, tables, comments, character references and scripts. The body
// sections repeat (each copy a little different) until the page reaches the
// requested size. Shared by html_bench.cpp and html_peak_mem_bench.cpp.
#pragma once

#include <cstddef>
#include <string>

namespace moxal::bench {

// Callers pick icons by position: 0 for the menu button, 1 for the search button, 2 for the brand
// link and the footer. The cards take i % 3, so that expression has to change with the number of
// entries.
inline const char* const kIcons[] = {
    R"(<svg class="icon" width="16" height="16" viewBox="0 0 24 24" fill="none" stroke="currentColor" aria-hidden="true"><path d="M3 12h18M3 6h18M3 18h18"/></svg>)",
    R"(<svg class="icon icon-search" viewBox="0 0 24 24" aria-hidden="true"><circle cx="11" cy="11" r="8"/><path d="m21 21-4.35-4.35"/></svg>)",
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16" class="bi bi-star-fill"><path d="M3.612 15.443c-.386.198-.824-.149-.746-.592l.83-4.73L.173 6.765c-.329-.314-.158-.888.283-.95l4.898-.696L7.538.792c.197-.39.73-.39.927 0l2.184 4.327 4.898.696c.441.062.612.636.282.95l-3.522 3.356.83 4.73c.078.443-.36.79-.746.592L8 13.187l-4.389 2.256z"/></svg>)",
};

// Writes the page up to and including the opening main tag and leaves body and main open. The
// sections go inside main and append_tail closes both, so the parts nest properly in the order
// head, sections, tail.
inline void append_head(std::string& out) {
    // The uneven spots are input for the parser and should survive tidying: character references
    // in the title and in attribute values, '>' and quotes inside the style text, bare ampersands
    // in the JSON-LD, and two spaces in the body class. Changing this text changes the measured
    // input, so new figures no longer compare with old ones.
    out += R"(<!DOCTYPE html>
<html lang="en">
<head>
  <meta charset="utf-8">
  <meta name="viewport" content="width=device-width, initial-scale=1">
  <title>Northwind Studio &mdash; Design &amp; Build</title>
  <meta name="description" content="Portfolio, journal &amp; shop of Northwind Studio">
  <link rel="stylesheet" href="assets/css/bootstrap.min.css">
  <link rel="stylesheet" href="assets/css/theme.css?v=3&amp;min=1">
  <link rel="icon" href="favicon.svg" type="image/svg+xml">
  <style>
    :root { --brand: #2b6cb0; }
    .card > .card-body a[href^="http"]::after { content: " \2197"; }
    @media (min-width: 768px) { .navbar-nav > li + li { margin-left: 1rem; } }
  </style>
  <script type="application/ld+json">{"@context": "https://schema.org", "@type": "Organization", "name": "Northwind & Co", "url": "https://example.com/?a=1&b=2"}</script>
</head>
<body class="home  page-template">
  <!-- Navigation -->
  <header class="site-header sticky-top" data-moxal-partial="nav">
    <nav class="navbar navbar-expand-lg navbar-light bg-white border-bottom">
      <div class="container">
        <a class="navbar-brand d-flex align-items-center" href="index.html">)";
    // The literals use the plain raw-string delimiter, so a closing parenthesis directly followed
    // by a double quote in the text would end one early.
    out += kIcons[2];
    out += R"( <span>Northwind</span></a>
        <button class="navbar-toggler" type="button" data-bs-toggle="collapse" data-bs-target="#nav" aria-controls="nav" aria-expanded="false" aria-label="Toggle navigation">)";
    out += kIcons[0];
    out += R"(</button>
        <div class="collapse navbar-collapse" id="nav">
          <ul class="navbar-nav ms-auto" data-moxal-menu="primary">
            <li class="nav-item"><a class="nav-link active" aria-current="page" href="index.html">Home</a></li>
            <li class="nav-item"><a class="nav-link" href="about.html">About</a></li>
            <li class="nav-item"><a class="nav-link" href="blog/index.html">Journal</a></li>
            <li class="nav-item dropdown">
              <a class="nav-link dropdown-toggle" href="#" role="button" data-bs-toggle="dropdown">Work</a>
              <ul class="dropdown-menu">
                <li><a class="dropdown-item" href="work/branding.html">Branding &amp; Identity</a></li>
                <li><a class="dropdown-item" href="work/web.html">Web&nbsp;Design</a></li>
                <li><hr class="dropdown-divider"></li>
                <li><a class="dropdown-item" href="work/all.html?sort=new&amp;page=1">All projects &raquo;</a></li>
              </ul>
            </li>
            <li class="nav-item"><a class="btn btn-primary ms-lg-3" href="contact.html" data-moxal-cta="link">Get in touch</a></li>
          </ul>
          <form class="d-flex ms-3" role="search" action="search.html"><input class="form-control form-control-sm" type="search" name="q" placeholder="Search&hellip;" aria-label="Search"><button class="btn btn-sm btn-outline-secondary" type="submit">)";
    out += kIcons[1];
    out += R"(</button></form>
        </div>
      </div>
    </nav>
  </header>
  <main id="main" data-moxal-block="main">
)";
}

// Appends one section with six cards and a pagination list. The caller passes a different n for
// each section, which keeps the section's id unique in the page.
inline void append_cards(std::string& out, std::size_t n) {
    const std::string id = std::to_string(n);
    out += R"(    <section class="py-5 bg-light" id="work-)" + id + R"(">
      <div class="container">
        <h2 class="h3 mb-4">Selected work <small class="text-muted">&ndash; page )" +
           id + R"(</small></h2>
        <div class="row g-4" data-moxal-loop="projects">
)";
    for (int i = 0; i < 6; ++i) {
        // Project numbers run on from section to section without overlap: n = 1 gives 6 to 11 and
        // n = 2 gives 12 to 17. A different number of cards needs the same change in the factor 6
        // here.
        const std::string k = std::to_string(n * 6 + i);
        out += R"(          <div class="col-sm-6 col-lg-4" data-moxal-item>
            <article class="card h-100 shadow-sm border-0">
              <img class="card-img-top" src="assets/img/work-)" +
               k + R"(.jpg" alt="Project )" + k + R"(" loading="lazy" width="600" height="400">
              <div class="card-body">
                <span class="badge bg-secondary mb-2">Case&nbsp;study</span>
                <h3 class="h5 card-title" data-moxal-bind="title">Project &#8220;)" +
               k + R"(&#8221; for Acme &amp; Sons</h3>
                <p class="card-text text-muted" data-moxal-bind="summary">A brand refresh, a new site and a print campaign &mdash; delivered in six weeks. It&#8217;s the client&rsquo;s best quarter since 2019 &copy; figures.</p>
                <a href="work/project-)" +
               k + R"(.html" class="stretched-link" data-moxal-link="post">Read more )";
        out += kIcons[i % 3];
        // The month is a fixed 0 followed by 1 + i, so i = 0 gives 2024-01-12 and i = 5 gives
        // 2024-06-12. It stays a two-digit month up to i = 8.
        out += R"(</a>
              </div>
              <div class="card-footer bg-transparent small text-muted"><time datetime="2024-0)" +
               std::to_string(1 + i) + R"(-12">12 Jan 2024</time> &middot; 4&nbsp;min read</div>
            </article>
          </div>
)";
    }
    // The list items in the pagination have no end tags. The next li or the closing ul ends them,
    // so the tree gets siblings here and not nested items.
    out += R"(        </div>
        <!-- pagination: previous / next -->
        <nav aria-label="Pages" data-moxal-partial="pagination"><ul class="pagination"><li class="page-item disabled"><a class="page-link">&laquo;</a><li class="page-item active"><a class="page-link" href="?page=1">1</a><li class="page-item"><a class="page-link" href="?page=2&amp;tag=web">2</a></ul></nav>
      </div>
    </section>
)";
}

// Appends a form and a table with much of the optional markup left out, so that the parser has to
// supply it. n goes into the section id and into the ids that the labels refer to, which ties
// those labels to the inputs of their own section.
inline void append_form_and_table(std::string& out, std::size_t n) {
    const std::string id = std::to_string(n);
    // The first paragraph is never closed: the form start tag ends it. In the same way a new
    // option ends the one before it, a new tr or td ends the open row or cell, and dt and dd end
    // each other. The mail input mixes quoted and unquoted attribute values, and required, checked
    // and disabled have no value at all.
    out += R"(    <section class="py-5" id="contact-)" + id + R"(">
      <div class="container">
        <div class="row">
          <div class="col-lg-6">
            <h2>Contact</h2>
            <p>We reply within two working days.<br>Fields marked <abbr title="required">*</abbr> are needed.
            <form action="https://formspree.io/f/xyz" method="post" class="needs-validation" novalidate>
              <div class="mb-3"><label for="name-)" +
           id + R"(" class="form-label">Name *</label><input id="name-)" + id +
           R"(" name="name" class="form-control" required></div>
              <div class="mb-3"><label for="mail-)" +
           id + R"(" class="form-label">E-mail *</label><input type=email id="mail-)" + id +
           R"(" name=email class=form-control required autocomplete=email></div>
              <div class="mb-3"><label class="form-label">Budget</label>
                <select class="form-select" name="budget"><option value="">Choose&hellip;<option value="s">&lt; 5k<option value="m" selected>5k&ndash;20k<option value="l">&gt; 20k</select></div>
              <div class="mb-3"><textarea class="form-control" name="message" rows="4" placeholder="Tell us about your project &amp; timeline"></textarea></div>
              <div class="form-check mb-3"><input class="form-check-input" type="checkbox" id="ok-)" +
           id + R"(" checked disabled><label class="form-check-label" for="ok-)" + id +
           R"(">I agree to the <a href="privacy.html">privacy policy</a></label></div>
              <button type="submit" class="btn btn-primary">Send message</button>
            </form>
          </div>
          <div class="col-lg-6">
            <table class="table table-striped table-sm">
              <caption>Opening hours</caption>
              <thead><tr><th scope="col">Day</th><th scope="col">Hours</th></tr></thead>
              <tbody>
                <tr><td>Monday&ndash;Thursday<td>09:00&ndash;18:00
                <tr><td>Friday<td>09:00&ndash;16:00
                <tr><td>Saturday</td><td>By appointment</td></tr>
                <tr><td colspan="2" class="text-muted">Closed on public holidays &amp; 24&ndash;31 Dec.</td></tr>
              </tbody>
            </table>
            <dl class="row"><dt class="col-4">Phone<dd class="col-8"><a href="tel:+441234567890">+44&nbsp;1234&nbsp;567&nbsp;890</a><dt class="col-4">Mail<dd class="col-8"><a href="mailto:hello@example.com?subject=Hi&amp;body=Hello">hello@example.com</a></dl>
          </div>
        </div>
      </div>
    </section>
)";
}

// Closes the main, body and html elements that append_head opened. The inline script holds '<',
// '&&', a character reference and a quoted div, all of which are plain script text to an HTML
// parser and are neither decoded nor turned into elements.
inline void append_tail(std::string& out) {
    out += R"(  </main>
  <footer class="site-footer py-4 bg-dark text-white-50" data-moxal-partial="footer">
    <div class="container d-flex justify-content-between"><p class="mb-0">&copy; 2024 Northwind Studio &middot; <a href="imprint.html" class="link-light">Imprint</a></p><ul class="list-inline mb-0"><li class="list-inline-item"><a href="https://twitter.com/x" class="link-light" aria-label="Twitter">)";
    out += kIcons[2];
    out += R"(</a></ul></div>
  </footer>
  <!-- Scripts -->
  <script src="assets/js/bootstrap.bundle.min.js" defer></script>
  <script data-moxal-partial="scripts">
    document.querySelectorAll('.needs-validation').forEach(function (form) {
      form.addEventListener('submit', function (e) {
        if (!form.checkValidity() && form.dataset.mode !== "soft") { e.preventDefault(); }
        for (var i = 0; i < form.elements.length && i <= 99; i++) { form.elements[i].classList.add('was-validated'); }
        var html = '<div class="alert">Thanks &amp; see you</div>'; // not a tag
      }, false);
    });
  </script>
</body>
</html>
)";
}

// A page of at least `target_bytes` bytes (a little more: whole sections).
inline std::string make_template_page(std::size_t target_bytes) {
    std::string out;
    // The 16 KB on top leaves room for the last pair of sections, which may run past the target,
    // so the string need not grow again.
    out.reserve(target_bytes + std::size_t{16} * 1024);
    append_head(out);
    // Built before the loop because its length counts towards the target.
    std::string tail;
    append_tail(tail);
    // Sections are added in pairs while head, sections and tail together are short of the target.
    // The result passes it by less than one pair; a target smaller than head and tail, such as 0,
    // gives a page with no sections. The text depends on n alone, so the same target gives the
    // same page on every run.
    for (std::size_t n = 1; out.size() + tail.size() < target_bytes; ++n) {
        append_cards(out, n);
        append_form_and_table(out, n);
    }
    out += tail;
    return out;
}

}  // namespace moxal::bench
