// The preferences store: defaults, the file and its key order, change
// signals, deletion, loading and the move from the older file.
#include <gtest/gtest.h>

#include "core/util/error.h"
#include "services_test_util.h"

namespace moxal::test {
namespace {

namespace fs = std::filesystem;

std::string file_text(const fs::path& path) {
    return fs_utils::read_file_bytes(path);
}

// GoogleTest builds a new fixture for each test, so every test starts with its own TempHome and no
// preferences carry over.
class PreferencesStore : public ::testing::Test {
  protected:
    TempHome home;
};

TEST_F(PreferencesStore, FreshStoreGivesDefaultsAndWritesNothing) {
    Preferences prefs(home.path());
    // Null has two sources here. The first and third keys have null as their default and are
    // written to the file as such; ui_font_size has no default and does not appear there.
    EXPECT_TRUE(prefs.get("last_project_path").isNull());
    EXPECT_TRUE(prefs.get("ui_font_size").isNull());
    EXPECT_TRUE(prefs.get("update_last_checked").isNull());
    EXPECT_EQ(prefs.get("theme_mode").toString(), "system");
    // Compared as a QJsonValue because toBool() would also turn a missing value into false.
    EXPECT_EQ(prefs.get("native_controls"), QJsonValue(false));
    EXPECT_EQ(prefs.get("main_left_width").toInt(), 260);
    EXPECT_EQ(prefs.get("main_right_width").toInt(), 260);
    EXPECT_EQ(prefs.get("default_engine").toString(), "wordpress");
    EXPECT_EQ(prefs.get("default_save_dir").toString(), "");
    EXPECT_EQ(prefs.get("recent_projects"), QJsonValue(QJsonArray()));
    // Reading must not even create the hidden folder.
    EXPECT_FALSE(fs::exists(home.fs_path() / ".moxal"));
}

// The file turns up in the fixture's home only if the constructor without arguments resolves to
// that same folder.
TEST_F(PreferencesStore, DefaultConstructionUsesTheHomeFolder) {
    Preferences prefs;
    prefs.set("theme_mode", "dark");
    EXPECT_TRUE(fs::exists(home.prefs_file()));
}

TEST_F(PreferencesStore, SetWritesTheWholeFileThenSignals) {
    Preferences prefs(home.path());
    std::string seen_in_file;
    // The slot reads the file while set is still running, so it would see no file or an older one
    // if the signal came before the write.
    QObject::connect(&prefs, &Preferences::changed, [&](const QString&, const QJsonValue&) {
        seen_in_file = file_text(home.prefs_file());
    });
    ChangeLog log(prefs);
    prefs.set("ui_font_family", QString::fromUtf8("Fira Caf\xc3\xa9"));

    // Setting one key writes all the defaults too, in their fixed order, with the new key after
    // them. The accented letter is stored as an ASCII escape, and no newline follows the last
    // brace.
    const std::string expected =
        "{\n  \"theme_mode\": \"system\",\n  \"native_controls\": false,\n"
        "  \"last_project_path\": null,\n  \"recent_projects\": [],\n"
        "  \"main_left_width\": 260,\n  \"main_right_width\": 260,\n"
        "  \"default_engine\": \"wordpress\",\n  \"default_save_dir\": \"\",\n"
        "  \"update_last_checked\": null,\n  \"ui_font_family\": \"Fira Caf\\u00e9\"\n}";
    EXPECT_EQ(file_text(home.prefs_file()), expected);
    EXPECT_EQ(seen_in_file, expected);  // the slot ran after the write
    ASSERT_EQ(log.events.size(), 1u);
    EXPECT_EQ(log.events[0].first, "ui_font_family");
    EXPECT_EQ(log.events[0].second.toString(), QString::fromUtf8("Fira Caf\xc3\xa9"));
}

TEST_F(PreferencesStore, EqualValuesWriteNothingAndSendNothing) {
    Preferences prefs(home.path());
    ChangeLog log(prefs);
    prefs.set("theme_mode", "system");
    prefs.set("main_left_width", 260);
    // A whole number given as a double counts as equal to the stored integer.
    prefs.set("main_left_width", 260.0);
    prefs.set("recent_projects", QJsonArray());
    prefs.set("last_project_path", QJsonValue(QJsonValue::Null));
    EXPECT_TRUE(log.events.empty());
    EXPECT_FALSE(fs::exists(home.prefs_file()));

    QJsonArray list{QJsonObject{{"path", "/a/b.moxalproj"}, {"name", "b.moxalproj"}}};
    prefs.set("recent_projects", list);
    // With the file gone, any further write would bring it back, so its absence below proves that
    // the second set wrote nothing.
    fs::remove(home.prefs_file());
    // The same object with its keys in another order is still equal, so the single event comes
    // from the first set.
    prefs.set("recent_projects",
              QJsonArray{QJsonObject{{"name", "b.moxalproj"}, {"path", "/a/b.moxalproj"}}});
    EXPECT_EQ(log.events.size(), 1u);
    EXPECT_FALSE(fs::exists(home.prefs_file()));
}

TEST_F(PreferencesStore, DeleteBringsTheDefaultBackAndDropsTheKeyFromTheFile) {
    Preferences prefs(home.path());
    ChangeLog log(prefs);
    prefs.set("main_left_width", 300);
    prefs.delete_key("main_left_width");

    EXPECT_EQ(prefs.get("main_left_width").toInt(), 260);
    // The default lives in the store alone after a deletion: get answers 260 while the file has no
    // such key.
    EXPECT_EQ(file_text(home.prefs_file()).find("main_left_width"), std::string::npos);
    ASSERT_EQ(log.events.size(), 2u);
    EXPECT_EQ(log.events[1].first, "main_left_width");
    // The signal carries null rather than the 260 now in force, so a slot that needs the effective
    // value has to call get.
    EXPECT_TRUE(log.events[1].second.isNull());

    prefs.delete_key("main_left_width");  // already gone
    prefs.delete_key("never_set");
    EXPECT_EQ(log.events.size(), 2u);
}

TEST_F(PreferencesStore, DefaultKeysKeepTheirPlaceOthersFollowInOrderOfArrival) {
    Preferences prefs(home.path());
    prefs.set("zeta", 1);
    prefs.set("alpha", 2);
    // A default key returns to its fixed place, here the first, even after being deleted and set
    // again. A key without a default loses its place: zeta came before alpha, but once deleted and
    // set again it follows alpha.
    prefs.delete_key("theme_mode");
    prefs.set("theme_mode", "light");
    prefs.delete_key("zeta");
    prefs.set("zeta", 3);

    Json stored = read_json_file(home.prefs_file());
    std::vector<std::string> keys;
    for (const auto& [key, value] : stored.items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{
                        "theme_mode", "native_controls", "last_project_path", "recent_projects",
                        "main_left_width", "main_right_width", "default_engine", "default_save_dir",
                        "update_last_checked", "alpha", "zeta"}));
}

TEST_F(PreferencesStore, LoadOverlaysTheFileAndKeepsUnknownKeys) {
    // The file has to exist before the store is built, since the constructor is what loads it.
    fs_utils::write_file_bytes(
        home.prefs_file(),
        R"({"custom": {"x": [1, 2]}, "theme_mode": "dark", "main_left_width": 320})");
    Preferences prefs(home.path());
    EXPECT_EQ(prefs.get("theme_mode").toString(), "dark");
    EXPECT_EQ(prefs.get("main_left_width").toInt(), 320);
    EXPECT_EQ(prefs.get("custom").toObject().value("x").toArray().size(), 2);

    prefs.set("default_engine", "hugo");
    Json stored = read_json_file(home.prefs_file());
    EXPECT_EQ(stored["custom"].dump(), R"({"x":[1,2]})");
    // The file began with "custom"; saving puts the default keys first and moves the unknown key
    // behind them, its nested value intact.
    EXPECT_EQ(stored.items().begin().key(), "theme_mode");
}

TEST_F(PreferencesStore, BrokenFilesGiveTheDefaultsSilently) {
    // In turn: cut-off JSON, valid JSON that is not an object (twice), an empty file, and an
    // object whose string holds a byte that is not valid UTF-8. The last one shows that a bad
    // value is not taken over in part.
    for (const char* text : {"{broken", "[1, 2]", "\"text\"", "", "{\"theme_mode\": \"\xff\"}"}) {
        fs_utils::write_file_bytes(home.prefs_file(), text);
        Preferences prefs(home.path());
        EXPECT_EQ(prefs.get("theme_mode").toString(), "system") << text;
    }
}

TEST_F(PreferencesStore, OlderFileIsMovedOnceIntoTheHiddenFolder) {
    fs::path legacy = home.fs_path() / ".moxal_prefs.json";
    fs_utils::write_file_bytes(legacy, R"({"default_engine": "jekyll"})");
    Preferences prefs(home.path());
    EXPECT_EQ(prefs.get("default_engine").toString(), "jekyll");
    EXPECT_FALSE(fs::exists(legacy));
    // The content arrives unchanged, without the other defaults filled in, so loading alone does
    // not rewrite the file.
    EXPECT_EQ(file_text(home.prefs_file()), R"({"default_engine": "jekyll"})");

    // With both present the newer file wins and the older one stays.
    fs_utils::write_file_bytes(legacy, R"({"default_engine": "astro"})");
    Preferences again(home.path());
    EXPECT_EQ(again.get("default_engine").toString(), "jekyll");
    EXPECT_TRUE(fs::exists(legacy));
}

TEST_F(PreferencesStore, SlotsMaySetAgain) {
    Preferences prefs(home.path());
    QObject::connect(&prefs, &Preferences::changed, [&](const QString& key, const QJsonValue&) {
        if (key == "theme_mode") {
            // This set runs inside the signal of the outer one and sends a signal of its own,
            // which the key test above ignores; without that test the slot would react to its own
            // change.
            prefs.set("native_controls", true);
        }
    });
    prefs.set("theme_mode", "dark");
    // Both values must be in the file: the outer set may not write an older state over the inner
    // one after its slots return.
    Json stored = read_json_file(home.prefs_file());
    EXPECT_EQ(stored["theme_mode"], "dark");
    EXPECT_EQ(stored["native_controls"], true);
}

TEST_F(PreferencesStore, WriteFailureReachesTheCallerWithoutSignal) {
    // A plain file under the folder's name makes creating the folder fail whatever rights the test
    // runs with.
    fs_utils::write_file_bytes(home.fs_path() / ".moxal", "a file where the folder should be");
    Preferences prefs(home.path());
    ChangeLog log(prefs);
    // The value is changed in memory before the write and the signal follows the write, so a
    // failure leaves the new value readable but unannounced.
    EXPECT_THROW(prefs.set("theme_mode", "dark"), FileError);
    EXPECT_EQ(prefs.get("theme_mode").toString(), "dark");  // kept in memory
    EXPECT_TRUE(log.events.empty());
}

TEST(HiddenDir, CreatesMissingParents) {
    TempHome home;
    // None of the three levels exists yet, so a call that made only the last one would fail.
    QString nested = QDir(home.path()).filePath("a/b/.moxal");
    ensure_hidden_dir(nested);
    EXPECT_TRUE(QDir(nested).exists());
    ensure_hidden_dir(nested);  // existing folders are fine
}

}  // namespace
}  // namespace moxal::test
