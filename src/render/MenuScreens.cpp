// MenuScreens.cpp — the vertical menu list, the main menu with its painted meadow, the world
// select cards and the pause overlay. Each list draws its entries in the order the menu logic
// numbers them, so the highlighted entry is the one confirm acts on.
#include "QuillfernGame.hpp"
#include "render/Noise.hpp"
#include "render/Palette.hpp"
#include "render/Phrase.hpp"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

using drawing::accentColor;
using drawing::mutedColor;
using drawing::selectedColor;
using drawing::textColor;
using World = QuillfernGame::World;

using drawing::Phrase;

constexpr kelvo::Color white{1.0f, 1.0f, 1.0f, 1.0f};
constexpr kelvo::Color menuBackdrop{0.025f, 0.035f, 0.06f, 1.0f};
// At 0.92 alpha a trace of what was drawn before still shows through, unlike the opaque
// menuBackdrop with the same red, green and blue.
constexpr kelvo::Color pauseDim{0.025f, 0.035f, 0.06f, 0.92f};
constexpr float fullWidth = 3.6f;
constexpr float fullHeight = 2.0f;

// Places a list: the first entry at firstY, each further one lower by spacing, and the selector
// sprite at selectorX. A list without a title starts lower and uses smaller text.
struct MenuLayout {
    float firstY;
    float spacing;
    float textSize;
    float selectorX;
};

// The five pause entries run from 0.3 down to 0.3 - 4 * 0.16 = -0.34.
constexpr MenuLayout titledLayout{0.3f, 0.16f, 0.018f, -0.52f};
constexpr MenuLayout untitledLayout{-0.13f, 0.14f, 0.013f, -0.34f};

// Main menu.
constexpr kelvo::Color meadowBackdrop{0.42f, 0.54f, 0.2f, 1.0f};
constexpr kelvo::Color meadowTint{0.7f, 0.76f, 0.68f, 1.0f};
constexpr kelvo::Color bandTint{0.76f, 0.76f, 0.72f, 1.0f};
constexpr kelvo::Color titleShadow{0.02f, 0.05f, 0.04f, 1.0f};
// A fixed seed gives the same meadow each time; another value would scatter the detail tiles
// differently.
constexpr std::uint32_t meadowSeed = 1201;
// Columns run from -13 to 13, so the outermost centres lie at 2.08, past the screen's side edge at
// 1.8. Rows reach 1.12 against an edge at 1.0, so the tiles cover the whole screen.
constexpr std::int32_t meadowColumns = 13;
constexpr std::int32_t meadowRows = 7;
constexpr float meadowPitch = 0.16f;
// Tiles 3 percent taller than the pitch, so neighbours overlap slightly.
constexpr float meadowTileWidth = 0.29297778f;
constexpr float meadowTileHeight = 0.16479999f;

constexpr std::string_view title = "QUILLFERN";
constexpr Phrase subtitle{"THE NIGHT KNOWS YOUR NAME", "НОЧЬ ЗНАЕТ ТВОЕ ИМЯ"};
constexpr std::array<Phrase, 3> mainEntries{{
    {"PLAY", "ИГРАТЬ"},
    {"SETTINGS", "НАСТРОЙКИ"},
    {"EXIT", "ВЫХОД"},
}};
constexpr Phrase mainHint{"WASD OR ARROWS  ENTER TO SELECT  F3 DEBUG", "WASD ИЛИ СТРЕЛКИ  ENTER ВЫБОР  F3 ОТЛАДКА"};

// World select.
constexpr Phrase selectTitle{"SELECT WORLD", "ВЫБЕРИТЕ МИР"};
constexpr Phrase selectSubtitle{"EACH NIGHT PLAYS BY ITS OWN RULES", "КАЖДАЯ НОЧЬ ИГРАЕТ ПО СВОИМ ПРАВИЛАМ"};
constexpr Phrase selectHint{"ARROWS  ENTER START  ESC BACK", "СТРЕЛКИ  ENTER НАЧАТЬ  ESC НАЗАД"};
constexpr kelvo::Color idleCardBody{0.07f, 0.1f, 0.16f, 1.0f};

// Decides a line's colour on a selected card: Name takes the shared text colour, Detail the card's
// own highlight. On an unselected card both are muted.
enum class LineKind { Name, Detail };

struct CardLine {
    float y;
    float size;
    LineKind kind;
    Phrase text;
};

// There is room for five lines, and lineCount tells how many are in use. drawWorldCard takes it as
// its loop bound, so it must not exceed five.
struct WorldCard {
    World world;
    float x;
    kelvo::Color highlight;
    kelvo::Color pictureTint;
    std::array<CardLine, 5> lines;
    std::size_t lineCount;
};

// Four lines are given here. The fifth is value-initialised, and a lineCount of 4 keeps it from
// being drawn.
constexpr WorldCard forestCard{World::CursedForest,
                               -0.52f,
                               {0.38f, 0.68f, 0.22f, 1.0f},
                               {0.72f, 0.84f, 0.62f, 1.0f},
                               {{
                                   {0.0f, 0.011f, LineKind::Name, {"CURSED", "ПРОКЛЯТЫЙ"}},
                                   {-0.1f, 0.011f, LineKind::Name, {"FOREST", "ЛЕС"}},
                                   {-0.24f, 0.0075f, LineKind::Detail, {"THE FIRST NIGHT", "БАЗОВАЯ НОЧЬ"}},
                                   {-0.33f, 0.0075f, LineKind::Detail, {"BALANCED", "СБАЛАНСИРОВАНО"}},
                               }},
                               4};
constexpr WorldCard wastesCard{World::AshWastes,
                               0.52f,
                               {0.82f, 0.38f, 0.16f, 1.0f},
                               {1.0f, 0.55f, 0.3f, 1.0f},
                               {{
                                   {0.0f, 0.011f, LineKind::Name, {"ASH", "ПЕПЕЛЬНАЯ"}},
                                   {-0.1f, 0.011f, LineKind::Name, {"WASTES", "ПУСТОШЬ"}},
                                   {-0.24f, 0.0075f, LineKind::Detail, {"+45% HEALTH", "+45% ЗДОРОВЬЯ"}},
                                   {-0.33f, 0.0075f, LineKind::Detail, {"+30% DAMAGE", "+30% УРОНА"}},
                                   {-0.4f, 0.0065f, LineKind::Detail, {"FASTER  LESS HEALING", "БЫСТРЕЕ  МЕНЬШЕ ЛЕЧЕНИЯ"}},
                               }},
                               5};

// Pause.
constexpr Phrase pauseTitle{"PAUSED", "ПАУЗА"};
constexpr std::array<Phrase, 5> pauseEntries{{
    {"CONTINUE", "ПРОДОЛЖИТЬ"},
    {"RESTART", "ЗАНОВО"},
    {"SETTINGS", "НАСТРОЙКИ"},
    {"MAIN MENU", "ГЛАВНОЕ МЕНЮ"},
    {"EXIT", "ВЫХОД"},
}};

// Picks one language for a whole list. The views point at the string literals of the phrases, not
// into the vector, so they stay valid when the vector is moved or destroyed.
template <std::size_t N>
std::vector<std::string_view> entriesIn(const std::array<Phrase, N>& entries, bool useRussian) {
    std::vector<std::string_view> items;
    items.reserve(N);
    for (const Phrase& entry : entries) {
        items.push_back(entry.in(useRussian));
    }
    return items;
}


// Draws in layers: the body, the frame bars over its top and bottom edges, the picture, then the
// text lines. It reads no game state itself, so selection and language come in as arguments.
void drawWorldCard(kelvo::Renderer2D& renderer, const WorldCard& card, const kelvo::Texture2D& picture,
                   bool selected, bool useRussian) {
    const float x = card.x;
    const kelvo::Color frame = selected ? card.highlight : mutedColor;
    // With centres at -0.52 and 0.52, a width of 0.86 leaves 0.18 between the two cards.
    renderer.drawQuad(x, -0.02f, 0.86f, 0.88f, selected ? drawing::shaded(card.highlight, 0.36f) : idleCardBody);
    renderer.drawQuad(x, 0.41f, 0.86f, 0.025f, frame);
    renderer.drawQuad(x, -0.45f, 0.86f, 0.025f, frame);
    renderer.drawSprite(picture, x, 0.19f, 0.34f, 0.28f, card.pictureTint);
    for (std::size_t i = 0; i < card.lineCount; ++i) {
        const CardLine& line = card.lines[i];
        const kelvo::Color colour = !selected                    ? mutedColor
                                    : line.kind == LineKind::Name ? textColor
                                                                  : card.highlight;
        renderer.drawText(line.text.in(useRussian), x, line.y, line.size, colour, true);
    }
}

// Rows k - 1 to k + 1 of the dirt band that winds across the meadow.
std::int32_t bandCentre(std::int32_t column) {
    // The sine winds the band, and the linear term tilts it downward to the right. Column 4 gives
    // 1.4 * sin(1.4) - 0.52, about 0.86, hence row 1; column 13 gives about -3.07, hence row -3.
    // The centre thus stays well inside the meadow's seven rows on either side.
    const float c = static_cast<float>(column);
    return static_cast<std::int32_t>(std::round(1.4f * std::sin(0.35f * c) - 0.13f * c));
}

} // namespace

// An empty menuTitle does two things: it drops the heading and switches to the lower, smaller
// layout. selected is an index into items; a value outside them, such as -1, leaves the list
// without highlight or selector.
void QuillfernGame::renderMenuItems(kelvo::Renderer2D& renderer, std::string_view menuTitle,
                                    const std::vector<std::string_view>& items, int selected) const {
    const MenuLayout& layout = menuTitle.empty() ? untitledLayout : titledLayout;
    if (!menuTitle.empty()) {
        renderer.drawText(menuTitle, 0.0f, 0.67f, 0.038f, accentColor, true);
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        const float y = layout.firstY - static_cast<float>(i) * layout.spacing;
        // The sign is tested before the cast, because a negative number would turn into a huge
        // unsigned one.
        const bool isSelected = selected >= 0 && static_cast<std::size_t>(selected) == i;
        if (isSelected) {
            // A line hangs from its y, so the selector stands half a line lower, beside the
            // middle of its entry's capitals.
            const float selectorY = y - 0.5f * kelvo::Renderer2D::textHeight(layout.textSize);
            renderer.drawSprite(selectionTexture, layout.selectorX, selectorY, 0.075f, 0.075f, white);
        }
        renderer.drawText(items[i], 0.0f, y, layout.textSize, isSelected ? selectedColor : textColor, true);
    }
}

// Paints from back to front: backdrop, grass, dirt band, player and props, texts, and the list
// near the end. Later draws cover earlier ones, so the order of the blocks is the layering.
void QuillfernGame::renderMainMenu(kelvo::Renderer2D& renderer) const {
    renderer.drawQuad(0.0f, 0.0f, fullWidth, fullHeight, meadowBackdrop);
    for (std::int32_t r = -meadowRows; r <= meadowRows; ++r) {
        for (std::int32_t c = -meadowColumns; c <= meadowColumns; ++c) {
            // The hash depends only on column, row and seed, so a tile keeps its picture from
            // frame to frame instead of flickering.
            const std::uint32_t h = drawing::latticeHash(c, r, meadowSeed);
            // The order of the tests settles hashes divisible by both numbers: 391 is 17 * 23 and
            // takes detail A, while 46 takes detail B and 40 the plain grass.
            const kelvo::Texture2D& tile = h % 17u == 0u   ? grassDetailATexture
                                           : h % 23u == 0u ? grassDetailBTexture
                                                           : grassTexture;
            renderer.drawSprite(tile, meadowPitch * static_cast<float>(c), meadowPitch * static_cast<float>(r),
                                meadowTileWidth, meadowTileHeight, meadowTint);
        }
    }
    for (std::int32_t c = -meadowColumns; c <= meadowColumns; ++c) {
        const std::int32_t k = bandCentre(c);
        // Three dirt tiles per column, centred on row k, go over the grass already drawn there.
        for (std::int32_t row = k - 1; row <= k + 1; ++row) {
            renderer.drawSprite(dirtTexture, meadowPitch * static_cast<float>(c), meadowPitch * static_cast<float>(row),
                                meadowTileWidth, meadowTileHeight, bandTint);
        }
    }
    // Frame 1 is the middle frame of the first facing, the pose drawPlayer shows for a standing
    // player. The bob of 0.008 up and down follows runTime and stops when that does.
    renderer.drawSprite(playerFrames[1], 0.62f, -0.58f + 0.008f * std::sin(2.0f * runTime), 0.18f, 0.2f, white);

    // The texture is held by reference, so the list copies none. The members it refers to outlive
    // the array, which lasts only for this call.
    struct Prop {
        const kelvo::Texture2D& texture;
        float x;
        float y;
        float size;
    };
    const std::array<Prop, 6> props{{
        {basicTexture, -0.72f, -0.38f, 0.11f},
        {fastTexture, 0.74f, -0.28f, 0.1f},
        {heavyTexture, -0.9f, 0.18f, 0.14f},
        {crateTexture, 0.84f, 0.14f, 0.15f},
        {experienceTexture, -0.38f, -0.47f, 0.07f},
        {goldTexture, 0.38f, -0.43f, 0.08f},
    }};
    for (const Prop& prop : props) {
        renderer.drawSprite(prop.texture, prop.x, prop.y, prop.size, prop.size, white);
    }

    // The dark copy goes first, 0.012 to the right and 0.012 lower, and the bright one is drawn
    // over it. The subtitle does the same with half the offset.
    renderer.drawText(title, 0.012f, 0.678f, 0.024f, titleShadow, true);
    renderer.drawText(title, 0.0f, 0.69f, 0.024f, accentColor, true);
    renderer.drawText(subtitle.in(russian), 0.006f, 0.464f, 0.008f, titleShadow, true);
    renderer.drawText(subtitle.in(russian), 0.0f, 0.47f, 0.008f, mutedColor, true);
    // The empty title selects the untitled layout; the heading is already drawn above, with its
    // shadow.
    renderMenuItems(renderer, {}, entriesIn(mainEntries, russian), mainMenuSelection);
    renderer.drawText(mainHint.in(russian), 0.0f, -0.82f, 0.01f, mutedColor, true);
}

void QuillfernGame::renderWorldSelect(kelvo::Renderer2D& renderer) const {
    renderer.drawQuad(0.0f, 0.0f, fullWidth, fullHeight, menuBackdrop);
    renderer.drawText(selectTitle.in(russian), 0.0f, 0.76f, 0.034f, accentColor, true);
    renderer.drawText(selectSubtitle.in(russian), 0.0f, 0.57f, 0.01f, mutedColor, true);
    const int selection = worldSelection;
    // A card is matched by its World value, not by its place on the screen, so worldSelection has
    // to use the enumeration's numbers.
    drawWorldCard(renderer, forestCard, grassDetailATexture, selection == static_cast<int>(forestCard.world),
                  russian);
    drawWorldCard(renderer, wastesCard, dirtTexture, selection == static_cast<int>(wastesCard.world), russian);
    renderer.drawText(selectHint.in(russian), 0.0f, -0.72f, 0.01f, mutedColor, true);
}

void QuillfernGame::renderPause(kelvo::Renderer2D& renderer) const {
    // The dim layer comes before the list, or it would darken the entries as well. The world must
    // already be in the frame to show through it.
    renderer.drawQuad(0.0f, 0.0f, fullWidth, fullHeight, pauseDim);
    renderMenuItems(renderer, pauseTitle.in(russian), entriesIn(pauseEntries, russian), pauseSelection);
}
