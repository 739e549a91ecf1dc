/*
 * Checks how a link is put into the command line of a registered program and how a failed opening
 * is put into words. The command lines are compared as text for a few registered forms, then split
 * again by the system's own parser to show that the link comes back unchanged as one argument. The
 * error texts are compared by result code. Nothing is started and no registry is read.
 */
#include "LinkCommand.h"

#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The arguments the standard parser finds in a command line.
std::vector<std::wstring> Parse(const std::wstring& commandLine)
{
    int n = 0;
    LPWSTR* argv = CommandLineToArgvW(commandLine.c_str(), &n);
    // The strings lie in the one block that CommandLineToArgvW allocates, so they are copied
    // before LocalFree releases it.
    std::vector<std::wstring> args(argv, argv + n);
    LocalFree(argv);
    return args;
}

// The command is cut at the placeholder, with its opening quote if it has one, and what follows,
// such as -x, is dropped. A blank and the quoted link are then appended, so a command with a blank
// before %1 ends up with two, and one without a placeholder with one.
TEST(LinkCommand, CutsTheRegisteredCommandBeforeItsPlaceholder)
{
    const std::wstring link = L"http://example.com/a b";
    struct Case {
        const wchar_t* registered;
        const wchar_t* expected;
    } cases[] = {
        {L"\"C:\\Browser\\b.exe\" -url \"%1\"", L"\"C:\\Browser\\b.exe\" -url  \"http://example.com/a b\""},
        {L"C:\\b.exe %1 -x", L"C:\\b.exe  \"http://example.com/a b\""},
        {L"C:\\b.exe", L"C:\\b.exe \"http://example.com/a b\""},
        {L"", L" \"http://example.com/a b\""},
    };
    for (const Case& c : cases) EXPECT_EQ(BuildLinkCommandLine(c.registered, link), c.expected);
}

// A link ending in a backslash is the hard case: in "C:\dir\" the last quote would be read as part
// of the argument, so the backslash has to be doubled before it. An empty link must still arrive
// as an empty second argument.
TEST(LinkCommand, TheLinkIsOneArgumentWhateverItHolds)
{
    const std::wstring links[] = {
        L"http://example.com/",
        L"http://x/\" & calc.exe & \"",
        L"C:\\dir with blanks\\",
        L"a\\\\\"b",
        L"\\\\server\\share\\\"",
        L"",
        L"ü\t\"\"\\",
    };
    for (const std::wstring& link : links) {
        auto args = Parse(BuildLinkCommandLine(L"\"C:\\b.exe\" \"%1\"", link));
        ASSERT_EQ(args.size(), 2u) << link.c_str();
        EXPECT_EQ(args[0], L"C:\\b.exe");
        EXPECT_EQ(args[1], link);
    }
}

TEST(LinkCommand, LongLinksAreNotCut)
{
    const std::wstring link = L"http://example.com/" + std::wstring(5000, L'x');
    const std::wstring command = BuildLinkCommandLine(L"b.exe \"%1\"", link);
    EXPECT_EQ(Parse(command).back(), link);
}

TEST(LinkCommand, ErrorTexts)
{
    EXPECT_EQ(LinkOpenErrorText(2), L"Unable to open hyperlink:\n\nThe specified file was not found.");
    EXPECT_EQ(LinkOpenErrorText(26), L"Unable to open hyperlink:\n\nA sharing violation occurred. ");
    // A code without a text of its own is shown by its number.
    EXPECT_EQ(LinkOpenErrorText(4), L"Unable to open hyperlink:\n\nUnknown Error (4) occurred.");
    EXPECT_EQ(LinkOpenErrorText(31),
              L"Unable to open hyperlink:\n\nThere is no application associated\nwith the given filename extension.");
    EXPECT_EQ(LinkOpenErrorText(0),
              L"Unable to open hyperlink:\n\nThe operating system is out\nof memory or resources.");
}

}  // namespace
