// EnemyGrid.cpp — building, asking and updating the grid of enemy indices.
//
// Why the candidates are complete: the scan hits an enemy when the float test
// distanceSquared(shot, enemy) <= (shot radius + enemy radius)² holds; with finite numbers that
// needs each axis' distance to be within the radii's sum, give or take a few float roundings or
// a square that underflows, which the query's reach covers with a relative and an absolute
// margin. Cells are found in double precision by one rounding-monotone expression for both the
// enemies and the query's edges, so an enemy within the reach always lies in a queried cell.
#include "core/EnemyGrid.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace quillfern {

namespace {

using Enemy = QuillfernGame::Enemy;
using Vec2 = QuillfernGame::Vec2;

// Enemies up to an elite heavy fit the cells; bosses are looked at by every shot.
constexpr float largestCellRadius = 0.5f;
constexpr double smallestCellSize = 0.05;
// Cells stay few next to the enemies, however far apart the enemies stand.
constexpr double cellsPerEnemy = 2.0;
constexpr double fewestCells = 64.0;
constexpr double reachMargin = 1e-4;
constexpr double reachFloor = 1e-18;
// From here on a squared reach may overflow, and any enemy may be hit.
constexpr float hugeShotRadius = 1e18f;
constexpr std::uint32_t everywhere = std::numeric_limits<std::uint32_t>::max();

bool fitsCells(const Enemy& enemy) {
    return std::isfinite(enemy.position.x) && std::isfinite(enemy.position.y) &&
           std::fabs(enemy.radius) <= largestCellRadius;
}

} // namespace

void EnemyGrid::build(const std::vector<Enemy>& enemies, float shotRadius) {
    enemyCount_ = static_cast<std::uint32_t>(enemies.size());
    enemyCell_.assign(enemyCount_, everywhere);
    enemyEntry_.resize(enemyCount_);
    std::uint32_t* const enemyCell = enemyCell_.data();

    largestRadius_ = 0.0f;
    double minX = std::numeric_limits<double>::infinity();
    double minY = minX;
    double maxX = -minX;
    double maxY = -minX;
    std::size_t gridded = 0;
    for (std::uint32_t i = 0; i < enemyCount_; ++i) {
        const Enemy& enemy = enemies[i];
        if (fitsCells(enemy)) {
            minX = std::min(minX, static_cast<double>(enemy.position.x));
            minY = std::min(minY, static_cast<double>(enemy.position.y));
            maxX = std::max(maxX, static_cast<double>(enemy.position.x));
            maxY = std::max(maxY, static_cast<double>(enemy.position.y));
            largestRadius_ = std::max(largestRadius_, std::fabs(enemy.radius));
            enemyCell[i] = 0;
            ++gridded;
        }
    }

    columns_ = 0;
    rows_ = 0;
    originX_ = minX;
    originY_ = minY;
    if (gridded > 0) {
        const double cellLimit = std::max(fewestCells, cellsPerEnemy * static_cast<double>(gridded));
        double size = std::max(static_cast<double>(largestRadius_) + std::fabs(static_cast<double>(shotRadius)),
                               smallestCellSize);
        size = std::max({size, (maxX - minX) / cellLimit, (maxY - minY) / cellLimit,
                         std::sqrt((maxX - minX) * (maxY - minY) / cellLimit)});
        for (;; size *= 2.0) {
            cellsPerUnit_ = 1.0 / size;
            const double columns = std::floor(cellCoordinate(maxX, originX_)) + 1.0;
            const double rows = std::floor(cellCoordinate(maxY, originY_)) + 1.0;
            if (columns * rows <= cellLimit) {
                columns_ = static_cast<std::int64_t>(columns);
                rows_ = static_cast<std::int64_t>(rows);
                break;
            }
        }
    }

    // Counting sort of the indices by cell, each cell in ascending index.
    const auto cells = static_cast<std::uint32_t>(columns_ * rows_);
    cellSize_.assign(cells + 1, 0);
    cellBegin_.resize(cells + 1);
    std::uint32_t* const cellSize = cellSize_.data();
    for (std::uint32_t i = 0; i < enemyCount_; ++i) {
        enemyCell[i] = enemyCell[i] == everywhere ? cells : cellOf(enemies[i].position);
        ++cellSize[enemyCell[i]];
    }
    std::uint32_t begin = 0;
    for (std::uint32_t c = 0; c <= cells; ++c) {
        cellBegin_[c] = begin;
        begin += cellSize[c];
        cellSize[c] = 0;
    }
    entries_.resize(enemyCount_);
    const std::uint32_t* const cellBegin = cellBegin_.data();
    std::uint32_t* const entries = entries_.data();
    std::uint32_t* const enemyEntry = enemyEntry_.data();
    for (std::uint32_t i = 0; i < enemyCount_; ++i) {
        const std::uint32_t c = enemyCell[i];
        enemyEntry[i] = cellBegin[c] + cellSize[c]++;
        entries[enemyEntry[i]] = i;
    }
}

void EnemyGrid::candidates(Vec2 centre, float radius, std::vector<std::uint32_t>& out) const {
    out.clear();
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || !(std::fabs(radius) < hugeShotRadius)) {
        for (std::uint32_t i = 0; i < enemyCount_; ++i) {
            out.push_back(i);
        }
        return;
    }
    const double reach =
        (std::fabs(static_cast<double>(radius)) + static_cast<double>(largestRadius_)) * (1.0 + reachMargin) +
        reachFloor;
    const Span xs = cellSpan(centre.x - reach, centre.x + reach, originX_, columns_);
    const Span ys = cellSpan(centre.y - reach, centre.y + reach, originY_, rows_);
    for (std::int64_t y = ys.first; y <= ys.last; ++y) {
        for (std::int64_t x = xs.first; x <= xs.last; ++x) {
            appendCell(static_cast<std::uint32_t>(y * columns_ + x), out);
        }
    }
    appendCell(static_cast<std::uint32_t>(columns_ * rows_), out);
    std::sort(out.begin(), out.end());
}

void EnemyGrid::removeSwappingLast(std::uint32_t index, std::uint32_t last) {
    const std::uint32_t cell = enemyCell_[index];
    const std::uint32_t cellLast = cellBegin_[cell] + --cellSize_[cell];
    const std::uint32_t kept = entries_[cellLast];
    entries_[enemyEntry_[index]] = kept;
    enemyEntry_[kept] = enemyEntry_[index];
    if (last != index) {
        enemyCell_[index] = enemyCell_[last];
        enemyEntry_[index] = enemyEntry_[last];
        entries_[enemyEntry_[index]] = index;
    }
    --enemyCount_;
}

double EnemyGrid::cellCoordinate(double value, double origin) const {
    return (value - origin) * cellsPerUnit_;
}

// Whole cells by truncation, which is the floor for the coordinates at or above 0 that it sees.
EnemyGrid::Span EnemyGrid::cellSpan(double low, double high, double origin, std::int64_t cells) const {
    const double first = cellCoordinate(low, origin);
    const double last = cellCoordinate(high, origin);
    const auto count = static_cast<double>(cells);
    if (last < 0.0 || first >= count) {
        return {0, -1};
    }
    return {first > 0.0 ? static_cast<std::int64_t>(first) : 0,
            last < count ? static_cast<std::int64_t>(last) : cells - 1};
}

// Only for enemies filed in the cells, which lie within the grid's bounds.
std::uint32_t EnemyGrid::cellOf(Vec2 position) const {
    const auto x = static_cast<std::int64_t>(cellCoordinate(position.x, originX_));
    const auto y = static_cast<std::int64_t>(cellCoordinate(position.y, originY_));
    return static_cast<std::uint32_t>(y * columns_ + x);
}

void EnemyGrid::appendCell(std::uint32_t cell, std::vector<std::uint32_t>& out) const {
    const std::uint32_t begin = cellBegin_[cell];
    const std::uint32_t end = begin + cellSize_[cell];
    for (std::uint32_t k = begin; k < end; ++k) {
        out.push_back(entries_[k]);
    }
}

} // namespace quillfern
