// The recent-project list: its normal form and adding projects to it.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "services/recent_projects.h"
#include "services_test_util.h"

namespace moxal::test {
namespace {

// Builds one list entry in the form the getter returns. When opened is left out, last_opened
// becomes an empty string, which is what the tests expect for a stored entry that carries no time.
QJsonObject entry(const QString& path, const QString& name, const QString& opened = {}) {
    return QJsonObject{{"path", path}, {"name", name}, {"last_opened", opened}};
}

// A trailing slash does not count, so "/a/b.moxalproj/" still ends in "b.moxalproj". The suffix
// runs from the last dot and keeps its case: "b.tar.moxalproj" gives ".moxalproj". A name that
// only starts with a dot, or ends in one, has no suffix, and "/" has no last component at all.
TEST(RecentProjectPaths, SuffixAndLastComponent) {
    struct Case {
        const char* path;
        const char* name;
        const char* suffix;
    };
    for (Case c : {Case{"/a/b.moxalproj", "b.moxalproj", ".moxalproj"},
                   Case{"/a/b.moxalproj/", "b.moxalproj", ".moxalproj"},
                   Case{"b.tar.moxalproj", "b.tar.moxalproj", ".moxalproj"},
                   Case{"/a/.moxalproj", ".moxalproj", ""}, Case{"/a/b.", "b.", ""},
                   Case{"/a/b.MOXALPROJ", "b.MOXALPROJ", ".MOXALPROJ"}, Case{"/", "", ""},
                   Case{"", "", ""}}) {
        EXPECT_EQ(path_last_component(c.path), c.name) << c.path;
        EXPECT_EQ(path_final_suffix(c.path), c.suffix) << c.path;
    }
}

class RecentProjects : public ::testing::Test {
  protected:
    // Must stay declared before prefs, which is built from its path. Destruction runs the other
    // way round, so the folder outlives the store that uses it.
    TempHome home;
    Preferences prefs{home.path()};
};

// Of the eight stored elements four survive. The object without a path, the .txt path, the number
// and the upper-case suffix are dropped. A plain string becomes an object, and an empty name is
// filled with the last path component. Order is kept and the repeated site.moxalproj stays twice,
// so reading does not remove duplicates.
TEST_F(RecentProjects, NormalisingKeepsOnlyProjectPaths) {
    QJsonArray stored{
        "/work/site.moxalproj",
        QJsonObject{{"name", "no path"}},
        QJsonObject{{"path", "/work/notes.txt"}, {"name", "Notes"}},
        42,
        QJsonObject{{"path", "/work/Blog.moxalproj"}, {"name", ""}},
        QJsonObject{
            {"path", "/x/Y.moxalproj"}, {"name", "Why"}, {"last_opened", "2024-05-01T10:00:00"}},
        "/work/upper.MOXALPROJ",
        "/work/site.moxalproj"};
    prefs.set("recent_projects", stored);
    QJsonArray expected{entry("/work/site.moxalproj", "site.moxalproj"),
                        entry("/work/Blog.moxalproj", "Blog.moxalproj"),
                        entry("/x/Y.moxalproj", "Why", "2024-05-01T10:00:00"),
                        entry("/work/site.moxalproj", "site.moxalproj")};
    EXPECT_EQ(prefs.get_recent_projects(), expected);
    EXPECT_EQ(prefs.get("recent_projects"), QJsonValue(stored));  // stored value untouched
}

TEST_F(RecentProjects, MixedStoredListGivesOneEntry) {
    prefs.set("recent_projects", QJsonArray{"/p/only.moxalproj", QJsonObject{{"name", "x"}},
                                            QJsonObject{{"path", "/p/other.zip"}}, 7});
    EXPECT_EQ(prefs.get_recent_projects(),
              (QJsonArray{entry("/p/only.moxalproj", "only.moxalproj")}));
    // A stored null reads as an empty list.
    prefs.set("recent_projects", QJsonValue(QJsonValue::Null));
    EXPECT_EQ(prefs.get_recent_projects(), QJsonArray());
}

TEST_F(RecentProjects, AddPutsTheProjectFirstAndRecordsIt) {
    // Connected before the add, so it sees the signals of both writes.
    ChangeLog log(prefs);
    // The doubled slash, the "." step and the trailing slash must all be gone from the recorded
    // path.
    prefs.add_recent_project("/work//sites/./Travel.moxalproj/");

    QJsonArray list = prefs.get_recent_projects();
    ASSERT_EQ(list.size(), 1);
    QJsonObject first = list[0].toObject();
    EXPECT_EQ(first["path"].toString(), QDir::toNativeSeparators("/work/sites/Travel.moxalproj"));
    EXPECT_EQ(first["name"].toString(), "Travel.moxalproj");
    // Date and time down to the second, with no fraction and no zone suffix, as in
    // 2024-05-01T10:00:00.
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d$")
                    .match(first["last_opened"].toString())
                    .hasMatch())
        << first["last_opened"].toString().toStdString();
    EXPECT_EQ(prefs.get("last_project_path").toString(), first["path"].toString());
    ASSERT_EQ(log.events.size(), 2u);
    // The list is announced first, so a listener told of the new last_project_path can already
    // find it there.
    EXPECT_EQ(log.events[0].first, "recent_projects");
    EXPECT_EQ(log.events[1].first, "last_project_path");
}

TEST_F(RecentProjects, NinthProjectDropsTheOldestAndReopeningMovesToTheFront) {
    // The list holds eight entries by default with the newest in front. After nine adds it runs
    // from 9 down to 2, and project 1 has fallen off.
    for (int i = 1; i <= 9; ++i) {
        prefs.add_recent_project(QString("/p/%1.moxalproj").arg(i));
    }
    QJsonArray list = prefs.get_recent_projects();
    ASSERT_EQ(list.size(), 8);
    EXPECT_EQ(list[0].toObject()["path"].toString(), "/p/9.moxalproj");
    EXPECT_EQ(list[7].toObject()["path"].toString(), "/p/2.moxalproj");

    // The old times are set by hand because real ones only resolve to a second: two adds in quick
    // succession could carry the same text and hide a missing update.
    prefs.set("recent_projects",
              QJsonArray{entry("/p/a.moxalproj", "a.moxalproj", "2000-01-01T00:00:00"),
                         entry("/p/b.moxalproj", "b.moxalproj", "2000-01-01T00:00:00")});
    // Moves b from index 1 to index 0 with a new time and leaves no second entry, so the size
    // stays 2.
    prefs.add_recent_project("/p/b.moxalproj");
    list = prefs.get_recent_projects();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].toObject()["path"].toString(), "/p/b.moxalproj");
    EXPECT_NE(list[0].toObject()["last_opened"].toString(), "2000-01-01T00:00:00");
    EXPECT_EQ(list[1].toObject()["path"].toString(), "/p/a.moxalproj");

    // The second argument caps the length: c is put before b and a, then the list is cut to one.
    prefs.add_recent_project("/p/c.moxalproj", 1);
    EXPECT_EQ(prefs.get_recent_projects().size(), 1);
}

TEST_F(RecentProjects, OtherPathsChangeNothing) {
    // Recorded before the log is connected, so this add is not counted and the values that must
    // not change are not empty.
    prefs.add_recent_project("/p/keep.moxalproj");
    ChangeLog log(prefs);
    // The suffix test is case-sensitive here, and "/p/.moxalproj" is refused because a name with
    // just a leading dot has no suffix.
    for (const char* path :
         {"", "/p/notes.txt", "/p/folder", "/p/Upper.MOXALPROJ", "/p/.moxalproj"}) {
        prefs.add_recent_project(path);
    }
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(prefs.get("last_project_path").toString(), "/p/keep.moxalproj");
    EXPECT_EQ(prefs.get_recent_projects().size(), 1);
}

}  // namespace
}  // namespace moxal::test
