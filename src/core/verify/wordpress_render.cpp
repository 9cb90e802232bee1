/*
 * Renders a theme by running a real WordPress on this machine for the length of one call. The
 * installed tree, the theme and a few generated PHP and JSON files make up the site; a private
 * MariaDB, an install run and a content run bring it to life, and a crawl through PHP's built-in
 * server saves the pages. Each step reads what the one before it left behind, so their order is
 * fixed: the install needs the database, the content run needs the active theme, and the crawl
 * starts from the paths the content run prints. The first step that fails ends the render with a
 * build problem.
 */
#include "core/verify/wordpress_render.h"

#include <cctype>
#include <regex>
#include <thread>

#include "core/project/manifest.h"
#include "core/util/fs_utils.h"
#include "core/util/text.h"
#include "core/verify/http_get.h"
#include "core/verify/process.h"
#include "core/verify/site_crawl.h"
#include "core/verify/wordpress_scripts.h"

namespace moxal::verify {

namespace fs = std::filesystem;

namespace {

// Requests made at most while saving the rendered site.
constexpr int kCrawlLimit = 400;

// The installed tree in `site`: hard links where the file system allows them
// (nothing here writes into an existing file), copies otherwise; symbolic
// links stay links.
bool link_tree(const fs::path& from, const fs::path& site, std::string& error) {
    std::error_code ec;
    fs::create_directories(site, ec);
    // The first link that fails switches the whole rest of the tree to copying. With the work
    // folder on another file system, one attempt fails, that file is copied, and no later file
    // tries a link again.
    bool hard_links = true;
    // A folder is visited before its contents, so the parent of each target exists when a file is
    // linked into it. A read error ends the loop through ec and is reported after it.
    for (auto it = fs::recursive_directory_iterator(from, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::path rel = it->path().lexically_relative(from);
        const fs::path to = site / rel;
        std::error_code e;
        // Asked before is_directory, which follows links: a link to a folder would otherwise turn
        // into a real, empty folder in the site.
        if (it->is_symlink(e)) {
            fs::copy_symlink(it->path(), to, e);
        } else if (it->is_directory(e)) {
            fs::create_directories(to, e);
        } else if (rel != "wp-config.php" && rel != ".htaccess") {
            // The two names are compared with the whole relative path, so just the files at the
            // top of the tree are left out. The site gets its own wp-config.php later, and a hard
            // link under that name would share its contents with the installed tree.
            if (hard_links) {
                fs::create_hard_link(it->path(), to, e);
                hard_links = !e;
                // A failed link is not an error yet, because the same file falls through to the
                // copy below; what the copy leaves in e decides.
                e.clear();
            }
            if (!hard_links) {
                fs::copy_file(it->path(), to, fs::copy_options::overwrite_existing, e);
            }
        }
        if (e) {
            error = "cannot set up the site: " + to.string() + ": " + e.message();
            return false;
        }
    }
    if (ec) {
        error = "cannot read " + from.string() + ": " + ec.message();
        return false;
    }
    return true;
}

// Reads the assignment out of version.php as text, without starting PHP: $wp_version = '1.2';
// gives 1.2. An unreadable file or a missing assignment gives an empty string, not an exception.
std::string wordpress_version() {
    try {
        std::string text =
            fs_utils::read_file_bytes(wordpress_tree() / "wp-includes" / "version.php");
        std::smatch m;
        static const std::regex version(R"(\$wp_version\s*=\s*'([^']+)')");
        if (std::regex_search(text, m, version)) {
            return m[1].str();
        }
    } catch (const std::exception&) {
    }
    return {};
}

// The last lines of a program's output, for a report line.
std::string tail_of(const std::string& output) {
    // Blank lines are dropped before the lines are counted, so they don't use up the three places:
    // a, blank, b, c, d gives "b / c / d".
    std::vector<std::string> lines;
    for (const std::string& line : text::split(output, '\n')) {
        if (!text::trim(line).empty()) {
            lines.push_back(text::trim(line));
        }
    }
    if (lines.size() > 3) {
        lines.erase(lines.begin(), lines.end() - 3);
    }
    return text::join(lines, " / ");
}

// Sleeps first and asks afterwards, so a cancel is noticed at the end of the current pause. False
// tells the caller to stop waiting.
bool sleep_unless_cancelled(std::chrono::milliseconds time) {
    std::this_thread::sleep_for(time);
    return !process_cancel_requested();
}

// The database server ready for connections, within a minute.
bool start_database(const fs::path& work, int port, BackgroundProcess& db, std::string& error) {
    const fs::path data = work / "db";
    // --no-defaults keeps the machine's own MariaDB option files out of this private server;
    // MariaDB accepts it only as the first option.
    ProcessResult init =
        run_process({{"mariadb-install-db", "--no-defaults", "--datadir=" + data.string(),
                      "--user=root", "--skip-test-db", "--auth-root-authentication-method=normal"},
                     work,
                     {},
                     std::chrono::seconds(180)});
    if (init.exit_code != 0) {
        error = "mariadb-install-db failed: " + tail_of(init.output);
        return false;
    }
    // The data, socket and pid file all lie in the work folder and the port is passed in, which
    // keeps this server apart from a MariaDB already running here. With the grant tables skipped,
    // root gets in with the empty password that the probe and wp-config.php use.
    if (!db.start({{"mariadbd", "--no-defaults", "--datadir=" + data.string(), "--user=root",
                    "--bind-address=127.0.0.1", "--port=" + std::to_string(port),
                    "--socket=" + (work / "db.sock").string(),
                    "--pid-file=" + (work / "db.pid").string(), "--skip-grant-tables",
                    "--skip-log-bin", "--innodb-buffer-pool-size=32M", "--open-files-limit=1024"},
                   work,
                   {},
                   std::chrono::seconds(0)},
                  work / "wordpress-db.log")) {
        error = "could not start mariadbd";
        return false;
    }
    // Connects over TCP with mysqli, as WordPress will, and creates the database on the way, so
    // exit code 0 means both worked. Reporting is turned off because newer PHP versions throw on a
    // failed connection, where the probe wants to read connect_errno. IF NOT EXISTS lets a
    // repeated probe succeed.
    const std::string probe =
        "mysqli_report(MYSQLI_REPORT_OFF);"
        "$db = @new mysqli('127.0.0.1', 'root', '', '', (int) $argv[1]);"
        "if ($db->connect_errno) exit(1);"
        "exit($db->query('CREATE DATABASE IF NOT EXISTS wordpress') ? 0 : 1);";
    // 300 rounds with pauses of 200 ms make 60 s of waiting; the time the probes take comes on
    // top.
    for (int i = 0; i < 300; ++i) {
        if (run_process(
                {{"php", "-r", probe, std::to_string(port)}, work, {}, std::chrono::seconds(20)})
                .exit_code == 0) {
            return true;
        }
        // A server that has exited will not answer any more, so the wait ends at once with the end
        // of its log. If the log cannot be read, the message goes out without it.
        if (!db.running()) {
            std::string log;
            try {
                log = tail_of(fs_utils::read_file_bytes(work / "wordpress-db.log"));
            } catch (const std::exception&) {
            }
            error = "mariadbd stopped: " + log;
            return false;
        }
        if (!sleep_unless_cancelled(std::chrono::milliseconds(200))) {
            error = "cancelled";
            return false;
        }
    }
    error = "MariaDB did not accept connections in time";
    return false;
}

// The sample content as the content script reads it.
Json content_json(const SampleContent& content, const fs::path& theme_dir) {
    Json sections = Json::array();
    for (const SampleSection& s : content.sections) {
        Json entries = Json::array();
        for (const SampleEntry& e : s.entries) {
            std::string image;
            // The first character is cut off before joining: a path like /img/a.png is absolute,
            // and operator/ would drop theme_dir in its favour. An image that is not a file in the
            // theme stays an empty string, and the content script then sets no thumbnail.
            if (!e.image.empty()) {
                // The theme publishes the template's files under its own folder.
                fs::path file = (theme_dir / e.image.substr(1)).lexically_normal();
                std::error_code ec;
                if (fs::is_regular_file(file, ec)) {
                    image = file.string();
                }
            }
            entries.push_back({{"slug", e.slug},
                               {"title", e.title},
                               {"summary", e.summary},
                               {"date", e.date},
                               {"author", e.author},
                               {"category", e.category},
                               {"body", e.body},
                               {"image_file", image}});
        }
        sections.push_back({{"name", s.name},
                            {"title", s.title},
                            {"role", s.role},
                            {"post_type", s.post_type},
                            {"entries", std::move(entries)}});
    }
    Json pages = Json::array();
    for (const SamplePage& p : content.pages) {
        pages.push_back({{"slug", p.slug}, {"title", p.title}});
    }
    Json landings = Json::array();
    // Only the template name is put in lower case: the slug Product keeps its spelling and gets
    // template-product.php.
    for (const std::string& slug : content.landing_slugs) {
        landings.push_back(
            {{"slug", slug}, {"template", "template-" + text::to_lower(slug) + ".php"}});
    }
    return {{"sections", std::move(sections)},
            {"pages", std::move(pages)},
            {"landings", std::move(landings)}};
}

// A word of the first entry's title, for the search results page.
std::string search_word(const SampleContent& content) {
    // A run of letters and digits counts from three characters on: "On a New Day" drops "On" and
    // "a" and returns "New" at the next space. A word that ends the title is caught by the check
    // after the inner loop. Titles without such a word pass the search on to the next entry, and
    // "sample" is the last resort. Since the word holds nothing but letters and digits, it can go
    // into a query string without escaping.
    for (const SampleSection& s : content.sections) {
        for (const SampleEntry& e : s.entries) {
            std::string word;
            for (char c : e.title) {
                if (std::isalnum(static_cast<unsigned char>(c))) {
                    word += c;
                } else if (word.size() >= 3) {
                    return word;
                } else {
                    word.clear();
                }
            }
            if (word.size() >= 3) {
                return word;
            }
        }
    }
    return "sample";
}

}  // namespace

fs::path wordpress_tree() {
    return engines_dir() / "wordpress" / "wordpress";
}

std::string wordpress_render_missing() {
    std::error_code ec;
    // wp-load.php stands for the whole tree here; it is the file both command-line scripts
    // require. The checks stop at the first thing missing, and the one that starts a PHP process
    // comes last.
    if (!fs::is_regular_file(wordpress_tree() / "wp-load.php", ec)) {
        return "WordPress (" + wordpress_tree().string() + ")";
    }
    for (const char* program : {"mariadbd", "mariadb-install-db"}) {
        if (!find_program(program)) {
            return program;
        }
    }
    // Only PHP itself can tell whether the extension is loaded, so a short script answers through
    // its exit code. WordPress and the probe in start_database both connect through mysqli.
    if (run_process({{"php", "-r", "exit(function_exists('mysqli_connect') ? 0 : 1);"},
                     {},
                     {},
                     std::chrono::seconds(30)})
            .exit_code != 0) {
        return "PHP's mysqli extension";
    }
    return {};
}

void render_wordpress_site(const SiteRequest& request, SiteBuild& build) {
    const fs::path work = request.work_dir;
    const fs::path site = work / "site";
    // Returns nothing, so that "return fail(...)" can leave this void function in one statement.
    auto fail = [&](const std::string& problem) {
        build.ran = false;
        build.problems.push_back(problem);
    };
    std::string error;
    if (!link_tree(wordpress_tree(), site, error)) {
        return fail(error);
    }
    std::error_code ec;
    fs::create_directories(site / "wp-content" / "uploads", ec);
    // The folder must be called theme_name, because the install script looks the theme up by that
    // name from the settings.
    fs::copy(request.theme_dir, site / "wp-content" / "themes" / request.theme_name,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (ec) {
        return fail("cannot copy the theme into the site: " + ec.message());
    }
    const int db_port = free_local_port();
    const int port = free_local_port();
    // MariaDB and PHP need a port each, so two equal numbers are refused just like a 0.
    if (db_port == 0 || port == 0 || db_port == port) {
        return fail("no free port on 127.0.0.1");
    }
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    // wp-config.php and both command-line scripts read these values. The base has no slash at its
    // end, becomes the site's address in WordPress, and is also handed to the crawl.
    const Json settings = {{"db_port", db_port},
                           {"port", port},
                           {"base", base},
                           {"site_dir", site.string()},
                           {"title", request.content->site_title},
                           {"theme", request.theme_name}};
    try {
        // All of these must be in place before the first PHP run. Only wp-config.php goes into the
        // site; the scripts and JSON files stay one level above it, outside the server's document
        // root.
        write_site_file(work / "wordpress-site.json", settings.dump(2) + "\n");
        write_site_file(work / "wordpress-content.json",
                        content_json(*request.content, request.theme_dir).dump(2) + "\n");
        write_site_file(site / "wp-config.php", std::string(wordpress_scripts::kConfig));
        write_site_file(work / "wordpress-install.php", std::string(wordpress_scripts::kInstall));
        write_site_file(work / "wordpress-content.php", std::string(wordpress_scripts::kContent));
        write_site_file(work / "wordpress-router.php", std::string(wordpress_scripts::kRouter));
    } catch (const std::exception& e) {
        return fail(std::string("cannot write the site: ") + e.what());
    }

    // The early returns below call no stop(), so there the end of the servers rests on these
    // objects going out of scope, the web server first and then the database it uses.
    BackgroundProcess database;
    if (!start_database(work, db_port, database, error)) {
        return fail(error);
    }
    ProcessResult install = run_process(
        {{"php", (work / "wordpress-install.php").string()}, work, {}, std::chrono::seconds(300)});
    // Logged before the exit code is looked at, so the output of a failed run is kept too.
    build.log += install.output;
    if (install.exit_code != 0) {
        return fail("WordPress install failed: " + tail_of(install.output));
    }
    const std::string version = first_line(install.output);
    // A second run, so that the theme's functions.php registers its post
    // types and menus before the content is written.
    ProcessResult content = run_process(
        {{"php", (work / "wordpress-content.php").string()}, work, {}, std::chrono::seconds(300)});
    build.log += content.output;
    std::vector<CrawlSeed> seeds;
    try {
        // Thrown into the catch below, so a failed run and output that is not the expected JSON
        // end in the same kind of problem.
        if (content.exit_code != 0) {
            throw std::runtime_error(tail_of(content.output));
        }
        // The paths are the last line; PHP messages may stand before it.
        const std::string output = text::trim(content.output);
        // The trim takes off the final newline, after which rfind finds the break before the last
        // line. With a single line it returns npos, and npos + 1 wraps to 0, so the whole output
        // is parsed.
        for (const Json& path : Json::parse(output.substr(output.rfind('\n') + 1))) {
            seeds.push_back({path.get<std::string>(), {}});
        }
    } catch (const std::exception& e) {
        return fail(std::string("writing the sample content failed: ") + e.what());
    }
    if (request.content->has_search) {
        // The path of a search address is just "/", the same as the home page, so this seed names
        // the file it is saved to.
        seeds.push_back({"/?s=" + search_word(*request.content), "search/index.html"});
    }

    BackgroundProcess server;
    if (!server.start({{"php", "-S", "127.0.0.1:" + std::to_string(port), "-t", site.string(),
                        (work / "wordpress-router.php").string()},
                       work,
                       {},
                       std::chrono::seconds(0)},
                      work / "wordpress-server.log")) {
        return fail("could not start php -S");
    }
    bool up = false;
    for (int i = 0; i < 100 && !up; ++i) {
        // Asks for a plain file, which the router leaves to PHP's server without loading
        // WordPress; an answer says that the server is up, not that the theme works. The 100
        // rounds pause for 10 s at most, and a stopped server or a cancel ends them sooner.
        up = http_get(port, "/wp-includes/css/dashicons.min.css", std::chrono::seconds(5)).ok;
        if (!up && (!server.running() || !sleep_unless_cancelled(std::chrono::milliseconds(100)))) {
            break;
        }
    }
    if (!up) {
        return fail("php -S did not answer on 127.0.0.1:" + std::to_string(port));
    }
    build.output_dir = work / "rendered";
    CrawlResult crawl =
        crawl_site([port](const std::string& target) { return http_get(port, target); }, seeds,
                   build.output_dir, base, kCrawlLimit);
    // The web server goes first, since its pages need the database. Neither may stop before the
    // crawl has returned, because the crawl fetches from them live.
    server.stop();
    database.stop();
    // Problems of single pages are kept apart from build.problems and do not go through fail, so
    // they leave build.ran alone.
    build.render_problems = std::move(crawl.problems);
    build.check_options.served_paths = std::move(crawl.served_paths);
    // version.php is read only when the install run gave no first line. The text already in
    // engine_version is kept behind the comma.
    build.engine_version = "WordPress " + (version.empty() ? wordpress_version() : version) + ", " +
                           build.engine_version;
    build.notes.push_back("pages rendered through WordPress on PHP's built-in server (" +
                          std::to_string(crawl.fetched) +
                          " requests); every PHP file was also "
                          "checked with php -l");
    if (crawl.limit_reached) {
        build.notes.push_back("only the first " + std::to_string(kCrawlLimit) +
                              " pages and files of the site were rendered");
    }
}

}  // namespace moxal::verify
