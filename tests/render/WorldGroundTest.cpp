// WorldGroundTest.cpp — the procedural ground: its passes, tile range, path, clearings and
// decorations, as the renderer records them.
#include "RecordedCalls.hpp"
#include "render/Noise.hpp"
#include "support/GameAccess.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace {

using kelvo::headless::DrawCall;
using kelvo::headless::DrawKind;
using World = QuillfernGame::World;
using Tile = std::pair<int, int>;

// Tiles are spaced 0.15 apart but drawn larger, so neighbours overlap: by 0.0045 from row to row
// and by about 0.125 from column to column.
constexpr float tileWidth = 0.27466667f;
constexpr float tileHeight = 0.15450001f;

using drawing::latticeHash;
using drawing::smoothNoise;

// The path and its clearings as the ground's rules state them, written out apart from the
// drawing code so that a slip in its arithmetic shows.
struct PathRules {
    // These are the two noise terms at column 0. Subtracting them in mid() makes the centre line
    // pass through height 0 at column 0, so the path runs under the origin.
    float p = smoothNoise(0.0f, 0.0f, 701);
    float q = smoothNoise(0.0f, 4.0f, 719);

    // Height of the path's centre line at a column, in tiles. The order of the operations counts
    // as well as the formula: the edge test compares this result to the last bit, and regrouping
    // the terms could shift it.
    float mid(float x) const {
        return 0.75f * std::sin(0.47f * x) + 3.2f * std::sin(0.22f * x) + 8.0f * (smoothNoise(0.07f * x, 0.0f, 701) - p) +
               3.5f * (smoothNoise(0.22f * x, 4.0f, 719) - q);
    }

    // Half the path's width in tiles at a column. It varies with its own noise, independently of
    // the centre line.
    static float half(float x) { return 0.85f * smoothNoise(0.13f * x, 9.0f, 743) + 0.95f; }

    bool onPath(int i, int j) const {
        const auto x = static_cast<float>(i);
        // The edge itself is part of the path. At column 0 the centre is 0, so row j is dirt when
        // |j| is at most the half-width; rows -1 to 1 qualify there and rows -2 and 2 do not.
        return std::fabs(static_cast<float>(j) - mid(x)) <= half(x);
    }

    // Columns are divided into segments of 23, and each may hold one round clearing near the path.
    // The radius is at most 3.4 and the centre is the segment's middle column, 11 from its first
    // and last, so a clearing never reaches into a neighbouring segment and only the tile's own
    // one is examined.
    bool inClearing(int i, int j) const {
        // Flooring matters for negative columns: -70 / 23 is about -3.04 and belongs to segment
        // -4, where a plain integer division would give -3.
        const auto s = static_cast<std::int32_t>(std::floor(static_cast<float>(i) / 23.0f));
        const std::uint32_t hs = latticeHash(s, 0, 809);
        // One hash settles the whole clearing. Its remainder by 3 says whether there is one, bits
        // 8 to 15 shift the centre by -2 to 2 rows from the path, and bits 16 to 23 set a radius
        // from 2 to 3.4.
        if (hs % 3u != 0u) {
            return false;
        }
        // The middle column of the segment: 34 for segment 1, 195 for segment 8 and -81 for
        // segment -4.
        const auto cx = static_cast<float>(23 * s + 11);
        const float cy = mid(cx) + (static_cast<float>((hs >> 8) & 255u) / 255.0f - 0.5f) * 4.0f;
        const float r = static_cast<float>((hs >> 16) & 255u) / 255.0f * 1.4f + 2.0f;
        const float di = static_cast<float>(i) - cx;
        const float dj = static_cast<float>(j) - cy;
        return di * di + dj * dj <= r * r;
    }

    bool isDirt(int i, int j) const { return onPath(i, j) || inClearing(i, j); }
};

// The first tint serves both the ordinary and the large decoration. The other two belong to the
// small texture: one for a sprite that stands alone or leads a pair, one for the second of a pair.
struct DecorationTints {
    kelvo::Color decoration;
    kelvo::Color small;
    kelvo::Color pair;
};

// The ground's share of one renderWorld call, split by pass.
struct GroundPasses {
    // The vectors keep the recorded order, which the tests rely on when they compare by index.
    DrawCall backdrop;
    std::vector<DrawCall> tiles;
    std::vector<DrawCall> dirt;
    std::vector<DrawCall> decorations;
};

class WorldGroundTest : public ::testing::Test {
protected:
    // The three passes are told apart by texture alone, so this works only while no ground texture
    // is shared between passes.
    bool isTile(const DrawCall& c) {
        return c.texture == &a.grassTexture() || c.texture == &a.grassDetailATexture() ||
               c.texture == &a.grassDetailBTexture();
    }
    bool isDecoration(const DrawCall& c) {
        return c.texture == &a.decorationTexture() || c.texture == &a.largeDecorationTexture() ||
               c.texture == &a.smallDecorationTexture();
    }

    // With no entities, the world ends with the range ring (40), the shadow and the player.
    GroundPasses draw(QuillfernGame::Vec2 camera, World world = World::CursedForest) {
        // Camera and world stay set on the game after the call, so every call passes its own and
        // an omitted world means the forest again.
        a.cameraPosition() = camera;
        a.world() = world;
        kelvo::headless::RecordingRenderer rec;
        game.renderWorld(rec.renderer());
        const std::vector<DrawCall>& calls = rec.calls();
        // The least possible frame is the backdrop and the 42 calls of the ring, shadow and
        // player.
        EXPECT_GE(calls.size(), 43u);
        GroundPasses passes{calls.front(), {}, {}, {}};
        // Index 0 is the backdrop. Each loop then takes the longest run of its own kind and never
        // looks back, so a dirt sprite among the tiles, for example, stops the scan early and
        // leaves i short of the end.
        std::size_t i = 1;
        const std::size_t end = calls.size() - 42;
        for (; i < end && isTile(calls[i]); ++i) {
            passes.tiles.push_back(calls[i]);
        }
        for (; i < end && calls[i].texture == &a.dirtTexture(); ++i) {
            passes.dirt.push_back(calls[i]);
        }
        for (; i < end && isDecoration(calls[i]); ++i) {
            passes.decorations.push_back(calls[i]);
        }
        EXPECT_EQ(i, end) << "a ground call out of pass order";
        return passes;
    }

    // Inverts the placement (tile - camera) * 0.15 by rounding to the nearest tile. It also works
    // for decorations that are moved off their tile, as their offsets of at most 0.325 of a tile
    // across and 0.275 up or down stay under one half.
    static Tile tileAt(const DrawCall& c, QuillfernGame::Vec2 camera) {
        return {static_cast<int>(std::lround(c.x / 0.15f + camera.x)),
                static_cast<int>(std::lround(c.y / 0.15f + camera.y))};
    }

    // A set answers whether a tile is dirt, but it hides duplicates; a test that cares about them
    // compares its size with the number of recorded sprites.
    static std::set<Tile> dirtTiles(const GroundPasses& passes, QuillfernGame::Vec2 camera) {
        std::set<Tile> tiles;
        for (const DrawCall& c : passes.dirt) {
            tiles.insert(tileAt(c, camera));
        }
        return tiles;
    }

    QuillfernGame game;
    QuillfernGameTestAccess a{game};
};

// The range runs from the floor of camera - 12.8 to the ceiling of camera + 12.8 in columns, and
// likewise with 7.4 in rows. At 0.5 that is floor(-12.3) = -13 to ceil(13.3) = 14, so 28 columns
// in place of 27. For row 10.5 it is 3 to 18, so 16 rows in place of 17.
TEST_F(WorldGroundTest, TileRangeFollowsTheCamera) {
    struct RangeCase {
        QuillfernGame::Vec2 camera;
        int firstColumn;
        int columns;
        int firstRow;
        int rows;
    };
    const RangeCase cases[] = {
        {{0.0f, 0.0f}, -13, 27, -8, 17},
        {{0.5f, 0.0f}, -13, 28, -8, 17},
        {{-3.25f, 10.5f}, -17, 28, 3, 16},
    };
    for (const RangeCase& c : cases) {
        const GroundPasses passes = draw(c.camera);
        ASSERT_EQ(passes.tiles.size(), static_cast<std::size_t>(c.columns * c.rows));
        // Rows upwards, each row left to right, every tile on its centre.
        for (int row = 0; row < c.rows; ++row) {
            for (int column = 0; column < c.columns; ++column) {
                const DrawCall& tile = passes.tiles[static_cast<std::size_t>(row * c.columns + column)];
                // The comparison is exact, so the camera has to be subtracted before scaling, as
                // the renderer does.
                EXPECT_EQ(tile.x, (static_cast<float>(c.firstColumn + column) - c.camera.x) * 0.15f);
                EXPECT_EQ(tile.y, (static_cast<float>(c.firstRow + row) - c.camera.y) * 0.15f);
                EXPECT_EQ(tile.width, tileWidth);
                EXPECT_EQ(tile.height, tileHeight);
            }
        }
    }
}

TEST_F(WorldGroundTest, OriginTileIsDetailAUnderThePath) {
    const GroundPasses passes = draw({0.0f, 0.0f});
    // Tile (0, 0) is the 14th of the 9th row.
    const DrawCall& origin = passes.tiles[8 * 27 + 13];
    EXPECT_EQ(origin.x, 0.0f);
    EXPECT_EQ(origin.y, 0.0f);
    EXPECT_EQ(origin.texture, &a.grassDetailATexture());

    const std::set<Tile> dirt = dirtTiles(passes, {0.0f, 0.0f});
    EXPECT_TRUE(dirt.contains({0, -1}));
    EXPECT_TRUE(dirt.contains({0, 0}));
    EXPECT_TRUE(dirt.contains({0, 1}));
    EXPECT_FALSE(dirt.contains({0, -2}));
    EXPECT_FALSE(dirt.contains({0, 2}));
    for (const DrawCall& c : passes.dirt) {
        EXPECT_EQ(c.width, tileWidth);
        EXPECT_EQ(c.height, tileHeight);
    }
}

// The columns are the centre columns of their segments, where a clearing reaches farthest up and
// down.
TEST_F(WorldGroundTest, ClearingsWidenThePathAroundTheirCentreColumn) {
    struct ClearingCase {
        int column;
        float cameraY;
        std::vector<int> rows;
    };
    const ClearingCase cases[] = {
        // Segment 1: the path alone covers rows 2 to 4; the clearing, almost on the path's centre
        // line, adds rows 1 and 5.
        {34, 3.0f, {1, 2, 3, 4, 5}},
        // Segment 8: the path alone covers rows -7 to -5; the clearing sits 1.4 rows above the
        // path's centre line and adds rows -4 to -2 above it, none below.
        {195, -4.0f, {-7, -6, -5, -4, -3, -2}},
    };
    for (const ClearingCase& c : cases) {
        SCOPED_TRACE(c.column);
        // Centring the view on the column keeps it and the eight rows on either side within the
        // drawn range.
        const QuillfernGame::Vec2 camera{static_cast<float>(c.column), c.cameraY};
        const GroundPasses passes = draw(camera);
        const std::set<Tile> dirt = dirtTiles(passes, camera);
        std::vector<int> rows;
        // Rows are gathered upwards, the order in which the expected lists are written. A gap in
        // the dirt would show as a missing number.
        for (int j = static_cast<int>(c.cameraY) - 8; j <= static_cast<int>(c.cameraY) + 8; ++j) {
            if (dirt.contains({c.column, j})) {
                rows.push_back(j);
            }
        }
        EXPECT_EQ(rows, c.rows);
        // Each tile gets one dirt sprite, also where path and clearing overlap.
        EXPECT_EQ(dirt.size(), passes.dirt.size());
    }
}

// Guards the two comparisons that include equality. If either became strict, these tiles would
// lose their dirt while nearly all others stayed the same.
TEST_F(WorldGroundTest, ATileExactlyOnTheEdgeOfThePathOrAClearingIsDirt) {
    const PathRules rules;
    struct EdgeCase {
        int column;
        int row;
        bool clearing;
    };
    // Far out along the path, where its centre line, its half-width or a clearing's radius
    // happen to meet a tile's row exactly. Such tiles are rare and depend on the last bit of
    // the single-precision sine; the guards below say so if a tile no longer lies on its edge.
    const EdgeCase cases[] = {
        {-2933835, -4, false},
        {3733236, -6, false},
        {899934, 3, true},
        {5511499, -2, true},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.column);
        // The columns are below 2^24, so they convert to float exactly and no rounding enters
        // before the formulas do.
        const auto x = static_cast<float>(c.column);
        const auto j = static_cast<float>(c.row);
        if (c.clearing) {
            const auto s = static_cast<std::int32_t>(std::floor(x / 23.0f));
            const std::uint32_t hs = latticeHash(s, 0, 809);
            // The steps of inClearing() are repeated here so that the distance and the radius can
            // be compared for equality, which its yes or no cannot show.
            ASSERT_EQ(hs % 3u, 0u);
            const auto cx = static_cast<float>(23 * s + 11);
            const float cy = rules.mid(cx) + (static_cast<float>((hs >> 8) & 255u) / 255.0f - 0.5f) * 4.0f;
            const float r = static_cast<float>((hs >> 16) & 255u) / 255.0f * 1.4f + 2.0f;
            ASSERT_EQ((x - cx) * (x - cx) + (j - cy) * (j - cy), r * r);
            // Off the path, the clearing is the only thing that can make this tile dirt, so the
            // result depends on its edge alone.
            ASSERT_FALSE(rules.onPath(c.column, c.row));
        } else {
            ASSERT_EQ(std::fabs(j - rules.mid(x)), PathRules::half(x));
        }
        // With the camera on the tile its sprite falls on the centre of the screen, so no rounding
        // at this distance from the origin can assign it to a neighbour.
        const QuillfernGame::Vec2 camera{x, j};
        EXPECT_TRUE(dirtTiles(draw(camera), camera).contains({c.column, c.row}));
    }
}

// Decorations cover one more tile on each side than the ground: columns -14 to 14 and rows -9 to
// 9, where tiles stop at 13 and 8. They may be moved off their own tile, so one that belongs just
// outside can still be partly in view.
TEST_F(WorldGroundTest, DecorationsStayOffTheDirtAndReachOneTileBeyond) {
    const QuillfernGame::Vec2 camera{0.0f, 0.0f};
    const GroundPasses passes = draw(camera);
    const std::set<Tile> dirt = dirtTiles(passes, camera);
    ASSERT_FALSE(passes.decorations.empty());
    std::set<Tile> outer;
    for (std::size_t k = 0; k < passes.decorations.size(); ++k) {
        const DrawCall& c = passes.decorations[k];
        // Ordinary and large decorations are drawn 0.025 above their anchor. The lift is taken off
        // before looking for the tile.
        const float lift = c.texture == &a.smallDecorationTexture() ? 0.0f : 0.025f;
        DrawCall anchor = c;
        anchor.y -= lift;
        // The width singles out the second sprite of a pair. It is checked against its predecessor
        // and not against a tile, because its extra 0.055 to the right can carry it past the
        // middle of the gap to the next tile.
        if (c.width == 0.10880001f) {
            // The second of a pair sits down and to the right of the first.
            const DrawCall& first = passes.decorations[k - 1];
            EXPECT_EQ(c.x, first.x + 0.055f);
            EXPECT_EQ(c.y, first.y - 0.025f);
            EXPECT_EQ(c.height, 0.061200004f);
            recorded::expectColor(c.color, {0.96f, 0.72f, 0.72f, 1.0f});
            continue;
        }
        const Tile tile = tileAt(anchor, camera);
        EXPECT_FALSE(dirt.contains(tile));
        EXPECT_LE(tile.first, 14);
        EXPECT_GE(tile.first, -14);
        EXPECT_LE(std::abs(tile.second), 9);
        // Only tiles in the extra border are collected. The two named at the end prove that both
        // outer columns are really visited, which the range checks alone would not.
        if (std::abs(tile.first) == 14 || std::abs(tile.second) == 9) {
            outer.insert(tile);
        }
    }
    EXPECT_TRUE(outer.contains({-14, -6}));
    EXPECT_TRUE(outer.contains({14, 6}));
}

// The second sprite of a pair uses the small texture with another width, so it passes through all
// three branches unchecked. The counters make sure that the small and large branches ran at all.
TEST_F(WorldGroundTest, DecorationSizesAndTints) {
    const GroundPasses passes = draw({0.0f, 0.0f});
    int small = 0;
    int large = 0;
    for (const DrawCall& c : passes.decorations) {
        if (c.texture == &a.decorationTexture()) {
            EXPECT_EQ(c.width, 0.21333332f);
            EXPECT_EQ(c.height, 0.12f);
            recorded::expectColor(c.color, {0.72f, 0.9f, 0.62f, 1.0f});
        } else if (c.texture == &a.largeDecorationTexture()) {
            ++large;
            EXPECT_EQ(c.width, 0.2488889f);
            EXPECT_EQ(c.height, 0.14f);
            recorded::expectColor(c.color, {0.72f, 0.9f, 0.62f, 1.0f});
        } else if (c.width == 0.15111111f) {
            ++small;
            EXPECT_EQ(c.height, 0.085f);
            recorded::expectColor(c.color, {1.0f, 0.86f, 0.82f, 1.0f});
        }
    }
    EXPECT_GT(small, 0);
    EXPECT_GT(large, 0);
}

// Divisibility by 37 is tried first and rules out the test by 53, so such a tile must not get both
// sprites.
TEST_F(WorldGroundTest, ATileDivisibleBy37And53GetsOnlyTheLargerDecoration) {
    // latticeHash(12, -31, 1667) is a multiple of both, far from the path.
    const QuillfernGame::Vec2 camera{12.0f, -31.0f};
    const GroundPasses passes = draw(camera);
    int onTile = 0;
    for (const DrawCall& c : passes.decorations) {
        // The camera is on the tile, so its decoration is within 0.04875 across and 0.04125 up or
        // down of the point (0, 0.025), and this window just holds that. The first sprite of the
        // next tile can come no nearer than 0.10125 across.
        if (std::fabs(c.x) < 0.06f && std::fabs(c.y - 0.025f) < 0.05f) {
            ++onTile;
            EXPECT_TRUE(c.texture == &a.decorationTexture() || c.texture == &a.largeDecorationTexture());
        }
    }
    EXPECT_EQ(onTile, 1);
}

// The layout depends on the position only, so two draws from one camera must agree in count,
// texture and place and differ in colour alone.
TEST_F(WorldGroundTest, BothWorldsShareTheLayoutInTheirOwnColours) {
    const QuillfernGame::Vec2 camera{7.3f, -2.6f};
    const GroundPasses forest = draw(camera, World::CursedForest);
    const GroundPasses wastes = draw(camera, World::AshWastes);
    recorded::expectQuad(forest.backdrop, 0.0f, 0.0f, 3.6f, 2.0f, {0.52f, 0.65f, 0.26f, 1.0f});
    recorded::expectQuad(wastes.backdrop, 0.0f, 0.0f, 3.6f, 2.0f, {0.48f, 0.25f, 0.13f, 1.0f});
    ASSERT_EQ(forest.tiles.size(), wastes.tiles.size());
    ASSERT_EQ(forest.dirt.size(), wastes.dirt.size());
    ASSERT_EQ(forest.decorations.size(), wastes.decorations.size());
    for (std::size_t i = 0; i < forest.tiles.size(); ++i) {
        EXPECT_EQ(forest.tiles[i].texture, wastes.tiles[i].texture);
        recorded::expectColor(forest.tiles[i].color, recorded::white);
        recorded::expectColor(wastes.tiles[i].color, {0.8f, 0.42f, 0.22f, 1.0f});
    }
    for (std::size_t i = 0; i < forest.dirt.size(); ++i) {
        EXPECT_EQ(forest.dirt[i].x, wastes.dirt[i].x);
        EXPECT_EQ(forest.dirt[i].y, wastes.dirt[i].y);
        recorded::expectColor(forest.dirt[i].color, recorded::white);
        recorded::expectColor(wastes.dirt[i].color, {1.0f, 0.58f, 0.3f, 1.0f});
    }
    for (std::size_t i = 0; i < forest.decorations.size(); ++i) {
        EXPECT_EQ(forest.decorations[i].texture, wastes.decorations[i].texture);
        EXPECT_EQ(forest.decorations[i].x, wastes.decorations[i].x);
    }
    // A world value outside the two draws in the forest's colours.
    const GroundPasses unknown = draw(camera, static_cast<World>(7));
    recorded::expectColor(unknown.backdrop.color, forest.backdrop.color);
}

// The test by 23 comes before the one by 29, so a hash divisible by both gives detail A. The
// camera is negative and fractional, which also checks that tiles are hashed by their signed
// column and row.
TEST_F(WorldGroundTest, TileTexturesFollowTheGroundHash) {
    const QuillfernGame::Vec2 camera{-40.7f, 5.1f};
    const GroundPasses passes = draw(camera);
    std::set<const kelvo::Texture2D*> seen;
    for (const DrawCall& c : passes.tiles) {
        const Tile tile = tileAt(c, camera);
        const std::uint32_t h = latticeHash(tile.first, tile.second, 41);
        const kelvo::Texture2D* expected = h % 23u == 0u   ? &a.grassDetailATexture()
                                           : h % 29u == 0u ? &a.grassDetailBTexture()
                                                           : &a.grassTexture();
        EXPECT_EQ(c.texture, expected) << tile.first << ", " << tile.second;
        seen.insert(c.texture);
    }
    // All three textures must occur in this view; otherwise one of the branches would go untested.
    EXPECT_EQ(seen.size(), 3u);
}

// The expected tiles are taken from the recorded tile pass in its own order, so this also requires
// dirt to follow that order, rows upwards and left to right. The last two cameras are raised or
// lowered to the path's height so that it is in view.
TEST_F(WorldGroundTest, DirtCoversThePathAndTheClearings) {
    const PathRules rules;
    // Segment -4 (columns -92 to -70) holds a clearing: negative columns floor into their segment.
    const QuillfernGame::Vec2 cameras[] = {{0.0f, 0.0f},
                                           {34.0f, 3.0f},
                                           {195.0f, -4.0f},
                                           {-81.0f, std::round(rules.mid(-81.0f))},
                                           {-69.5f, std::round(rules.mid(-70.0f))}};
    for (const QuillfernGame::Vec2 camera : cameras) {
        SCOPED_TRACE(camera.x);
        const GroundPasses passes = draw(camera);
        std::vector<Tile> expected;
        int clearingOnly = 0;
        for (const DrawCall& c : passes.tiles) {
            const Tile tile = tileAt(c, camera);
            if (rules.isDirt(tile.first, tile.second)) {
                expected.push_back(tile);
                // Counts tiles that only a clearing explains. For the negative cameras at least
                // one is required, so a clearing placed by wrong rounding cannot go unnoticed
                // behind the path.
                clearingOnly += rules.onPath(tile.first, tile.second) ? 0 : 1;
            }
        }
        ASSERT_EQ(passes.dirt.size(), expected.size());
        for (std::size_t k = 0; k < expected.size(); ++k) {
            EXPECT_EQ(passes.dirt[k].x, (static_cast<float>(expected[k].first) - camera.x) * 0.15f);
            EXPECT_EQ(passes.dirt[k].y, (static_cast<float>(expected[k].second) - camera.y) * 0.15f);
        }
        if (camera.x < 0.0f) {
            EXPECT_GT(clearingOnly, 0);
        }
    }
}

// Rebuilds the decoration pass from the hash and compares it with the recorded one, so the order
// of the loops and of the sprites within a tile matters as much as their values.
TEST_F(WorldGroundTest, DecorationsFollowTheirHash) {
    const PathRules rules;
    struct WorldCase {
        World world;
        QuillfernGame::Vec2 camera;
        DecorationTints tints;
    };
    const WorldCase cases[] = {
        {World::CursedForest,
         {0.0f, 0.0f},
         {{0.72f, 0.9f, 0.62f, 1.0f}, {1.0f, 0.86f, 0.82f, 1.0f}, {0.96f, 0.72f, 0.72f, 1.0f}}},
        {World::AshWastes,
         {-81.3f, 2.7f},
         {{0.52f, 0.38f, 0.2f, 1.0f}, {0.88f, 0.55f, 0.34f, 1.0f}, {0.82f, 0.48f, 0.28f, 1.0f}}},
    };
    for (const WorldCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.world));
        std::vector<DrawCall> expected;
        // The sprites are appended to the captured list, so calling this in drawing order is what
        // builds the expected sequence.
        const auto sprite = [&expected](const kelvo::Texture2D& texture, float x, float y, float w, float h,
                                        kelvo::Color tint) {
            DrawCall call;
            call.kind = DrawKind::Sprite;
            call.texture = &texture;
            call.x = x;
            call.y = y;
            call.width = w;
            call.height = h;
            call.color = tint;
            expected.push_back(call);
        };
        // The extra 1 on each side widens the tile range by one. At camera 0 this gives columns
        // -14 to 14 and rows -9 to 9.
        const int firstColumn = static_cast<int>(std::floor(c.camera.x - 12.8f)) - 1;
        const int lastColumn = static_cast<int>(std::ceil(c.camera.x + 12.8f)) + 1;
        const int firstRow = static_cast<int>(std::floor(c.camera.y - 7.4f)) - 1;
        const int lastRow = static_cast<int>(std::ceil(c.camera.y + 7.4f)) + 1;
        for (int j = firstRow; j <= lastRow; ++j) {
            for (int i = firstColumn; i <= lastColumn; ++i) {
                if (rules.isDirt(i, j)) {
                    continue;
                }
                const std::uint32_t hd = latticeHash(i, j, 1667);
                const float sx = (static_cast<float>(i) - c.camera.x) * 0.15f;
                const float sy = (static_cast<float>(j) - c.camera.y) * 0.15f;
                // Separate bytes of the hash move the sprite off its tile, by up to 0.04875 across
                // and 0.04125 up or down. A byte of 0 gives the full shift to the left, 255 the
                // full shift to the right.
                const float dx = (static_cast<float>((hd >> 8) & 255u) / 255.0f - 0.5f) * 0.15f * 0.65f;
                const float dy = (static_cast<float>((hd >> 16) & 255u) / 255.0f - 0.5f) * 0.15f * 0.55f;
                if (hd % 37u == 0u) {
                    // Bit 24, above the two bytes used for the offsets, chooses between the large
                    // and the ordinary sprite.
                    if ((hd & 0x1000000u) != 0u) {
                        sprite(a.largeDecorationTexture(), sx + dx, sy + dy + 0.025f, 0.2488889f, 0.14f,
                               c.tints.decoration);
                    } else {
                        sprite(a.decorationTexture(), sx + dx, sy + dy + 0.025f, 0.21333332f, 0.12f,
                               c.tints.decoration);
                    }
                } else if (hd % 53u == 0u) {
                    sprite(a.smallDecorationTexture(), sx + dx, sy + dy, 0.15111111f, 0.085f, c.tints.small);
                    // Bit 2 adds the second of a pair. It is placed from the same offsets as the
                    // first, so the two keep a fixed distance of 0.055 and 0.025.
                    if ((hd & 4u) != 0u) {
                        sprite(a.smallDecorationTexture(), sx + dx + 0.055f, sy + dy - 0.025f, 0.10880001f,
                               0.061200004f, c.tints.pair);
                    }
                }
            }
        }
        recorded::expectSameCalls(draw(c.camera, c.world).decorations, expected);
    }
}

// Renders one game twice without updating it between the two. The whole lists are compared, so the
// ring, the shadow and the player must repeat along with the ground.
TEST_F(WorldGroundTest, GroundIsTheSameEveryFrame) {
    kelvo::headless::RecordingRenderer first;
    kelvo::headless::RecordingRenderer second;
    a.cameraPosition() = {-40.7f, 5.1f};
    game.renderWorld(first.renderer());
    game.renderWorld(second.renderer());
    recorded::expectSameCalls(first.calls(), second.calls());
}

} // namespace
