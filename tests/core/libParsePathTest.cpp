#include "core/libParsePath.h"
#include "support/TestEnv.h"

namespace {

struct PathCase {
    const char* path;
    int code;
    const char* expected;
};

std::ostream& operator<<(std::ostream& os, const PathCase& c) {
    return os << '"' << c.path << "\" code " << c.code << " -> \"" << c.expected << '"';
}

class ParsePathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(ParsePathTest, GivesThePartOfThePath) {
    const PathCase& c = GetParam();
    EXPECT_EQ(libParsePath::parsePath(QString::fromUtf8(c.path), c.code), QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParsePathTest,
    ::testing::Values(
        // Every code of one show file's path.
        PathCase{"/Shows/Club/night.set.ZCF", 1, ""},
        PathCase{"/Shows/Club/night.set.ZCF", 2, "/Shows/Club/"},
        PathCase{"/Shows/Club/night.set.ZCF", -2, "/Shows/Club"},
        PathCase{"/Shows/Club/night.set.ZCF", 3, "/Shows/Club/"},
        PathCase{"/Shows/Club/night.set.ZCF", -3, "/Shows/Club"},
        PathCase{"/Shows/Club/night.set.ZCF", 4, "night.set"},
        PathCase{"/Shows/Club/night.set.ZCF", 5, ".ZCF"}, PathCase{"/Shows/Club/night.set.ZCF", -5, "ZCF"},
        PathCase{"/Shows/Club/night.set.ZCF", 6, "night.set.ZCF"},
        PathCase{"/Shows/Club/night.set.ZCF", 7, "/Shows/Club/night.set"},
        PathCase{"/Shows/Club/night.set.ZCF", 0, ""}, PathCase{"/Shows/Club/night.set.ZCF", 8, ""},
        PathCase{"/Shows/Club/night.set.ZCF", -4, ""}, PathCase{"/Shows/Club/night.set.ZCF", -6, ""},
        // The root: a single separator, no name.
        PathCase{"/", 1, ""}, PathCase{"/", 2, "/"}, PathCase{"/", -2, "/"}, PathCase{"/", 4, ""},
        PathCase{"/", 5, ""}, PathCase{"/", 6, ""},
        // A folder path ending with the separator.
        PathCase{"/Shows/Club/", 2, "/Shows/Club/"}, PathCase{"/Shows/Club/", -2, "/Shows/Club"},
        PathCase{"/Shows/Club/", 6, ""},
        // No folder at all.
        PathCase{"setup.exe", 4, "setup"}, PathCase{"setup.exe", 5, ".exe"}, PathCase{"setup.exe", -5, "exe"},
        PathCase{"setup.exe", 1, ""}, PathCase{"setup.exe", 2, ""}, PathCase{"setup.exe", 7, "setup"},
        // A dot in the folder is no extension; a leading dot neither.
        PathCase{"/a.b/file", 5, ""}, PathCase{"/a.b/file", 4, "file"}, PathCase{"/a.b/file", 7, "/a.b/file"},
        PathCase{"/home/.profile", 4, ".profile"}, PathCase{"/home/.profile", 5, ""},
        PathCase{"/home/.x.ini", 4, ".x"}, PathCase{"/home/.x.ini", 5, ".ini"},
        // The first separator is the first character.
        PathCase{"//server/share/x.txt", 2, "//server/share/"},
        // Backslashes and colons are ordinary characters in native paths.
        PathCase{"C:\\Shows\\x.ZCF", 4, "C:\\Shows\\x"}, PathCase{"C:\\Shows\\x.ZCF", 5, ".ZCF"},
        PathCase{"C:\\Shows\\x.ZCF", 1, ""}, PathCase{"C:\\Shows\\x.ZCF", 2, ""},
        PathCase{"/media/a:b/x.ZSQ", 3, "/media/a:b/"},
        // Empty text.
        PathCase{"", 2, ""}, PathCase{"", 4, ""}, PathCase{"", 7, ""}));

} // namespace
