// EnemyGrid.hpp — the broad phase of the shots' enemy scan: a uniform grid of enemy indices,
// built once a projectile step from where the enemies stand, that names for a shot every enemy
// it could overlap, in ascending index. The scan then tests only those, with the same test and
// in the same order as a walk of the whole array, so it hits exactly the same records.
//
// Enemies do not move during the projectile step; the only change is a kill, which moves the
// last record into the freed slot and must be told to the grid. An enemy too large for the
// cells, or whose position or radius is not a finite number, is a candidate for every shot, and
// a shot whose position or radius is not finite (or absurdly large) has every enemy for one.
#pragma once

#include "QuillfernGame.hpp"

#include <cstdint>
#include <vector>

namespace quillfern {

class EnemyGrid {
public:
    // Files every enemy under the cell of its centre. The cells are sized by the largest enemy
    // radius plus the given shot radius, so a shot of that size looks at most 3 by 3 cells.
    void build(const std::vector<QuillfernGame::Enemy>& enemies, float shotRadius);

    // Into `out`, in ascending order: the index of every enemy that a shot at `centre` with
    // `radius` may hit, that is whose squared distance to the centre may be at most the square
    // of the two radii's sum, and of some enemies near those.
    void candidates(QuillfernGame::Vec2 centre, float radius, std::vector<std::uint32_t>& out) const;

    // The enemy at `index` was removed by moving the one at `last` into its slot; `last` equals
    // `index` when the last enemy itself was removed.
    void removeSwappingLast(std::uint32_t index, std::uint32_t last);

private:
    struct Span {
        std::int64_t first;
        std::int64_t last; // below first: no cell
    };

    double cellCoordinate(double value, double origin) const;
    Span cellSpan(double low, double high, double origin, std::int64_t cells) const;
    std::uint32_t cellOf(QuillfernGame::Vec2 position) const;
    void appendCell(std::uint32_t cell, std::vector<std::uint32_t>& out) const;

    std::uint32_t enemyCount_ = 0;
    double originX_ = 0.0;
    double originY_ = 0.0;
    double cellsPerUnit_ = 0.0;
    std::int64_t columns_ = 0;
    std::int64_t rows_ = 0;
    float largestRadius_ = 0.0f;
    // The cells' enemies, cell after cell; the last cell holds those that every shot looks at.
    std::vector<std::uint32_t> cellBegin_;
    std::vector<std::uint32_t> cellSize_;
    std::vector<std::uint32_t> entries_;
    // Per enemy index: its cell and its place in entries_.
    std::vector<std::uint32_t> enemyCell_;
    std::vector<std::uint32_t> enemyEntry_;
};

} // namespace quillfern
