// The link control's fallback command line (the program registered for
// ".htm" with the link as its one argument) and its error texts.
#pragma once

#include <string>

// An argument quoted so that the standard command-line parsing gives it back
// as one argument, whatever blanks, quotes or backslashes it holds.
std::wstring QuoteCommandArgument(const std::wstring& arg);

// The registered command line cut before its "%1" (before the opening quote
// when it stands as "%1", kept whole when it has none), then a blank and the
// link as one quoted argument.
std::wstring BuildLinkCommandLine(const std::wstring& registered, const std::wstring& link);

// The message that tells the user why a link could not be opened, by the
// shell's or the process start's result code.
std::wstring LinkOpenErrorText(int code);
