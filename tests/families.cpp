// Window families and their prescribed queries. A window costs 1 query when
// hidden, 2 as a tool window, 4 with an empty rectangle; otherwise 4, plus 1
// for each window of the owner walk that has WS_EX_APPWINDOW and 4 for each
// other, plus 1 for each pass of the pop-up walk that ends on its window and
// 3 for each other; and 1 title query when it is kept. switchwhy also asks
// for the owner of a window whose taskbar button its pass cannot tell.
#include "families.h"

#include <random>

const FamilyKind rgfamilykind[] = {
    {"hidden", "window H hidden\n", 1, 1, 0, 0},
    {"tool", "window H exstyle=0x80\n", 1, 2, 0, 0},
    {"empty", "window H rect=10,10,10,300\n", 1, 4, 0, 1},
    // 4 + walk 4 + pop-up 1, and its title.
    {"plain", "window H\n", 1, 10, 1, 0},
    // The dialog: 4 + walk 8 + pop-up 3 + title; its owner: 4 + 4 + 3.
    {"owner-and-active-dialog", "window H+1 owner=H\nwindow H popup=H+1\n", 2, 16 + 11, 1, 0},
    // C: 4 + 12 + 3 + title; B: 4 + 8 + 3; A: 4 + 4 + 3.
    {"chain-of-three", "window H+2 owner=H+1\nwindow H+1 owner=H popup=H+2\nwindow H popup=H+2\n", 3,
     20 + 15 + 11, 1, 0},
    // The app window: 4 + 1 + 1 + title; its owner: 4 + 4 + 1 + title.
    {"owner-and-app-window", "window H+1 owner=H exstyle=0x40000\nwindow H\n", 2, 7 + 10, 2, 0},
    // The app window: 4 + 1 + 1 + title; its owner, whose walk down stops
    // at that visible app window: 4 + 4 + 3.
    {"owner-of-active-app-window", "window H+1 owner=H exstyle=0x40000\nwindow H popup=H+1\n", 2, 7 + 11, 1, 0},
    // The hidden pop-up: 1; its owner: 4 + 4 + 3 + 1.
    {"owner-of-hidden-popup", "window H+1 owner=H hidden\nwindow H popup=H+1\n", 2, 1 + 12, 0, 0},
    // The owned window: 4 + 4 + 1 + title; its hidden owner: 1.
    {"hidden-owner", "window H+1 owner=H\nwindow H hidden\n", 2, 10 + 1, 1, 0},
};
const size_t cFamilyKind = sizeof rgfamilykind / sizeof rgfamilykind[0];

// Appends the family's lines with H standing for hwndFirst.
static void AppendFamily(const FamilyKind &kind, size_t hwndFirst, std::string *psText)
{
    for (const char *pch = kind.szLines; *pch; pch++) {
        if (*pch != 'H') {
            psText->push_back(*pch);
            continue;
        }
        size_t hwnd = hwndFirst;
        if (pch[1] == '+') {
            hwnd += (size_t)(pch[2] - '0');
            pch += 2;
        }
        *psText += std::to_string(hwnd);
    }
}

static void AddFamily(const FamilyKind &kind, FamilyDesktop *pdesktop)
{
    AppendFamily(kind, pdesktop->cWindow + 1, &pdesktop->sText);
    pdesktop->cWindow += kind.cWindow;
    pdesktop->cKept += kind.cKept;
    pdesktop->cQuery += kind.cQuery;
    pdesktop->cTaskbarQuery += kind.cTaskbarQuery;
}

FamilyDesktop MakeFamilyDesktop(size_t cWindowMin, unsigned seed)
{
    FamilyDesktop desktop = {"", 0, 0, 1, 0};
    std::mt19937 random(seed);
    while (desktop.cWindow < cWindowMin)
        AddFamily(rgfamilykind[random() % cFamilyKind], &desktop);
    return desktop;
}

FamilyDesktop MakeOneFamilyDesktop(const FamilyKind &kind)
{
    FamilyDesktop desktop = {"", 0, 0, 1, 0};
    AddFamily(kind, &desktop);
    return desktop;
}
