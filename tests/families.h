// Large desktops made of small window families of known kinds, with the
// number of queries that the eligibility test, the census and the report
// prescribe for each kind, counted by hand from their algorithms.
#pragma once

#include <stddef.h>

#include <string>

struct FamilyKind {
    const char *szName;
    const char *szLines;  // desktop lines; H, H+1, H+2 stand for fresh handles
    size_t cWindow;
    size_t cQuery;  // census and report queries for the whole family
    size_t cKept;
    // switchwhy's query of the owner of each window whose taskbar button
    // its pass cannot tell: visible, of neither style, with no area
    size_t cTaskbarQuery;
};

extern const FamilyKind rgfamilykind[];
extern const size_t cFamilyKind;

struct FamilyDesktop {
    std::string sText;  // a desktop file
    size_t cWindow;
    size_t cKept;
    size_t cQuery;  // all that a run prescribes, EnumWindows included
    size_t cTaskbarQuery;
};

// A desktop of at least cWindowMin windows in families picked by the seed.
FamilyDesktop MakeFamilyDesktop(size_t cWindowMin, unsigned seed);

// The desktop of one family alone.
FamilyDesktop MakeOneFamilyDesktop(const FamilyKind &kind);
