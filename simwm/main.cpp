// The entry of a native Unicode program: on Windows the C runtime gives
// wmain its arguments in UTF-16, as the command line holds them; here they
// come as bytes, which are taken as UTF-8.
#include <string>
#include <vector>

#include "codepage.h"
#include "windows.h"

extern "C" int wmain(int argc, WCHAR **argv);

int main(int argc, char **argv)
{
    std::vector<std::u16string> rgwsArg;
    rgwsArg.reserve((size_t)argc);
    for (int iarg = 0; iarg < argc; iarg++)
        rgwsArg.push_back(WideOfBytes(cpUtf8, argv[iarg]));
    std::vector<WCHAR *> rgwzArg;
    rgwzArg.reserve((size_t)argc + 1);
    for (std::u16string &ws : rgwsArg)
        rgwzArg.push_back(&ws[0]);
    rgwzArg.push_back(nullptr);
    return wmain(argc, rgwzArg.data());
}
