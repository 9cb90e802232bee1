// Renders the root templates of a Publii theme with Handlebars 4 and sample
// posts, so that the URLs of the pages can be checked like those of a built
// site. Publii's asset helpers give "/assets/<folder>/<file>", the place of
// the file in the theme's assets folder; links to posts and pages are
// absolute addresses of another host.
// With POSTS_JSON (a list of {slug, title, date: "YYYY-MM-DD", summary}), the
// site is rendered as Publii renders a blog: the posts newest first, the home
// page (index.hbs) and the posts page (posts.hbs) in pages of the theme's
// postsPerPage with Publii's @pagination, one post.hbs page per post; posts
// and list pages then have local addresses: /index.html, /page-N.html,
// /posts.html, /posts-N.html, /post-SLUG.html.
// Usage: node publii_render_pages.js HANDLEBARS_DIR THEME_DIR OUT_DIR [POSTS_JSON]
const fs = require('fs');
const path = require('path');
const [handlebarsDir, themeDir, outDir, postsFile] = process.argv.slice(2);
const Handlebars = require(path.join(handlebarsDir, 'node_modules', 'handlebars'));

const partialsDir = path.join(themeDir, 'partials');
for (const file of fs.readdirSync(partialsDir).filter((f) => f.endsWith('.hbs'))) {
    Handlebars.registerPartial(path.basename(file, '.hbs'),
        fs.readFileSync(path.join(partialsDir, file), 'utf8'));
}

// Publii's date helper: a timestamp written in the machine's time zone with a
// moment.js format; without a format, the site's date format, which is
// YYYY-MM-DD here.
const MONTHS = ['January', 'February', 'March', 'April', 'May', 'June', 'July', 'August',
    'September', 'October', 'November', 'December'];
function formatDate(timestamp, format) {
    const d = new Date(timestamp);
    const pad = (n) => String(n).padStart(2, '0');
    const parts = {
        YYYY: String(d.getFullYear()), YY: String(d.getFullYear()).slice(2),
        MMMM: MONTHS[d.getMonth()], MMM: MONTHS[d.getMonth()].slice(0, 3),
        MM: pad(d.getMonth() + 1), M: String(d.getMonth() + 1), DD: pad(d.getDate()),
        D: String(d.getDate()), HH: pad(d.getHours()), mm: pad(d.getMinutes()),
        ss: pad(d.getSeconds()),
    };
    return String(format).replace(/\[([^\]]*)\]|YYYY|YY|MMMM|MMM|MM|M|DD|D|HH|mm|ss/g,
        (token, literal) => (literal !== undefined ? literal : parts[token]));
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
    date: (value, ...rest) => (typeof value === 'number' ? formatDate(value, rest.length > 1
        ? rest[0] : 'YYYY-MM-DD') : ''),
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
function render(file, context, pageData, outName) {
    try {
        const template = Handlebars.compile(fs.readFileSync(path.join(themeDir, file), 'utf8'),
            { strict: false });
        fs.writeFileSync(path.join(outDir, outName),
            template(context, { data: Object.assign({}, data, pageData) }));
    } catch (e) {
        console.error(`render error in ${file}: ${e.message}`);
        failures++;
    }
}

// The blog of a content set, as Publii renders it.
function renderBlog(list) {
    const config = JSON.parse(fs.readFileSync(path.join(themeDir, 'config.json'), 'utf8'));
    const perPage = Number(((config.config || []).find((c) => c.name === 'postsPerPage') || {})
        .value) || 6;
    const blogPosts = list
        .map((p) => ({
            title: p.title, url: `/post-${p.slug}.html`, excerpt: `<p>${p.summary}</p>`,
            text: `<p>Body text of ${p.title}.</p>`, createdAt: Date.parse(`${p.date}T09:00:00Z`),
            featuredImage: {}, tags, mainTag: tags[0], author,
        }))
        .sort((a, b) => b.createdAt - a.createdAt);
    const pages = [];
    for (let i = 0; i < blogPosts.length; i += perPage) pages.push(blogPosts.slice(i, i + perPage));
    if (pages.length === 0) pages.push([]);
    const numbers = pages.map((_, i) => i + 1);
    common.posts = blogPosts;
    data.website.contentStructure.posts = blogPosts;
    Handlebars.registerHelper('pageUrl', (context, page) =>
        (page === 1 ? (context === 'page' ? '/index.html' : `/${context}.html`)
            : `/${context}-${page}.html`));
    for (const [file, base] of [['index.hbs', 'page'], ['posts.hbs', 'posts']]) {
        if (!fs.existsSync(path.join(themeDir, file))) continue;
        const url = (n) => (n === 1 ? (file === 'index.hbs' ? '/index.html' : '/posts.html')
            : `/${base}-${n}.html`);
        pages.forEach((pagePosts, i) => {
            const n = i + 1;
            const pagination = pages.length < 2 ? null : {
                context: base, pages: numbers, totalPages: pages.length, currentPage: n,
                previousPage: n > 1 ? n - 1 : false, nextPage: n < pages.length ? n + 1 : false,
                previousPageUrl: n > 1 ? url(n - 1) : false,
                nextPageUrl: n < pages.length ? url(n + 1) : false,
            };
            const context = Object.assign({}, common, contexts[file] || {},
                { posts: pagePosts, pagination });
            render(file, context, { pagination }, url(n).slice(1));
        });
    }
    blogPosts.forEach((p, i) => {
        const context = Object.assign({}, common, {
            post: p, title: p.title, relatedPosts: blogPosts.filter((q) => q !== p).slice(0, 1),
            previousPost: blogPosts[i + 1] || null, nextPost: blogPosts[i - 1] || null,
        });
        render('post.hbs', context, {}, p.url.slice(1));
    });
}

let blogFiles = [];
if (postsFile) {
    renderBlog(JSON.parse(fs.readFileSync(postsFile, 'utf8')));
    blogFiles = ['index.hbs', 'posts.hbs', 'post.hbs'];
}
for (const file of fs.readdirSync(themeDir).filter((f) => f.endsWith('.hbs')).sort()) {
    if (blogFiles.includes(file)) continue;
    const name = file.startsWith('page-') ? 'page.hbs' : file;
    const context = Object.assign({}, common, contexts[name] || {});
    render(file, context, {}, file.replace(/\.hbs$/, '.html'));
}
console.log(`rendered with handlebars ${Handlebars.VERSION}`);
process.exit(failures ? 1 : 0);
