/*
 * Builds the command line that opens a link with a registered program, and words the message for a
 * failed attempt. BuildLinkCommandLine strips the placeholder from the registered command and
 * appends the link through QuoteCommandArgument, so the link stays one argument. The functions
 * work on their parameters alone and share no state.
 */
#include "LinkCommand.h"

std::wstring QuoteCommandArgument(const std::wstring& arg)
{
    std::wstring out = L"\"";
    size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are literal unless a quote follows them.
        out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    // A run at the end stands before the closing quote, so it is doubled to keep that quote from
    // being escaped.
    out.append(backslashes * 2, L'\\');
    out += L'"';
    return out;
}

std::wstring BuildLinkCommandLine(const std::wstring& registered, const std::wstring& link)
{
    std::wstring command = registered;
    // The quoted form is tried first so that its opening quote goes too. Whatever follows the
    // placeholder is dropped: "app.exe" "%1" -x keeps just "app.exe" and a blank.
    size_t cut = command.find(L"\"%1\"");
    if (cut == std::wstring::npos) cut = command.find(L"%1");
    if (cut != std::wstring::npos) command.resize(cut);
    return command + L" " + QuoteCommandArgument(link);
}

std::wstring LinkOpenErrorText(int code)
{
    // Stays null for a code without a text of its own; code 10, for example, ends as "Unknown
    // Error (10) occurred."
    const wchar_t* text = nullptr;
    switch (code) {
    case 0: text = L"The operating system is out\nof memory or resources."; break;
    case 2: text = L"The specified file was not found."; break;
    case 3: text = L"The specified path was not found."; break;
    case 5: text = L"The operating system denied\naccess to the specified file."; break;
    case 8: text = L"There was not enough memory to complete the operation."; break;
    case 11: text = L"The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image)."; break;
    case 26: text = L"A sharing violation occurred. "; break;
    case 27: text = L"The filename association is\nincomplete or invalid."; break;
    case 28: text = L"The DDE transaction could not\nbe completed because the request timed out."; break;
    case 29: text = L"The DDE transaction failed."; break;
    case 30:
        text = L"The DDE transaction could not\nbe completed because other DDE transactions\n"
               L"were being processed.";
        break;
    case 31: text = L"There is no application associated\nwith the given filename extension."; break;
    case 32: text = L"The specified dynamic-link library was not found."; break;
    }
    std::wstring message = L"Unable to open hyperlink:\n\n";
    if (text) return message + text;
    return message + L"Unknown Error (" + std::to_wstring(code) + L") occurred.";
}
