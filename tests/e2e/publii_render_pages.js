// Renders the root templates of a Publii theme with Handlebars 4 and sample
// posts, so that the URLs of the pages can be checked like those of a built
// site. Publii's asset helpers give "/assets/<folder>/<file>", the place of
// the file in the theme's assets folder; links to posts and pages are
// absolute addresses of another host.
// Usage: node publii_render_pages.js HANDLEBARS_DIR THEME_DIR OUT_DIR
const fs = require('fs');
const path = require('path');
const [handlebarsDir, themeDir, outDir] = process.argv.slice(2);
const Handlebars = require(path.join(handlebarsDir, 'node_modules', 'handlebars'));

const partialsDir = path.join(themeDir, 'partials');
for (const file of fs.readdirSync(partialsDir).filter((f) => f.endsWith('.hbs'))) {
    Handlebars.registerPartial(path.basename(file, '.hbs'),
        fs.readFileSync(path.join(partialsDir, file), 'utf8'));
}

// A helper that takes one file name and nothing else, as Publii's do.
const asset = (folder) => (...args) => {
    const options = args.pop();
    if (args.length !== 1 || typeof args[0] !== 'string' || options.fn) {
        throw new Error(`asset helper called with ${JSON.stringify(args)}`);
    }
    return `/assets/${folder}${args[0]}`;
};
Handlebars.registerHelper({
    css: asset('css/'), js: asset('js/'), asset: asset(''),
    date: (value) => (typeof value === 'number' ? new Date(value).toISOString().slice(0, 10) : ''),
    lazyload: () => new Handlebars.SafeString('loading="lazy"'),
    responsiveImageAttributes: () => '',
    translate: (phrase) => phrase,
    pageUrl: (context, page) => `https://example.org/page/${page}/`,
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
    helperMissing(...args) {
        const options = args.pop();
        if (args.length === 0) return undefined;
        return options.fn ? options.fn(this) : '';
    },
});

const day = Date.UTC(2025, 2, 4);
const tags = [{ name: 'Notes', url: 'https://example.org/tags/notes/' }];
const author = { name: 'Ada Lind', url: 'https://example.org/authors/ada/' };
const post = (n, title) => ({
    title, url: `https://example.org/post-${n}/`, excerpt: `<p>Excerpt of ${title}.</p>`,
    text: `<p>Body text of ${title}.</p>`, createdAt: day - n * 86400000,
    featuredImage: {}, tags, mainTag: tags[0], author,
});
const posts = [post(1, 'First light over the harbour'), post(2, 'A field guide to warm greys'),
    post(3, 'Reading rhythm on small screens')];
const menu = (items) => ({ items: items.map(([label, url]) => ({ label, link: url, menuUrl: url })) });
const common = {
    posts, tags, publiiHead: '<meta name="generator" content="Publii">', publiiFooter: '',
    menus: { mainMenu: menu([['Home', 'https://example.org/']]), footerMenu: menu([]) },
    pagination: null,
};
const data = {
    website: { url: 'https://example.org/', name: 'Template check', language: 'en',
        contentStructure: { tags, posts } },
    config: { site: { responsiveImages: false }, post: { displayAuthorBio: true }, custom: {} },
    headCustomCode: '', bodyCustomCode: '', footerCustomCode: '',
    customSearchInput: '<input type="search">', customSearchContent: '<div></div>',
    pagination: null,
};
const contexts = {
    'post.hbs': { post: posts[1], title: posts[1].title, relatedPosts: [posts[0]],
        previousPost: posts[0], nextPost: posts[2] },
    'page.hbs': { page: { title: 'About', text: '<p>About.</p>' }, title: 'About' },
    'tag.hbs': { tag: { name: 'Notes', featuredImage: {} } },
    'author.hbs': { author },
    'posts.hbs': { title: 'Posts' },
};

let failures = 0;
fs.mkdirSync(outDir, { recursive: true });
for (const file of fs.readdirSync(themeDir).filter((f) => f.endsWith('.hbs')).sort()) {
    const name = file.startsWith('page-') ? 'page.hbs' : file;
    const context = Object.assign({}, common, contexts[name] || {});
    try {
        const template = Handlebars.compile(fs.readFileSync(path.join(themeDir, file), 'utf8'),
            { strict: false });
        fs.writeFileSync(path.join(outDir, file.replace(/\.hbs$/, '.html')),
            template(context, { data }));
    } catch (e) {
        console.error(`render error in ${file}: ${e.message}`);
        failures++;
    }
}
console.log(`rendered with handlebars ${Handlebars.VERSION}`);
process.exit(failures ? 1 : 0);
