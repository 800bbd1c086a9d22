// TextFitAuditTest.cpp — an audit of every text that a panel, bar or card surrounds on the
// game's screens (HUD, level-up, barrel choice, world select, debug overlay), in both
// languages. Each screen is drawn into the recording renderer; each recorded text's box comes
// from the engine's own font metrics and is held against the box of the quad or sprite around
// it. A change of the font's metrics or of where a line sits relative to its y that pushes a
// text out of its panel fails here. The few texts that the screens' own numbers place outside
// their box are listed as known exceptions, with the reason, and must stay outside.
#include "RecordedCalls.hpp"

#include "common/Font.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using kelvo::headless::DrawCall;
using kelvo::headless::DrawKind;
using Game = QuillfernGame;
using Access = QuillfernGameTestAccess;
using U = Game::Upgrade;
using R = Game::UpgradeRarity;

// Float sums such as a panel's edge and a text's y that the layout makes equal may differ in
// the last bit; a millionth of the view's height is far below a pixel.
constexpr float slack = 1e-5f;

struct Box {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
};

Box centredBox(float x, float y, float width, float height) {
    return {x - 0.5f * width, y - 0.5f * height, x + 0.5f * width, y + 0.5f * height};
}

bool inside(const Box& inner, const Box& outer) {
    return inner.left >= outer.left - slack && inner.right <= outer.right + slack &&
           inner.bottom >= outer.bottom - slack && inner.top <= outer.top + slack;
}

bool clear(const Box& a, const Box& b) {
    return a.right <= b.left + slack || b.right <= a.left + slack || a.top <= b.bottom + slack ||
           b.top <= a.bottom + slack;
}

std::string describe(const Box& box) {
    std::ostringstream text;
    text << "[" << box.left << ", " << box.right << "] x [" << box.bottom << ", " << box.top << "]";
    return text.str();
}

// ---- The screens audited, each in a state whose figures are at their widest or typical. ----

struct Scene {
    std::string_view name;
    std::function<void(Access&)> setUp;
    kelvo::RendererStats stats{1, 53};
};

void addEnemies(Access& a, Game::EnemyType type, int count) {
    for (int i = 0; i < count; ++i) {
        Game::Enemy enemy;
        enemy.type = type;
        enemy.position = {static_cast<float>(i % 40) - 20.0f, static_cast<float>(i / 40) - 8.0f};
        enemy.health = 10.0f;
        enemy.maxHealth = 10.0f;
        enemy.radius = 0.3f;
        a.enemies().push_back(enemy);
    }
}

// A night under way in the forest, the player hurt a little, the magnet and all three buffs on.
void earlyNight(Access& a) {
    a.screen() = Game::Screen::Playing;
    a.runTime() = 1.0f;
    a.health() = 93.4f;
    a.level() = 4;
    a.experience() = 23;
    a.experienceNeeded() = 38;
    a.gold() = 1;
    a.magnetTimer() = 7.2f;
    a.furyTimer() = 21.0f;
    a.hasteTimer() = 30.5f;
    a.leechTimer() = 11.0f;
}

// Deep into a night in the ash wastes, every figure of the HUD at its widest.
void lateNight(Access& a) {
    a.screen() = Game::Screen::Playing;
    a.world() = Game::World::AshWastes;
    a.runTime() = 300.0f;
    a.wave() = 8;
    a.health() = 480.0f;
    a.maxHealth() = 480.0f;
    a.level() = 42;
    a.experience() = 301;
    a.experienceNeeded() = 304;
    a.gold() = 12345;
    a.damage() = 123.4f;
    a.attackRate() = 9.9f;
    a.attackRange() = 6.0f;
    a.moveSpeed() = 7.5f;
    a.regeneration() = 1.5f;
    a.pickupRange() = 5.2f;
    a.projectileCount() = 12;
    a.accuracy() = 1.0f;
    a.critChance() = 0.75f;
    a.critMultiplier() = 12.5f;
    a.pierce() = 8;
    a.magnetTimer() = 10.0f;
}

void levelUp(Access& a, Game::UpgradeChoice left, Game::UpgradeChoice middle, Game::UpgradeChoice right,
             int selection) {
    a.screen() = Game::Screen::LevelUp;
    a.upgradeChoices() = {left, middle, right};
    a.levelUpSelection() = selection;
    a.gold() = 1;
}

void firstLevelUp(Access& a) {
    levelUp(a, {U::Damage, R::Common}, {U::MaxHealth, R::Rare}, {U::AttackSpeed, R::Epic}, 0);
}

const std::vector<Scene>& scenes() {
    static const std::vector<Scene> all{
        {"early night", earlyNight},
        {"late night", lateNight},
        {"wave 10", [](Access& a) { earlyNight(a); a.wave() = 10; }},
        {"wave 14", [](Access& a) { earlyNight(a); a.wave() = 14; }},
        {"boss", [](Access& a) {
             earlyNight(a);
             a.wave() = 6;
             addEnemies(a, Game::EnemyType::Boss, 1);
         }},
        {"final boss", [](Access& a) {
             earlyNight(a);
             a.wave() = 16;
             a.finalBossActive() = true;
             addEnemies(a, Game::EnemyType::GreatBoss, 1);
         }},
        // The twelve upgrades over four offers, every rarity and every card selected once.
        {"level-up 1", firstLevelUp},
        {"level-up 2", [](Access& a) {
             levelUp(a, {U::MoveSpeed, R::Rare}, {U::PickupRange, R::Epic}, {U::AttackRange, R::Common}, 1);
         }},
        {"level-up 3", [](Access& a) {
             levelUp(a, {U::Accuracy, R::Epic}, {U::ProjectileCount, R::Common}, {U::Pierce, R::Rare}, 2);
         }},
        {"level-up 4, rerolls", [](Access& a) {
             levelUp(a, {U::CritChance, R::Common}, {U::CritDamage, R::Rare}, {U::Regeneration, R::Epic}, 3);
             a.rerollsUsed() = 9;
             a.gold() = 12345;
         }},
        {"barrel choice", [](Access& a) {
             a.screen() = Game::Screen::BarrelChoice;
             a.barrelChoices() = {Game::BarrelBuff::Haste, Game::BarrelBuff::Leech, Game::BarrelBuff::Fury};
             a.barrelSelection() = 1;
         }},
        {"world select", [](Access& a) { a.screen() = Game::Screen::WorldSelect; }},
        {"debug overlay at start", [](Access& a) {
             firstLevelUp(a);
             a.debugOverlay() = true;
         }},
        {"debug overlay in a busy night",
         [](Access& a) {
             firstLevelUp(a);
             a.debugOverlay() = true;
             a.fps() = 144.7f;
             a.frameMilliseconds() = 6.9f;
             addEnemies(a, Game::EnemyType::Basic, 600);
             a.projectiles().resize(90);
             a.pickups().resize(600);
             a.crates().resize(8, Game::Crate{{0.0f, 0.0f}, 1.0f, 1.0f, 0.4f, 0.0f, 0.0f});
             a.barrels().resize(4, Game::Barrel{{0.0f, 0.0f}, 1.0f, 1.0f, 0.4f, 0.0f});
         },
         {12, 53}},
        // More shots in flight than the room reserved for them: the array grows.
        {"debug overlay with the shots' room outgrown", [](Access& a) {
             firstLevelUp(a);
             a.debugOverlay() = true;
             for (int i = 0; i < 257; ++i) {
                 a.projectiles().push_back({});
             }
         }},
    };
    return all;
}

struct Frame {
    std::string_view scene;
    bool russian = false;
    std::vector<DrawCall> calls;
};

// Every scene drawn whole, once in each language.
const std::vector<Frame>& frames() {
    static const std::vector<Frame> all = [] {
        std::vector<Frame> drawn;
        for (const Scene& scene : scenes()) {
            for (const bool russian : {false, true}) {
                QuillfernGame game;
                Access a{game};
                scene.setUp(a);
                a.russian() = russian;
                kelvo::headless::RecordingRenderer rec;
                rec.setStats(scene.stats);
                game.render(rec.renderer());
                drawn.push_back({scene.name, russian, rec.calls()});
            }
        }
        return drawn;
    }();
    return all;
}

// ---- The boxes around the texts, with the numbers the screens draw them with. ----

enum class Place {
    LeftPanel,
    HealthBar,
    StatLeftColumn, // the left panel up to where the stat grid's right column begins
    RightPanel,
    ExperienceBar,
    UpgradeCard,
    UpgradeIconBacking,
    AboveUpgradeCard, // the card's width above its top bar
    RerollPanel,
    BarrelCard,
    BarrelIcon,
    WorldCard,
    WorldPicture,
    WorldCardBottomBar,
    DebugPanel,
};

// What is drawn there: the container must be in the frame for the row to apply to a text.
struct Shape {
    DrawKind kind;
    float x, y, width, height;
};

struct Container {
    Box box;
    Shape drawn;
};

Container quadAt(float x, float y, float width, float height) {
    return {centredBox(x, y, width, height), {DrawKind::Quad, x, y, width, height}};
}

Container spriteAt(float x, float y, float width, float height) {
    return {centredBox(x, y, width, height), {DrawKind::Sprite, x, y, width, height}};
}

constexpr float statRightColumn = -0.64f;

// Cards are found by the text's own x, which is the card's centre.
Container containerOf(Place place, const DrawCall& text) {
    const float x = text.x;
    switch (place) {
    case Place::LeftPanel:
        return quadAt(-0.7f, 0.65f, 1.08f, 0.68f);
    case Place::HealthBar:
        return quadAt(-0.7f, 0.91f, 0.52f, 0.055f);
    case Place::StatLeftColumn: {
        Container column = quadAt(-0.7f, 0.65f, 1.08f, 0.68f);
        column.box.right = statRightColumn;
        return column;
    }
    case Place::RightPanel:
        return quadAt(0.76f, 0.84f, 0.76f, 0.22f);
    case Place::ExperienceBar:
        return quadAt(0.0f, -0.965f, 3.55f, 0.04f);
    case Place::UpgradeCard:
        return quadAt(x, -0.04f, 0.56f, 0.62f);
    case Place::UpgradeIconBacking:
        return quadAt(x, 0.15f, 0.18f, 0.18f);
    case Place::AboveUpgradeCard: {
        Container above = quadAt(x, 0.28f, 0.56f, 0.018f);
        above.box.bottom = above.box.top;
        above.box.top = 1.0f;
        return above;
    }
    case Place::RerollPanel:
        return quadAt(0.0f, -0.52f, 0.94f, 0.12f);
    case Place::BarrelCard:
        return quadAt(x, -0.02f, 0.56f, 0.62f);
    case Place::BarrelIcon:
        return spriteAt(x, 0.14f, 0.16f, 0.16f);
    case Place::WorldCard:
        return quadAt(x, -0.02f, 0.86f, 0.88f);
    case Place::WorldPicture:
        return spriteAt(x, 0.19f, 0.34f, 0.28f);
    case Place::WorldCardBottomBar:
        return quadAt(x, -0.45f, 0.86f, 0.025f);
    case Place::DebugPanel:
        return quadAt(-0.78f, 0.1f, 0.42f, 0.82f);
    }
    return {};
}

bool drawnIn(const Shape& shape, const std::vector<DrawCall>& calls) {
    const auto same = [](float a, float b) { return std::fabs(a - b) <= slack; };
    for (const DrawCall& call : calls) {
        if (call.kind == shape.kind && same(call.x, shape.x) && same(call.y, shape.y) &&
            same(call.width, shape.width) && same(call.height, shape.height)) {
            return true;
        }
    }
    return false;
}

// ---- The table: every boxed text, in English and in Russian, and where it must sit. ----

// Inside the container, clear of it, or either but not across its edge.
enum class Fit { Inside, Clear, NotAcrossTheEdge };

struct BoxedText {
    std::string_view english;
    std::string_view russian;
    Place place;
    Fit fit;
    // Why the screen's own numbers keep the text out of its box; empty for the texts that fit.
    std::string_view exception = {};
};

constexpr std::string_view buffLinesBelowThePanel =
    "the buff lines stand at y 0.3, 0.245 and 0.19, the panel ends at 0.31: part of any line at such a y lies "
    "below it";
constexpr std::string_view versionOverTheBar =
    "the version text hangs from y -0.94, 0.005 above the bar's top edge at -0.945, so the bar's edge cuts it; "
    "only a line standing on its y would clear the bar, and that anchor cuts more texts than it saves";

const std::vector<BoxedText>& boxedTexts() {
    static const std::vector<BoxedText> all{
        // HUD, left panel.
        {"HP 93/100", "ЗД 93/100", Place::HealthBar, Fit::NotAcrossTheEdge},
        {"HP 480/480", "ЗД 480/480", Place::HealthBar, Fit::NotAcrossTheEdge},
        {"HP 93/100", "ЗД 93/100", Place::LeftPanel, Fit::Inside},
        {"HP 480/480", "ЗД 480/480", Place::LeftPanel, Fit::Inside},
        {"LV 4  XP 23/38", "УР 4  ОПЫТ 23/38", Place::LeftPanel, Fit::Inside},
        {"LV 42  XP 301/304", "УР 42  ОПЫТ 301/304", Place::LeftPanel, Fit::Inside},
        {"GOLD 1", "ЗОЛОТО 1", Place::LeftPanel, Fit::Inside},
        {"GOLD 12345", "ЗОЛОТО 12345", Place::LeftPanel, Fit::Inside},
        {"DMG 18.0", "УРОН 18.0", Place::StatLeftColumn, Fit::Inside},
        {"DMG 123.4", "УРОН 123.4", Place::StatLeftColumn, Fit::Inside},
        {"RANGE 1.8/6.0", "РАД 1.8/6.0", Place::StatLeftColumn, Fit::Inside},
        {"RANGE 6.0/6.0", "РАД 6.0/6.0", Place::StatLeftColumn, Fit::Inside},
        {"REGEN 0.0/1.5", "РЕГ 0.0/1.5", Place::StatLeftColumn, Fit::Inside},
        {"REGEN 1.5/1.5", "РЕГ 1.5/1.5", Place::StatLeftColumn, Fit::Inside},
        {"SHOTS 1", "СНАР 1", Place::StatLeftColumn, Fit::Inside},
        {"SHOTS 12", "СНАР 12", Place::StatLeftColumn, Fit::Inside},
        {"CRIT 5% X2.0", "КРИТ 5% X2.0", Place::StatLeftColumn, Fit::Inside},
        {"CRIT 75% X12.5", "КРИТ 75% X12.5", Place::StatLeftColumn, Fit::Inside},
        {"RATE 1.8", "ТЕМП 1.8", Place::LeftPanel, Fit::Inside},
        {"RATE 9.9", "ТЕМП 9.9", Place::LeftPanel, Fit::Inside},
        {"SPEED 3.1", "СКОР 3.1", Place::LeftPanel, Fit::Inside},
        {"SPEED 7.5", "СКОР 7.5", Place::LeftPanel, Fit::Inside},
        {"PICKUP 1.2", "ПОДБ 1.2", Place::LeftPanel, Fit::Inside},
        {"PICKUP 5.2", "ПОДБ 5.2", Place::LeftPanel, Fit::Inside},
        {"ACC 75%", "ТОЧН 75%", Place::LeftPanel, Fit::Inside},
        {"ACC 100%", "ТОЧН 100%", Place::LeftPanel, Fit::Inside},
        {"PIERCE 0", "ПРОБ 0", Place::LeftPanel, Fit::Inside},
        {"PIERCE 8", "ПРОБ 8", Place::LeftPanel, Fit::Inside},
        {"MAGNET 8 SEC", "МАГНИТ 8 СЕК", Place::LeftPanel, Fit::Inside},
        {"MAGNET 10 SEC", "МАГНИТ 10 СЕК", Place::LeftPanel, Fit::Inside},
        {"FURY 21", "ЯРОСТЬ 21", Place::LeftPanel, Fit::Inside, buffLinesBelowThePanel},
        {"HASTE 31", "УСКОРЕНИЕ 31", Place::LeftPanel, Fit::Inside, buffLinesBelowThePanel},
        {"LEECH 11", "ВАМПИРИЗМ 11", Place::LeftPanel, Fit::Inside, buffLinesBelowThePanel},
        // HUD, right panel and the experience bar.
        {"FOREST  09:59", "ЛЕС  09:59", Place::RightPanel, Fit::Inside},
        {"WASTES  05:00", "ПУСТОШЬ  05:00", Place::RightPanel, Fit::Inside},
        {"THE SWARM WAKES", "РОЙ ПРОСЫПАЕТСЯ", Place::RightPanel, Fit::Inside},
        {"HUNTERS ARRIVE", "ОХОТНИКИ ПРИШЛИ", Place::RightPanel, Fit::Inside},
        {"ELITES RISE", "ЭЛИТЫ ВОССТАЮТ", Place::RightPanel, Fit::Inside},
        {"NIGHTMARE", "КОШМАР", Place::RightPanel, Fit::Inside},
        {"BOSS WAVE", "ВОЛНА БОССА", Place::RightPanel, Fit::Inside},
        {"FINAL DARKNESS", "ПОСЛЕДНЯЯ ТЬМА", Place::RightPanel, Fit::Inside},
        {"v0.6.1", "v0.6.1", Place::ExperienceBar, Fit::NotAcrossTheEdge, versionOverTheBar},
        // Level-up cards: rarity lines above them, names clear of the icon, the rest inside.
        {"COMMON  X1.0", "ОБЫЧНОЕ  X1.0", Place::AboveUpgradeCard, Fit::Inside},
        {"RARE  X1.5", "РЕДКОЕ  X1.5", Place::AboveUpgradeCard, Fit::Inside},
        {"EPIC  X2.0", "ЭПИЧЕСКОЕ  X2.0", Place::AboveUpgradeCard, Fit::Inside},
        {"DAMAGE", "УРОН", Place::UpgradeCard, Fit::Inside},
        {"MAX HEALTH", "ЗДОРОВЬЕ", Place::UpgradeCard, Fit::Inside},
        {"ATTACK SPEED", "ТЕМП АТАКИ", Place::UpgradeCard, Fit::Inside},
        {"MOVE SPEED", "СКОРОСТЬ", Place::UpgradeCard, Fit::Inside},
        {"PICKUP RANGE", "ПОДБОР", Place::UpgradeCard, Fit::Inside},
        {"ATTACK RANGE", "РАДИУС АТАКИ", Place::UpgradeCard, Fit::Inside},
        {"ACCURACY", "ТОЧНОСТЬ", Place::UpgradeCard, Fit::Inside},
        {"PROJECTILE", "СНАРЯД", Place::UpgradeCard, Fit::Inside},
        {"PIERCE", "ПРОБИТИЕ", Place::UpgradeCard, Fit::Inside},
        {"CRIT CHANCE", "ШАНС КРИТА", Place::UpgradeCard, Fit::Inside},
        {"CRIT DAMAGE", "УРОН КРИТА", Place::UpgradeCard, Fit::Inside},
        {"REGENERATION", "РЕГЕНЕРАЦИЯ", Place::UpgradeCard, Fit::Inside},
        {"DAMAGE", "УРОН", Place::UpgradeIconBacking, Fit::Clear},
        {"MAX HEALTH", "ЗДОРОВЬЕ", Place::UpgradeIconBacking, Fit::Clear},
        {"ATTACK SPEED", "ТЕМП АТАКИ", Place::UpgradeIconBacking, Fit::Clear},
        {"MOVE SPEED", "СКОРОСТЬ", Place::UpgradeIconBacking, Fit::Clear},
        {"PICKUP RANGE", "ПОДБОР", Place::UpgradeIconBacking, Fit::Clear},
        {"ATTACK RANGE", "РАДИУС АТАКИ", Place::UpgradeIconBacking, Fit::Clear},
        {"ACCURACY", "ТОЧНОСТЬ", Place::UpgradeIconBacking, Fit::Clear},
        {"PROJECTILE", "СНАРЯД", Place::UpgradeIconBacking, Fit::Clear},
        {"PIERCE", "ПРОБИТИЕ", Place::UpgradeIconBacking, Fit::Clear},
        {"CRIT CHANCE", "ШАНС КРИТА", Place::UpgradeIconBacking, Fit::Clear},
        {"CRIT DAMAGE", "УРОН КРИТА", Place::UpgradeIconBacking, Fit::Clear},
        {"REGENERATION", "РЕГЕНЕРАЦИЯ", Place::UpgradeIconBacking, Fit::Clear},
        {"+15 PERCENT", "+15%", Place::UpgradeCard, Fit::Inside},
        {"+20 HP", "+20 ЗД", Place::UpgradeCard, Fit::Inside},
        {"+10 PERCENT", "+10%", Place::UpgradeCard, Fit::Inside},
        {"+20 PERCENT", "+20%", Place::UpgradeCard, Fit::Inside},
        {"+5 PERCENT", "+5%", Place::UpgradeCard, Fit::Inside},
        {"+1 SHOT", "+1 СНАРЯД", Place::UpgradeCard, Fit::Inside},
        {"+1 ENEMY", "+1 ВРАГ", Place::UpgradeCard, Fit::Inside},
        {"+8 PERCENT", "+8%", Place::UpgradeCard, Fit::Inside},
        {"+35 PERCENT", "+35%", Place::UpgradeCard, Fit::Inside},
        {"+0.25 HP/S", "+0.25 ЗД СЕК", Place::UpgradeCard, Fit::Inside},
        {"MAX 6", "МАКС 6", Place::UpgradeCard, Fit::Inside},
        {"MAX 100", "МАКС 100", Place::UpgradeCard, Fit::Inside},
        {"MAX 1.5", "МАКС 1.5", Place::UpgradeCard, Fit::Inside},
        {"> SELECT <", "> ВЫБРАТЬ <", Place::UpgradeCard, Fit::Inside},
        // Level-up reroll button and the gold line under it.
        {"REROLL 10 GOLD", "ОБНОВИТЬ 10 ЗОЛОТА", Place::RerollPanel, Fit::Inside},
        {"> REROLL 100 GOLD <", "> ОБНОВИТЬ 100 ЗОЛОТА <", Place::RerollPanel, Fit::Inside},
        {"YOU HAVE 1", "У ВАС 1", Place::RerollPanel, Fit::NotAcrossTheEdge},
        {"YOU HAVE 12345", "У ВАС 12345", Place::RerollPanel, Fit::NotAcrossTheEdge},
        // Barrel cards.
        {"HASTE", "УСКОРЕНИЕ", Place::BarrelCard, Fit::Inside},
        {"LEECH", "ВАМПИРИЗМ", Place::BarrelCard, Fit::Inside},
        {"FURY", "ЯРОСТЬ", Place::BarrelCard, Fit::Inside},
        {"HASTE", "УСКОРЕНИЕ", Place::BarrelIcon, Fit::Clear},
        {"LEECH", "ВАМПИРИЗМ", Place::BarrelIcon, Fit::Clear},
        {"FURY", "ЯРОСТЬ", Place::BarrelIcon, Fit::Clear},
        {"+35% RATE AND MOVE", "+35% ТЕМП И БЕГ", Place::BarrelCard, Fit::Inside},
        {"8% DAMAGE TO HP", "8% УРОНА В ЗД", Place::BarrelCard, Fit::Inside},
        {"+60% DAMAGE", "+60% УРОНА", Place::BarrelCard, Fit::Inside},
        {"35 SECONDS", "35 СЕКУНД", Place::BarrelCard, Fit::Inside},
        // World-select cards: names under the picture, details above the bottom bar.
        {"CURSED", "ПРОКЛЯТЫЙ", Place::WorldCard, Fit::Inside},
        {"FOREST", "ЛЕС", Place::WorldCard, Fit::Inside},
        {"THE FIRST NIGHT", "БАЗОВАЯ НОЧЬ", Place::WorldCard, Fit::Inside},
        {"BALANCED", "СБАЛАНСИРОВАНО", Place::WorldCard, Fit::Inside},
        {"ASH", "ПЕПЕЛЬНАЯ", Place::WorldCard, Fit::Inside},
        {"WASTES", "ПУСТОШЬ", Place::WorldCard, Fit::Inside},
        {"+45% HEALTH", "+45% ЗДОРОВЬЯ", Place::WorldCard, Fit::Inside},
        {"+30% DAMAGE", "+30% УРОНА", Place::WorldCard, Fit::Inside},
        {"FASTER  LESS HEALING", "БЫСТРЕЕ  МЕНЬШЕ ЛЕЧЕНИЯ", Place::WorldCard, Fit::Inside},
        {"CURSED", "ПРОКЛЯТЫЙ", Place::WorldPicture, Fit::Clear},
        {"ASH", "ПЕПЕЛЬНАЯ", Place::WorldPicture, Fit::Clear},
        {"BALANCED", "СБАЛАНСИРОВАНО", Place::WorldCardBottomBar, Fit::Clear},
        {"FASTER  LESS HEALING", "БЫСТРЕЕ  МЕНЬШЕ ЛЕЧЕНИЯ", Place::WorldCardBottomBar, Fit::Clear},
        // Debug overlay, the same in both languages.
        {"FPS 60", "FPS 60", Place::DebugPanel, Fit::Inside},
        {"FPS 144", "FPS 144", Place::DebugPanel, Fit::Inside},
        {"FRAME 16 MS", "FRAME 16 MS", Place::DebugPanel, Fit::Inside},
        {"FRAME 6 MS", "FRAME 6 MS", Place::DebugPanel, Fit::Inside},
        {"ENTITIES 1", "ENTITIES 1", Place::DebugPanel, Fit::Inside},
        {"ENTITIES 1303", "ENTITIES 1303", Place::DebugPanel, Fit::Inside},
        {"ENEMIES 0", "ENEMIES 0", Place::DebugPanel, Fit::Inside},
        {"ENEMIES 600", "ENEMIES 600", Place::DebugPanel, Fit::Inside},
        {"CRATES 0", "CRATES 0", Place::DebugPanel, Fit::Inside},
        {"CRATES 8", "CRATES 8", Place::DebugPanel, Fit::Inside},
        {"BARRELS 0", "BARRELS 0", Place::DebugPanel, Fit::Inside},
        {"BARRELS 4", "BARRELS 4", Place::DebugPanel, Fit::Inside},
        {"PROJECTILES 0", "PROJECTILES 0", Place::DebugPanel, Fit::Inside},
        {"PROJECTILES 90", "PROJECTILES 90", Place::DebugPanel, Fit::Inside},
        {"PROJECTILES 257", "PROJECTILES 257", Place::DebugPanel, Fit::Inside,
         "fifteen glyphs at size 0.009 from x -0.96 need 0.41 of the 0.39 left to the panel's edge; only glyphs "
         "six percent smaller everywhere would fit them"},
        {"ENTITIES 258", "ENTITIES 258", Place::DebugPanel, Fit::Inside},
        {"MEMORY 134 KB", "MEMORY 134 KB", Place::DebugPanel, Fit::Inside},
        {"PARTICLES 0", "PARTICLES 0", Place::DebugPanel, Fit::Inside},
        {"DRAW CALLS 1", "DRAW CALLS 1", Place::DebugPanel, Fit::Inside},
        {"DRAW CALLS 12", "DRAW CALLS 12", Place::DebugPanel, Fit::Inside},
        {"TEXTURES 53", "TEXTURES 53", Place::DebugPanel, Fit::Inside},
        {"MEMORY 125 KB", "MEMORY 125 KB", Place::DebugPanel, Fit::Inside},
        {"KELVO 0.1.0", "KELVO 0.1.0", Place::DebugPanel, Fit::Inside,
         "the twelfth line stands at y -0.344, below the panel's lower edge at -0.31"},
    };
    return all;
}

// Texts of the audited screens with no panel, bar or card around them.
struct FreeText {
    std::string_view english;
    std::string_view russian;
};

constexpr FreeText freeTexts[] = {
    {"LEVEL UP", "НОВЫЙ УРОВЕНЬ"},
    {"WORLD PAUSED  TAKE YOUR TIME", "МИР НА ПАУЗЕ  ДУМАЙТЕ СПОКОЙНО"},
    {"ARROWS CHOOSE  DOWN REROLL  ENTER CONFIRM", "СТРЕЛКИ ВЫБОР  ВНИЗ ОБНОВИТЬ  ENTER ПОДТВЕРДИТЬ"},
    {"BARREL BONUS", "БОНУС ИЗ БОЧКИ"},
    {"CHOOSE A TEMPORARY EFFECT", "ВЫБЕРИТЕ ВРЕМЕННЫЙ ЭФФЕКТ"},
    {"ARROWS CHOOSE  ENTER CONFIRM", "СТРЕЛКИ ВЫБОР  ENTER ПОДТВЕРДИТЬ"},
    {"SELECT WORLD", "ВЫБЕРИТЕ МИР"},
    {"EACH NIGHT PLAYS BY ITS OWN RULES", "КАЖДАЯ НОЧЬ ИГРАЕТ ПО СВОИМ ПРАВИЛАМ"},
    {"ARROWS  ENTER START  ESC BACK", "СТРЕЛКИ  ENTER НАЧАТЬ  ESC НАЗАД"},
    {"v0.6.1", "v0.6.1"}, // away from the HUD's experience bar
};

// ---- The audit. ----

// The box the engine's font gives a recorded text, drawn at a size so many times its own.
Box measured(const DrawCall& text, float sizeFactor = 1.0f) {
    const kelvo::detail::TextBox box =
        kelvo::detail::textBox(text.text, text.x, text.y, sizeFactor * text.size, text.centered);
    return {box.left, box.bottom, box.right, box.top};
}

// Where a line of the same width and height would lie if y were its top, its centre or its
// baseline, or its centre only when the line is centred on x too.
enum class Anchor { Top, Centre, Baseline, CentreOfCentredLines };

float liftAbove(const DrawCall& text, Anchor anchor, float height) {
    switch (anchor) {
    case Anchor::Top:
        return 0.0f;
    case Anchor::Centre:
        return 0.5f * height;
    case Anchor::Baseline:
        return height;
    case Anchor::CentreOfCentredLines:
        return text.centered ? 0.5f * height : 0.0f;
    }
    return 0.0f;
}

Box anchoredBox(const DrawCall& text, Anchor anchor) {
    const Box engine = measured(text);
    const float height = engine.top - engine.bottom;
    const float lift = liftAbove(text, anchor, height);
    return {engine.left, text.y - height + lift, engine.right, text.y + lift};
}

// One boxed text as drawn in one frame, with the box it belongs in.
struct Occurrence {
    const BoxedText* row;
    const Frame* frame;
    DrawCall text;
    Box container;
};

std::string_view inLanguage(std::string_view english, std::string_view russian, bool inRussian) {
    return inRussian ? russian : english;
}

std::vector<Occurrence> occurrences() {
    std::vector<Occurrence> found;
    for (const Frame& frame : frames()) {
        for (const DrawCall& call : frame.calls) {
            if (call.kind != DrawKind::Text) {
                continue;
            }
            for (const BoxedText& row : boxedTexts()) {
                if (inLanguage(row.english, row.russian, frame.russian) != call.text) {
                    continue;
                }
                const Container container = containerOf(row.place, call);
                if (drawnIn(container.drawn, frame.calls)) {
                    found.push_back({&row, &frame, call, container.box});
                }
            }
        }
    }
    return found;
}

bool fits(const Occurrence& o, const Box& text) {
    switch (o.row->fit) {
    case Fit::Inside:
        return inside(text, o.container);
    case Fit::Clear:
        return clear(text, o.container);
    case Fit::NotAcrossTheEdge:
        return inside(text, o.container) || clear(text, o.container);
    }
    return false;
}

bool fitsAsDrawn(const Occurrence& o, float sizeFactor = 1.0f) {
    return fits(o, measured(o.text, sizeFactor));
}

std::string where(const Occurrence& o) {
    return "\"" + o.text.text + "\" (" + std::string(o.frame->scene) + (o.frame->russian ? ", Russian" : "") +
           ") " + describe(measured(o.text)) +
           (o.row->fit == Fit::Inside ? " inside " : o.row->fit == Fit::Clear ? " clear of " : " not across ") +
           describe(o.container);
}

TEST(TextFitAudit, EveryBoxedTextSitsInItsBox) {
    for (const Occurrence& o : occurrences()) {
        if (o.row->exception.empty()) {
            EXPECT_TRUE(fitsAsDrawn(o)) << where(o);
        }
    }
}

TEST(TextFitAudit, KnownExceptionsStayOutsideTheirBoxes) {
    int seen = 0;
    for (const Occurrence& o : occurrences()) {
        if (!o.row->exception.empty()) {
            ++seen;
            EXPECT_FALSE(fitsAsDrawn(o)) << where(o) << " now fits; it is no longer an exception: "
                                         << o.row->exception;
        }
    }
    EXPECT_GT(seen, 0);
}

// The table lists every text of the audited screens, and each of its rows meets its text.
TEST(TextFitAudit, TheTableCoversEveryTextOfTheAuditedScreens) {
    const std::vector<Occurrence> found = occurrences();
    for (const Frame& frame : frames()) {
        for (const DrawCall& call : frame.calls) {
            if (call.kind != DrawKind::Text) {
                continue;
            }
            const bool boxed = std::any_of(found.begin(), found.end(), [&](const Occurrence& o) {
                return o.frame == &frame && o.text.text == call.text && o.text.x == call.x && o.text.y == call.y;
            });
            const bool free = std::any_of(std::begin(freeTexts), std::end(freeTexts), [&](const FreeText& text) {
                return inLanguage(text.english, text.russian, frame.russian) == call.text;
            });
            EXPECT_TRUE(boxed || free) << "\"" << call.text << "\" at (" << call.x << ", " << call.y << ") in "
                                       << frame.scene << (frame.russian ? ", Russian" : "")
                                       << " is neither in a box of the table nor a free text";
        }
    }
    for (const BoxedText& row : boxedTexts()) {
        for (const bool russian : {false, true}) {
            const bool met = std::any_of(found.begin(), found.end(), [&](const Occurrence& o) {
                return o.row == &row && o.frame->russian == russian;
            });
            EXPECT_TRUE(met) << "\"" << inLanguage(row.english, row.russian, russian)
                             << "\" is drawn in no audited scene beside its container";
        }
    }
}

// How many rows of the table, in each language, fit wherever they are drawn.
int fitCount(const std::vector<Occurrence>& found, const std::function<bool(const Occurrence&)>& fitting) {
    int count = 0;
    for (const BoxedText& row : boxedTexts()) {
        for (const bool russian : {false, true}) {
            const bool everywhere = std::all_of(found.begin(), found.end(), [&](const Occurrence& o) {
                return o.row != &row || o.frame->russian != russian || fitting(o);
            });
            count += everywhere ? 1 : 0;
        }
    }
    return count;
}

int fitCount(const std::vector<Occurrence>& found, Anchor anchor) {
    return fitCount(found, [anchor](const Occurrence& o) { return fits(o, anchoredBox(o.text, anchor)); });
}

// Hanging a line from its y (the top of its capitals) is the choice that puts the most boxed
// texts in their boxes; centring it on y or standing it on y fits fewer, and so does centring
// on y only the lines centred on x (the HUD's clock line and the reroll's gold line leave their
// boxes), which is why the menu selector is placed from its entry's middle instead.
TEST(TextFitAudit, LinesHangFromTheirYBecauseThatFitsTheMostTexts) {
    const std::vector<Occurrence> found = occurrences();
    const int asDrawn = fitCount(found, [](const Occurrence& o) { return fitsAsDrawn(o); });
    const int top = fitCount(found, Anchor::Top);
    const int centre = fitCount(found, Anchor::Centre);
    const int baseline = fitCount(found, Anchor::Baseline);
    const int centredLinesCentred = fitCount(found, Anchor::CentreOfCentredLines);
    const std::string counts = "of " + std::to_string(2 * boxedTexts().size()) + " boxed texts " +
                               std::to_string(top) + " fit with y the top, " + std::to_string(centre) +
                               " with y the centre, " + std::to_string(baseline) + " with y the baseline, " +
                               std::to_string(centredLinesCentred) + " with y the centre of centred lines only";
    EXPECT_EQ(asDrawn, top) << counts;
    EXPECT_GT(top, centre) << counts;
    EXPECT_GT(top, baseline) << counts;
    EXPECT_GT(top, centredLinesCentred) << counts;
}

// The glyphs are as large as the boxes allow: a few percent larger, some text leaves its box.
TEST(TextFitAudit, TheGlyphsAreAsLargeAsTheBoxesAllow) {
    const std::vector<Occurrence> found = occurrences();
    const bool allFitLarger = std::all_of(found.begin(), found.end(), [](const Occurrence& o) {
        return !o.row->exception.empty() || fitsAsDrawn(o, 1.03f);
    });
    EXPECT_FALSE(allFitLarger);
}

} // namespace
