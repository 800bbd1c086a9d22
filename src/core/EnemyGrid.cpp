// EnemyGrid.cpp — building, asking and updating the grid of enemy indices.
//
// Why the names are complete: the scan hits an enemy when the float test
// distanceSquared(shot, enemy) <= (shot radius + enemy radius)² holds; with finite numbers that
// needs each axis' distance to be within the radii's sum, give or take a few float roundings,
// which the query's relative margin covers (a square that underflows needs distances far below
// the radius the query counts for every enemy of the cells). The cells are squares whose side is
// a power of two, with edges on its multiples; the cell of an enemy, the grid's extent and the
// query's edges all come from one expression in double precision that rounding keeps monotone,
// so an enemy within the reach always lies in a named cell.
//
// Names are bits, one per enemy index, so they come out in ascending index without a sort.
#include "core/EnemyGrid.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <limits>

namespace quillfern {

namespace {

using Enemy = QuillfernGame::Enemy;
using Vec2 = QuillfernGame::Vec2;

// Enemies up to an elite heavy fit the cells, and every shot's reach counts this radius for
// them; bosses are named for every shot.
constexpr float largestCellRadius = 0.5f;
// About the reach of a shot on the largest enemy that the cells hold.
constexpr double smallestCellSide = 0.5;
// Cells stay few next to the enemies, however far apart the enemies stand.
constexpr double cellsPerEnemy = 2.0;
constexpr double fewestCells = 64.0;
constexpr double reachMargin = 1e-4;
// From here on a squared reach may overflow, and any enemy may be hit.
constexpr float hugeShotRadius = 1e18f;
// In tests of an enemy by the walk: naming an enemy costs about one, taking a name and testing
// its enemy about three.
constexpr double nameCost = 1.0;
constexpr double takeCost = 3.0;
constexpr std::uint32_t everywhere = std::numeric_limits<std::uint32_t>::max();
// An entry whose enemy was killed.
constexpr std::uint32_t vacant = std::numeric_limits<std::uint32_t>::max();

bool fitsCells(const Enemy& enemy) {
    return std::isfinite(enemy.position.x) && std::isfinite(enemy.position.y) &&
           std::fabs(enemy.radius) <= largestCellRadius;
}

} // namespace

std::uint64_t EnemyGrid::bitOf(std::size_t index) {
    return std::uint64_t{1} << (index % bitsPerWord);
}

std::size_t EnemyGrid::wordsFor(std::size_t bits) {
    return (bits + bitsPerWord - 1) / bitsPerWord;
}

void EnemyGrid::build(const std::vector<Enemy>& enemies) {
    enemyCount_ = static_cast<std::uint32_t>(enemies.size());
    named_.assign(wordsFor(enemyCount_), 0);
    groups_.assign(wordsFor(named_.size()), 0);
    cursor_ = groups_.size();
    // Each enemy's cell, kept where its place among the entries goes once the cells are laid out.
    enemyEntry_.resize(enemyCount_);
    std::uint32_t* const enemyEntry = enemyEntry_.data();

    double minX = std::numeric_limits<double>::infinity();
    double minY = minX;
    double maxX = -minX;
    double maxY = -minX;
    std::uint32_t gridded = 0;
    for (std::uint32_t i = 0; i < enemyCount_; ++i) {
        const Enemy& enemy = enemies[i];
        enemyEntry[i] = everywhere;
        if (fitsCells(enemy)) {
            minX = std::min(minX, static_cast<double>(enemy.position.x));
            minY = std::min(minY, static_cast<double>(enemy.position.y));
            maxX = std::max(maxX, static_cast<double>(enemy.position.x));
            maxY = std::max(maxY, static_cast<double>(enemy.position.y));
            enemyEntry[i] = 0;
            ++gridded;
        }
    }
    placeCells(minX, minY, maxX, maxY, gridded);

    // Counting sort of the indices by cell; the last cell is the one named for every shot.
    const auto cells = static_cast<std::uint32_t>(columns_ * rows_);
    cellBegin_.assign(cells + 2, 0);
    std::uint32_t* const cellBegin = cellBegin_.data();
    for (std::uint32_t i = 0; i < enemyCount_; ++i) {
        enemyEntry[i] = enemyEntry[i] == everywhere ? cells : cellOf(enemies[i].position);
        ++cellBegin[enemyEntry[i]];
    }
    for (std::uint32_t c = 1; c <= cells; ++c) {
        cellBegin[c] += cellBegin[c - 1];
    }
    cellBegin[cells + 1] = enemyCount_;
    entries_.resize(enemyCount_);
    std::uint32_t* const entries = entries_.data();
    for (std::uint32_t i = enemyCount_; i-- > 0;) {
        enemyEntry[i] = --cellBegin[enemyEntry[i]];
        entries[enemyEntry[i]] = i;
    }
}

bool EnemyGrid::nameCandidates(Vec2 centre, float radius, double walkLength) {
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || !(std::fabs(radius) < hugeShotRadius)) {
        return false;
    }
    // The cells' enemies are no larger than largestCellRadius, so squares too small for floats
    // never matter.
    const double reach =
        (std::fabs(static_cast<double>(radius)) + static_cast<double>(largestCellRadius)) * (1.0 + reachMargin);
    const Span xs = cellSpan(centre.x - reach, centre.x + reach, originX_, columns_);
    const Span ys = cellSpan(centre.y - reach, centre.y + reach, originY_, rows_);
    const auto named = static_cast<double>(namedCount(xs, ys));
    const auto enemies = static_cast<double>(enemyCount_);
    if (named * (nameCost * enemies + takeCost * walkLength) >= walkLength * enemies) {
        return false;
    }
    for (std::int64_t y = ys.first; y <= ys.last; ++y) {
        nameEntries(rowBegin(y, xs), rowEnd(y, xs));
    }
    nameEntries(cellBegin_[cellBegin_.size() - 2], cellBegin_.back());
    cursor_ = 0;
    return true;
}

void EnemyGrid::dropCandidates() {
    for (; cursor_ < groups_.size(); ++cursor_) {
        for (std::uint64_t& group = groups_[cursor_]; group != 0; group &= group - 1) {
            named_[cursor_ * bitsPerWord + static_cast<std::size_t>(std::countr_zero(group))] = 0;
        }
    }
}

void EnemyGrid::removeSwappingLast(std::uint32_t index, std::uint32_t last) {
    entries_[enemyEntry_[index]] = vacant;
    if (last != index) {
        enemyEntry_[index] = enemyEntry_[last];
        entries_[enemyEntry_[index]] = index;
        const std::size_t lastAt = last / bitsPerWord;
        if ((named_[lastAt] & bitOf(last)) != 0) {
            named_[lastAt] &= ~bitOf(last);
            if (named_[lastAt] == 0) {
                groups_[lastAt / bitsPerWord] &= ~bitOf(lastAt);
            }
            name(index);
        }
    }
    --enemyCount_;
}

// The smallest power of two that keeps the cells within their limit, from about a shot's reach
// upwards.
void EnemyGrid::placeCells(double minX, double minY, double maxX, double maxY, std::uint32_t gridded) {
    cellSide_ = smallestCellSide;
    cellsPerUnit_ = 1.0 / cellSide_;
    originX_ = 0.0;
    originY_ = 0.0;
    columns_ = 0;
    rows_ = 0;
    if (gridded == 0) {
        return;
    }
    const double cellLimit = std::max(fewestCells, cellsPerEnemy * static_cast<double>(gridded));
    const double width = maxX - minX;
    const double height = maxY - minY;
    const double wanted = std::max(
        {smallestCellSide, width / cellLimit, height / cellLimit, std::sqrt(width * height / cellLimit)});
    int exponent = 0;
    const double mantissa = std::frexp(wanted, &exponent);
    for (double side = std::ldexp(mantissa == 0.5 ? 0.5 : 1.0, exponent);; side *= 2.0) {
        cellsPerUnit_ = 1.0 / side;
        originX_ = std::floor(minX * cellsPerUnit_) * side;
        originY_ = std::floor(minY * cellsPerUnit_) * side;
        const double columns = std::floor(cellCoordinate(maxX, originX_)) + 1.0;
        const double rows = std::floor(cellCoordinate(maxY, originY_)) + 1.0;
        if (columns * rows <= cellLimit) {
            cellSide_ = side;
            columns_ = static_cast<std::int64_t>(columns);
            rows_ = static_cast<std::int64_t>(rows);
            return;
        }
    }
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

// The cells of a row within a span are neighbours among the entries.
std::uint32_t EnemyGrid::rowBegin(std::int64_t row, const Span& xs) const {
    return cellBegin_[static_cast<std::size_t>(row * columns_ + xs.first)];
}

std::uint32_t EnemyGrid::rowEnd(std::int64_t row, const Span& xs) const {
    return cellBegin_[static_cast<std::size_t>(row * columns_ + xs.last + 1)];
}

// The entries of the cells in the spans and of the last cell, vacated ones included.
std::uint32_t EnemyGrid::namedCount(const Span& xs, const Span& ys) const {
    std::uint32_t count = cellBegin_.back() - cellBegin_[cellBegin_.size() - 2];
    for (std::int64_t y = ys.first; y <= ys.last; ++y) {
        count += rowEnd(y, xs) - rowBegin(y, xs);
    }
    return count;
}

void EnemyGrid::nameEntries(std::uint32_t begin, std::uint32_t end) {
    for (std::uint32_t k = begin; k < end; ++k) {
        if (entries_[k] != vacant) {
            name(entries_[k]);
        }
    }
}

void EnemyGrid::name(std::size_t index) {
    const std::size_t at = index / bitsPerWord;
    named_[at] |= bitOf(index);
    groups_[at / bitsPerWord] |= bitOf(at);
}

} // namespace quillfern
