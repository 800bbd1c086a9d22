// EnemyGrid.hpp — the broad phase of the shots' enemy scan: a uniform grid of enemy indices,
// built once a projectile step from where the enemies stand, that names for a shot every enemy
// it could overlap. The scan takes the names in ascending index and tests only those, with the
// same test and in the same order as a walk of the whole array, so it hits exactly the same
// records. When the cells would name many of the enemies, or the shot is likely to be used up
// on the first few, the grid names none and the shot walks the array: that walk is then the
// cheaper one.
//
// Enemies do not move during the projectile step; the only change is a kill, which moves the
// last record into the freed slot and must be told to the grid. An enemy too large for the
// cells, or whose position or radius is not a finite number, is named for every shot, and a
// shot whose position or radius is not finite (or absurdly large) walks every enemy.
// One grid serves one projectile step on one thread.
#pragma once

#include "QuillfernGame.hpp"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace quillfern {

class EnemyGrid {
public:
    // Files every enemy under the cell of its centre.
    void build(const std::vector<QuillfernGame::Enemy>& enemies);

    // Names every enemy that a shot at `centre` with `radius` may hit, that is whose squared
    // distance to the centre may be at most the square of the two radii's sum, and some enemies
    // near those. Returns false, naming none, when the shot is to walk the array instead: when
    // naming and taking the names would cost more than a walk that is expected to test
    // `walkLength` enemies before the shot is used up.
    bool nameCandidates(QuillfernGame::Vec2 centre, float radius, double walkLength);

    // Takes the lowest index still named into `index`; false when none is left.
    bool nextCandidate(std::uint32_t& index) {
        for (; cursor_ < groups_.size(); ++cursor_) {
            std::uint64_t& group = groups_[cursor_];
            if (group != 0) {
                const std::size_t at = cursor_ * bitsPerWord + static_cast<std::size_t>(std::countr_zero(group));
                std::uint64_t& word = named_[at];
                index = static_cast<std::uint32_t>(at * bitsPerWord + static_cast<std::size_t>(std::countr_zero(word)));
                word &= word - 1;
                if (word == 0) {
                    group &= group - 1;
                }
                return true;
            }
        }
        return false;
    }

    // Forgets the names not taken yet, for a shot used up in mid-scan.
    void dropCandidates();

    // The enemy at `index` was removed by moving the one at `last` into its slot; `last` equals
    // `index` when the last enemy itself was removed. A name of `last` not taken yet becomes a
    // name of `index`, which is then the next one taken, as a walk tests the freed slot again.
    void removeSwappingLast(std::uint32_t index, std::uint32_t last);

    // The side of the square cells, a power of two; cell edges lie on its whole multiples.
    double cellSide() const { return cellSide_; }

private:
    static constexpr std::size_t bitsPerWord = 64;

    struct Span {
        std::int64_t first;
        std::int64_t last; // below first: no cell
    };

    static std::uint64_t bitOf(std::size_t index);
    static std::size_t wordsFor(std::size_t bits);
    void placeCells(double minX, double minY, double maxX, double maxY, std::uint32_t gridded);
    double cellCoordinate(double value, double origin) const;
    Span cellSpan(double low, double high, double origin, std::int64_t cells) const;
    std::uint32_t cellOf(QuillfernGame::Vec2 position) const;
    std::uint32_t rowBegin(std::int64_t row, const Span& xs) const;
    std::uint32_t rowEnd(std::int64_t row, const Span& xs) const;
    std::uint32_t namedCount(const Span& xs, const Span& ys) const;
    void nameEntries(std::uint32_t begin, std::uint32_t end);
    void name(std::size_t index);

    std::uint32_t enemyCount_ = 0;
    double cellSide_ = 0.0;
    double cellsPerUnit_ = 0.0;
    double originX_ = 0.0;
    double originY_ = 0.0;
    std::int64_t columns_ = 0;
    std::int64_t rows_ = 0;
    // The cells' enemy indices, cell after cell, row after row, and last those named for every
    // shot; cell c holds the entries from cellBegin_[c] to before cellBegin_[c + 1]. A kill
    // leaves its entry vacant, so a row's cells stay one run of entries.
    std::vector<std::uint32_t> cellBegin_;
    std::vector<std::uint32_t> entries_;
    // Per enemy index: its place among the entries.
    std::vector<std::uint32_t> enemyEntry_;
    // One bit per enemy index, set while it is named, 64 to a word, and one bit per word of
    // those, set while the word holds a name; the groups below `cursor_` hold none.
    std::vector<std::uint64_t> named_;
    std::vector<std::uint64_t> groups_;
    std::size_t cursor_ = 0;
};

} // namespace quillfern
