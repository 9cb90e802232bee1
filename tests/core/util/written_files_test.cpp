/*
 * Tests the record of files written while a WrittenFiles object is alive, which lists the files to
 * look at again according to a predicate on their bytes. The write helpers report to the record
 * without being handed it, so its lifetime and its thread decide what it sees.
 */
#include "core/util/written_files.h"

#include <gtest/gtest.h>

#include <thread>

#include "core/util/fs_utils.h"

namespace moxal::fs_utils {
namespace {

bool mentions_x(std::string_view bytes) {
    return bytes.find('x') != std::string_view::npos;
}

TEST(WrittenFiles, TheLastWriteOfEachFileDecidesAndCopiesAreAlwaysRevisited) {
    TempDir dir;
    const fs::path a = dir.path() / "a.html";
    const fs::path b = dir.path() / "sub" / "b.html";
    const fs::path c = dir.path() / "c.html";
    write_file_bytes(dir.path() / "before.html", "x");  // not recorded: no record yet
    std::vector<fs::path> revisit;
    {
        WrittenFiles written(mentions_x);
        write_file_bytes(a, "x");
        write_text_file(b, "y");
        write_text_file(c, "x");
        replace_own_file(c, "y");  // written over without the mark: passed over
        write_file_atomic(b, "xx");
        copy_file_with_times(dir.path() / "before.html", dir.path() / "copy.html");
        revisit = written.to_revisit();
    }
    write_file_bytes(dir.path() / "after.html", "x");  // the record has ended
    // The list follows the order of the writes; sorted by path, copy.html would come before
    // sub/b.html.
    const std::vector<fs::path> expected{a, b, dir.path() / "copy.html"};
    EXPECT_EQ(revisit, expected);
}

TEST(WrittenFiles, RecordsNestAndStayOnTheirThread) {
    TempDir dir;
    WrittenFiles outer(mentions_x);
    {
        WrittenFiles inner(mentions_x);
        write_file_bytes(dir.path() / "inner.html", "x");
        // The join makes sure the other thread's write is done before the record is read, so its
        // absence is no matter of timing.
        std::thread([&] { write_file_bytes(dir.path() / "other-thread.html", "x"); }).join();
        EXPECT_EQ(inner.to_revisit(), std::vector<fs::path>{dir.path() / "inner.html"});
    }
    write_file_bytes(dir.path() / "outer.html", "x");
    // The outer record also holds what was written while the inner one was active.
    const std::vector<fs::path> expected{dir.path() / "inner.html", dir.path() / "outer.html"};
    EXPECT_EQ(outer.to_revisit(), expected);
}

}  // namespace
}  // namespace moxal::fs_utils
