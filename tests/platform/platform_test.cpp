/*
 * Covers how a link is checked and passed to an outside program, and how the system's name is read
 * from its release file. The link check comes first and works on text alone; the opener then
 * starts a program with the link as its argument, and waitAll() has to run before a test looks at
 * what that program did.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <fstream>
#include <sstream>

#include "runtime/platform/link_opener.h"
#include "runtime/platform/system_info.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(LinkScheme, IsCheckedBeforeAnythingOpens) {
    const std::vector<std::string> web = {"https", "mailto"};
    struct Case {
        const char* link;
        const char* scheme;
        bool allowed;
    } cases[] = {
        {"https://www.example.org/a?b=c", "https", true},
        {"HTTPS://www.example.org/", "https", true},
        {"mailto:a@example.org?subject=x%20y", "mailto", true},
        {"http://www.example.org/", "http", false},
        {"file:///etc/passwd", "file", false},
        {"https://a b", "https", false},
        {"https://a\nb", "https", false},
        {"https://a\tb", "https", false},
        {"-https://x", "", false},
        {"://x", "", false},
        {"", "", false},
        {"no scheme", "", false},
        {"1https://x", "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rt::linkScheme(c.link), c.scheme) << c.link;
        EXPECT_EQ(rt::linkAllowed(c.link, web), c.allowed) << c.link;
    }
}

// A stand-in for xdg-open that writes down how many arguments it got and each one, a line apiece.
struct SpawnTest : ::testing::Test {
    void SetUp() override {
        program = (dir.path() / "fake-open").string();
        // The stream is a temporary, so the script is written and closed before anything runs it.
        // The exit code is fixed in the text at this moment.
        std::ofstream(program) << "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } >> '"
                               << (dir.path() / "args.txt").string() << "'\nexit " << exitCode << "\n";
        chmod(program.c_str(), 0755);
    }
    // Gives an empty string when the script has never run, since the file is then missing.
    std::string recorded() {
        std::ifstream in(dir.path() / "args.txt");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    rt::testing::TempDir dir;
    rt::Log log;
    std::string program;
    int exitCode = 0;
};

TEST_F(SpawnTest, TheLinkIsOneArgumentAndNoShellReadsIt) {
    rt::SpawnLinkOpener opener(log, program);
    // A shell would expand $(id) and split the text at the semicolon. The count of 1 and the
    // unchanged text show that neither happened.
    const std::string link = "https://www.example.org/a;touch${IFS}x&b=$(id)`id`'\"|y";
    ASSERT_TRUE(opener.open(link));
    opener.waitAll();
    EXPECT_EQ(recorded(), "1\n" + link + "\n");
}

TEST_F(SpawnTest, AMissingProgramOrAnOptionLikeLinkIsLoggedAndReportedAsFailure) {
    rt::SpawnLinkOpener missing(log, (dir.path() / "nothing-here").string());
    EXPECT_FALSE(missing.open("https://www.example.org/"));
    EXPECT_TRUE(log.contains("Cannot open link"));
    rt::SpawnLinkOpener opener(log, program);
    EXPECT_FALSE(opener.open("--help"));
    EXPECT_TRUE(log.contains("Refused link"));
    // The refusal comes before the start, so the script has recorded nothing.
    EXPECT_EQ(recorded(), "");
}

TEST_F(SpawnTest, AFailingExitIsLogged) {
    exitCode = 3;
    // The script already exists with exit code 0 and has to be written again to pick up the 3.
    SetUp();
    rt::SpawnLinkOpener opener(log, program);
    // Success here means only that the program started; its exit code is known after waitAll().
    ASSERT_TRUE(opener.open("https://www.example.org/"));
    opener.waitAll();
    EXPECT_TRUE(log.contains("failed to open a link"));
}

// PRETTY_NAME wins over NAME and VERSION, which are otherwise joined with a space, and "Linux" is
// the last resort. Control characters are dropped but the printable rest stays, so the escape
// sequence leaves "[31m" behind. Three hundred letters are cut to the cap.
TEST(SystemName, ComesFromTheReleaseFileAndIsCapped) {
    rt::testing::TempDir dir;
    auto file = dir.path() / "os-release";
    struct Case {
        std::string content;
        std::string name;
    } cases[] = {
        {"NAME=\"Debian GNU/Linux\"\nVERSION=\"12 (bookworm)\"\nPRETTY_NAME=\"Debian GNU/Linux 12 "
         "(bookworm)\"\n",
         "Debian GNU/Linux 12 (bookworm)"},
        {"NAME=Fedora\nVERSION=\"40\"\n", "Fedora 40"},
        {"NAME='Arch'\n", "Arch"},
        {"# nothing\n", "Linux"},
        {"PRETTY_NAME=\"a\x01\x1b[31mb\"\n", "a[31mb"},
        {"PRETTY_NAME=" + std::string(300, 'z') + "\n", std::string(rt::kSystemNameCap, 'z')},
    };
    for (const auto& c : cases) {
        std::ofstream(file, std::ios::trunc) << c.content;
        EXPECT_EQ(rt::systemNameAndVersion(file), c.name) << c.content;
    }
    EXPECT_EQ(rt::systemNameAndVersion(dir.path() / "absent"), "Linux");
}

}  // namespace
