// Compiles every .hbs file of a Publii theme with Handlebars and renders its
// root templates with Publii-like data made from sample content. Publii is a
// desktop application without a command-line renderer; this is its build.
// Usage: node publii_render.js HANDLEBARS_DIR THEME_DIR OUT_DIR CONTENT_JSON
// CONTENT_JSON: { "siteTitle": "...", "entries": [{ "slug", "title",
// "summary", "date", "image", "author", "category", "body" }, ...],
// "pageSize": 3 }. Exit status 1 when a template does not compile or render.
'use strict';
const fs = require('fs');
const path = require('path');
const [handlebarsDir, themeDir, outDir, contentFile] = process.argv.slice(2);
const Handlebars = require(path.join(handlebarsDir, 'node_modules', 'handlebars'));
const content = JSON.parse(fs.readFileSync(contentFile, 'utf8'));

function hbsFiles(dir) {
    return fs.readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
        const full = path.join(dir, entry.name);
        if (entry.isDirectory()) return hbsFiles(full);
        return entry.name.endsWith('.hbs') ? [full] : [];
    }).sort();
}

let failures = 0;
for (const file of hbsFiles(themeDir)) {
    try {
        Handlebars.precompile(fs.readFileSync(file, 'utf8'));
    } catch (e) {
        console.error(`error: ${path.relative(themeDir, file)} does not compile: ${e.message}`);
        failures++;
    }
}
if (failures) process.exit(1);

const partialsDir = path.join(themeDir, 'partials');
if (fs.existsSync(partialsDir)) {
    for (const file of fs.readdirSync(partialsDir).filter((f) => f.endsWith('.hbs'))) {
        Handlebars.registerPartial(path.basename(file, '.hbs'),
            fs.readFileSync(path.join(partialsDir, file), 'utf8'));
    }
}

// Publii's helpers, reduced to what a render check needs.
const asset = (folder) => (file) => `/assets/${folder}${file}`;
Handlebars.registerHelper({
    css: asset('css/'), js: asset('js/'), asset: asset(''),
    date: (value) => (typeof value === 'number' ? new Date(value).toISOString().slice(0, 10) : ''),
    lazyload: () => new Handlebars.SafeString('loading="lazy"'),
    responsiveImageAttributes: () => '',
    translate: (phrase) => phrase,
    pageUrl: (context, page) => `/page/${page}/`,
    checkIf(left, op, right, options) {
        const tests = { lesser: left < right, greater: left > right, equal: left === right };
        return tests[op] ? options.fn(this) : options.inverse(this);
    },
    checkIfAny(...args) {
        const options = args.pop();
        return args.some(Boolean) ? options.fn(this) : options.inverse(this);
    },
    isCurrentPage(current, page, options) {
        return current === page ? options.fn(this) : options.inverse(this);
    },
    // Any other helper: blocks render their content, others nothing. Without
    // arguments the name is a missing context value, as in Handlebars itself.
    helperMissing(...args) {
        const options = args.pop();
        if (args.length === 0) return undefined;
        return options.fn ? options.fn(this) : '';
    },
});

const author = { name: 'Sample Author', url: '/authors/sample/' };
const posts = content.entries.map((e) => {
    const tag = { name: e.category, url: `/tags/${e.category.toLowerCase()}/` };
    return {
        title: e.title, url: `/${e.slug}/`, excerpt: `<p>${e.summary}</p>`,
        text: `<p>${e.body}</p>`, createdAt: Date.parse(e.date),
        featuredImage: e.image ? { url: e.image, alt: e.title } : {},
        tags: [tag], mainTag: tag, author: { name: e.author, url: author.url },
    };
});
const tags = posts.length ? posts[0].tags : [];
const menu = (items) => ({ items: items.map(([label, url]) => ({ label, link: url, menuUrl: url })) });
const common = {
    posts, tags, publiiHead: '<meta name="generator" content="Publii">', publiiFooter: '',
    menus: { mainMenu: menu([['Home', '/']]), footerMenu: menu([['Home', '/']]) },
    pagination: null,
};
const data = {
    website: { url: '/', name: content.siteTitle, language: 'en',
        contentStructure: { tags, posts } },
    config: { site: { responsiveImages: false }, post: { displayAuthorBio: true }, custom: {} },
    headCustomCode: '', bodyCustomCode: '', footerCustomCode: '',
    customSearchInput: '<input class="publii-search-input" type="search">',
    customSearchContent: '<div class="publii-search-results"></div>',
    pagination: { pages: [1, 2], currentPage: 1, nextPage: 2, nextPageUrl: '/page/2/',
        context: 'blog' },
};
const one = posts[1] || posts[0] || {};
const contexts = {
    'post.hbs': { post: one, title: one.title, relatedPosts: posts.slice(0, 2),
        previousPost: posts[0], nextPost: posts[2] },
    'page.hbs': { page: { title: 'About', text: '<p>A page of the sample site.</p>' }, title: 'About' },
    'tag.hbs': { tag: { name: tags.length ? tags[0].name : 'Notes', featuredImage: {} } },
    'author.hbs': { author },
    'posts.hbs': { title: content.siteTitle },
};

fs.mkdirSync(outDir, { recursive: true });
for (const file of fs.readdirSync(themeDir).filter((f) => f.endsWith('.hbs')).sort()) {
    const name = file.startsWith('page-') ? 'page.hbs' : file;
    const context = Object.assign({}, common, contexts[name] || {});
    try {
        const html = Handlebars.compile(fs.readFileSync(path.join(themeDir, file), 'utf8'))(
            context, { data });
        fs.writeFileSync(path.join(outDir, file.replace(/\.hbs$/, '.html')), html);
    } catch (e) {
        console.error(`error: ${file} does not render: ${e.message}`);
        failures++;
    }
}
console.log(`rendered with handlebars ${Handlebars.VERSION}`);
process.exit(failures ? 1 : 0);
