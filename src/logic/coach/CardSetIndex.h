#pragma once

#include <algorithm>
#include <array>

// Dense numbers for sets of three and of four cards, so that a table kept per
// set is one look-up away whatever order the cards came in. The colex index of
// w < x < y < z is C(w,1) + C(x,2) + C(y,3) + C(z,4), dense in 0..270724; three
// cards use the first three terms, dense in 0..22099.
namespace CardSetIndex {
inline constexpr auto kChoose = [] {
    std::array<std::array<int, 5>, 53> t{};
    for (int n = 0; n <= 52; ++n) {
        t[n][0] = 1;
        for (int k = 1; k <= 4; ++k)
            t[n][k] = n == 0 ? 0 : t[n - 1][k - 1] + t[n - 1][k];
    }
    return t;
}();
inline constexpr int kThreeCardSets = kChoose[52][3];
inline constexpr int kFourCardSets = kChoose[52][4];

// The cards in increasing order.
inline int ofSorted(int w, int x, int y) {
    return kChoose[w][1] + kChoose[x][2] + kChoose[y][3];
}
inline int ofSorted(int w, int x, int y, int z) {
    return kChoose[w][1] + kChoose[x][2] + kChoose[y][3] + kChoose[z][4];
}

// A sorted set of three and a fourth card apart from them.
inline int withFourth(int w, int x, int y, int f) {
    if (f < x)
        return f < w ? ofSorted(f, w, x, y) : ofSorted(w, f, x, y);
    return f < y ? ofSorted(w, x, f, y) : ofSorted(w, x, y, f);
}

// Distinct cards 0..51 in any order.
inline int of(int a, int b, int c) {
    std::array<int, 3> s{a, b, c};
    std::sort(s.begin(), s.end());
    return ofSorted(s[0], s[1], s[2]);
}
inline int of(int a, int b, int c, int d) {
    std::array<int, 4> s{a, b, c, d};
    std::sort(s.begin(), s.end());
    return ofSorted(s[0], s[1], s[2], s[3]);
}
} // namespace CardSetIndex
